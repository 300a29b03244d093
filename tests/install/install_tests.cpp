// cmake --install of this build into a scratch prefix, and what a desktop then
// finds there: the program, its help library where the installed program's help
// manager looks, the desktop entry, the icons, the metadata and the manual page.
#include "platform/help/help_library.h"
#include "platform/help/library_file.h"
#include "resources/quorvell_ids.h"
#include "tests/support/scratch_dir.h"

#include <pm/help.h>

#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

class InstallTest : public ::testing::Test {
protected:
    // One installation for all the tests here.
    static void SetUpTestSuite()
    {
        prefix_ = new test_support::ScratchDir;
        std::string log = prefix_->file("install.log");
        std::string command = std::string("'") + CMAKE_COMMAND_PATH + "' --install '" + BUILD_DIR + "' --prefix '" +
            prefix_->path() + "/usr' > '" + log + "' 2>&1";
        status_ = std::system(command.c_str());
        log_ = test_support::read_bytes(log);
    }
    static void TearDownTestSuite()
    {
        delete prefix_;
        prefix_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << "cmake --install failed:\n" << log_;
    }

    static std::string installed(const std::string& relative) { return prefix_->path() + "/usr/" + relative; }

    static test_support::ScratchDir* prefix_;
    static int status_;
    static std::string log_;
};

test_support::ScratchDir* InstallTest::prefix_ = nullptr;
int InstallTest::status_ = -1;
std::string InstallTest::log_;

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktop_entry(const std::string& text)
{
    std::map<std::string, std::string> keys;
    bool in_group = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            in_group = line == "[Desktop Entry]";
            continue;
        }
        size_t eq = line.find('=');
        if (in_group && eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

// Stays in a directory for the object's life.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
    ~InDirectory() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

} // namespace

TEST_F(InstallTest, TheProgramIsInBin)
{
    struct stat st { };
    ASSERT_EQ(stat(installed("bin/quorvell").c_str(), &st), 0) << log_;
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0111, 0111u) << "executable by everyone";
    EXPECT_EQ(test_support::read_bytes(installed("bin/quorvell")).substr(0, 4),
        "\x7f"
        "ELF");
}

TEST_F(InstallTest, TheHelpLibraryIsTheOneTheBuildMade)
{
    std::string built = test_support::read_bytes(QUORVELL_HELP_LIBRARY);
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(test_support::read_bytes(installed("share/quorvell/QUORVELL.HLP")), built);
}

TEST_F(InstallTest, TheInstalledProgramsHelpSearchFindsTheInstalledLibrary)
{
    // From a directory without a library, so that only the installed one can be found.
    test_support::ScratchDir elsewhere;
    InDirectory in(elsewhere.path());

    std::vector<std::string> dirs = pm::help::library_directories_for(installed("bin/quorvell"));
    std::string found;
    for (const std::string& dir : dirs) {
        if (fs::is_regular_file(dir + "/QUORVELL.HLP")) {
            found = dir + "/QUORVELL.HLP";
            break;
        }
    }
    ASSERT_FALSE(found.empty()) << "searched " << ::testing::PrintToString(dirs);
    EXPECT_TRUE(fs::equivalent(found, installed("share/quorvell/QUORVELL.HLP")));

    // The help manager reads it through the same search, as the installed program does.
    pm::help::testing::set_library_directories(dirs);
    pm::help::Library library;
    EXPECT_EQ(pm::help::load_library("QUORVELL.HLP", library), static_cast<ULONG>(HMERR_NO_ERROR));
    EXPECT_NE(library.find(IDH_MAINWINDOW), nullptr);
    EXPECT_NE(library.find(IDH_POPUPMENU), nullptr);

    // A program installed without its shared data finds nothing.
    test_support::ScratchDir bare;
    fs::create_directory(bare.file("bin"));
    pm::help::testing::set_library_directories(pm::help::library_directories_for(bare.file("bin/quorvell")));
    EXPECT_EQ(pm::help::load_library("QUORVELL.HLP", library), static_cast<ULONG>(HMERR_OPEN_LIB_FILE));
    pm::help::testing::set_library_directories({});
}

TEST_F(InstallTest, TheDesktopEntryStartsTheProgramWithItsIcon)
{
    std::string text = test_support::read_bytes(installed("share/applications/quorvell.desktop"));
    ASSERT_FALSE(text.empty());
    auto keys = desktop_entry(text);
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Quorvell");
    EXPECT_FALSE(keys["Comment"].empty());
    EXPECT_EQ(keys["Exec"], "quorvell");
    EXPECT_EQ(keys["Icon"], "quorvell");
    EXPECT_EQ(keys["Terminal"], "false");
    EXPECT_EQ(keys["Categories"], "Office;Finance;");
    // The name Exec gives is the installed program's.
    EXPECT_TRUE(fs::exists(installed("bin/" + keys["Exec"])));
}

TEST_F(InstallTest, TheIconIsInstalledAtEveryThemeSizeWithAlpha)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        std::string dir = std::to_string(size) + "x" + std::to_string(size);
        QImage icon(QString::fromStdString(installed("share/icons/hicolor/" + dir + "/apps/quorvell.png")), "PNG");
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.width(), size);
        EXPECT_EQ(icon.height(), size);
        ASSERT_TRUE(icon.hasAlphaChannel());
        // The tile's rounded corners let the desktop through; its middle does not.
        EXPECT_EQ(qAlpha(icon.pixel(0, size - 1)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
    std::string svg = test_support::read_bytes(installed("share/icons/hicolor/scalable/apps/quorvell.svg"));
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("viewBox=\"0 0 32 32\""), std::string::npos) << svg;
}

TEST_F(InstallTest, TheDesktopIconIsTheWindowIconsPicture)
{
    // At 32 pixels the drawing's edges fall on the window icon's pixels: the cheque,
    // its band, lines, frame and amount box are the same colours in both.
    QImage icon(QString::fromStdString(installed("share/icons/hicolor/32x32/apps/quorvell.png")), "PNG");
    QImage window_icon(QString(SOURCE_DIR) + "/resources/quorvell-icon.bmp", "BMP");
    ASSERT_FALSE(icon.isNull());
    ASSERT_FALSE(window_icon.isNull());
    struct Point {
        int x, y;
        const char* what;
    };
    for (Point p : {Point{4, 12, "cheque"}, Point{10, 9, "band"}, Point{8, 15, "line"}, Point{2, 20, "frame"},
             Point{22, 15, "amount box"}, Point{19, 14, "amount box's frame"}}) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(qAlpha(icon.pixel(p.x, p.y)), 255);
        EXPECT_EQ(icon.pixel(p.x, p.y) & 0xFFFFFF, window_icon.pixel(p.x, p.y) & 0xFFFFFF);
    }
}

TEST_F(InstallTest, TheMetadataAndTheManualPageAreThere)
{
    std::string metainfo = test_support::read_bytes(installed("share/metainfo/org.quorvell.quorvell.metainfo.xml"));
    EXPECT_NE(metainfo.find("<id>org.quorvell.quorvell</id>"), std::string::npos);
    // The software centre starts the program through the installed desktop entry.
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">quorvell.desktop</launchable>"), std::string::npos);
    EXPECT_TRUE(fs::exists(installed("share/applications/quorvell.desktop")));
    EXPECT_EQ(metainfo.find("@"), std::string::npos) << "a template variable left: " << metainfo;

    std::string page = test_support::read_bytes(installed("share/man/man1/quorvell.1"));
    EXPECT_EQ(page.find(".TH QUORVELL 1"), page.find(".TH"));
    EXPECT_NE(page.find(".SH NAME\nquorvell \\- "), std::string::npos);
}
