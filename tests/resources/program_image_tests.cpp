// The logo and the icon: well-formed 16-colour BMP files of the right size.
#include <platform/resources/resource_set.h>
#include <resources/embedded_files.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

using namespace pm::res;

namespace {

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (std::uint32_t(b.at(at + 3)) << 24);
}

std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

// Checks the headers of a 4-bit BMP and returns how many palette entries its
// pixels use.
std::size_t check_bmp16(const std::vector<std::uint8_t>& b, std::int32_t width, std::int32_t height)
{
    EXPECT_GE(b.size(), 14u + 40u + 64u);
    if (b.size() < 14 + 40 + 64)
        return 0;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32(b, 2), b.size()); // file size
    const std::uint32_t offset = u32(b, 10);
    EXPECT_EQ(offset, 14u + 40u + 16u * 4u); // headers and a 16-entry palette
    EXPECT_EQ(u32(b, 14), 40u);              // BITMAPINFOHEADER
    EXPECT_EQ(static_cast<std::int32_t>(u32(b, 18)), width);
    EXPECT_EQ(static_cast<std::int32_t>(u32(b, 22)), height); // positive: rows bottom-up
    EXPECT_EQ(u16(b, 26), 1);                                 // planes
    EXPECT_EQ(u16(b, 28), 4);                                 // bits per pixel
    EXPECT_EQ(u32(b, 30), 0u);                                // no compression
    const std::uint32_t used = u32(b, 46);
    EXPECT_TRUE(used == 0 || used == 16) << used;
    const std::size_t row_bytes = ((width * 4 + 31) / 32) * 4;
    EXPECT_EQ(b.size(), offset + row_bytes * height);
    if (b.size() != offset + row_bytes * height)
        return 0;

    std::set<int> colours;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t byte = b[offset + y * row_bytes + x / 2];
            colours.insert(x % 2 == 0 ? byte >> 4 : byte & 0x0F);
        }
    return colours.size();
}

} // namespace

TEST(ProgramImages, LogoIsBitmap1Of170By137In16Colours)
{
    ASSERT_EQ(program_resources_error(), "");
    const ImageResource* logo = program_resources().bitmap(1);
    ASSERT_NE(logo, nullptr);
    // A real picture, not a blank: it uses most of its palette.
    EXPECT_GE(check_bmp16(logo->bytes, 170, 137), 10u);
}

TEST(ProgramImages, IconIs32By32In16Colours)
{
    ASSERT_EQ(program_resources_error(), "");
    const ImageResource* icon = program_resources().icon(1);
    ASSERT_NE(icon, nullptr);
    EXPECT_GE(check_bmp16(icon->bytes, 32, 32), 6u);
}

TEST(ProgramImages, EmbeddedUnderTheirFileNames)
{
    std::size_t count = 0;
    const EmbeddedFile* files = pm_embedded_files(&count);
    std::set<std::string> names;
    for (std::size_t i = 0; i < count; ++i)
        names.insert(files[i].name);
    EXPECT_TRUE(names.count("quorvell.rc"));
    EXPECT_TRUE(names.count("logo.bmp"));
    EXPECT_TRUE(names.count("quorvell-icon.bmp"));
}
