// Images from the embedded resources, decoded by Qt's BMP reader.
#include "images.h"

#include "platform/resources/resource_set.h"

#include <pm/win.h>

#include <QApplication>
#include <QPixmap>
#include <QStyle>

#include <charconv>

namespace pm::qt {

namespace {
QImage decode(const res::ImageResource* image)
{
    // Stays a null image when there is no resource, it has no bytes or the BMP reader rejects
    // them; callers test isNull for all three.
    QImage decoded;
    if (image && !image->bytes.empty())
        decoded.loadFromData(image->bytes.data(), static_cast<int>(image->bytes.size()), "BMP");
    return decoded;
}
} // namespace

QImage program_bitmap(ULONG id)
{
    return decode(res::program_resources().bitmap(id));
}

QIcon program_icon(ULONG id)
{
    QImage image = decode(res::program_resources().icon(id));
    if (image.isNull())
        return {};
    return QIcon(QPixmap::fromImage(image));
}

QIcon system_icon(ULONG mb_icon)
{
    QStyle* style = QApplication::style();
    // The value is compared whole, so an icon value still combined with other MB_ flags ends in
    // the default case.
    switch (mb_icon) {
    case MB_ICONQUESTION:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case MB_ICONEXCLAMATION:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case MB_ICONASTERISK:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case MB_ICONHAND:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    default:
        return {};
    }
}

std::optional<ULONG> resource_number(std::string_view text)
{
    // At least one character must follow the '#'; a lone "#" is no number.
    if (text.size() < 2 || text[0] != '#')
        return std::nullopt;
    ULONG n = 0;
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), n);
    // The digits must run to the end of the text: "#12" gives 12, while "#12a" stops at the 'a'
    // and gives nothing, as does a number too large for ULONG.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

} // namespace pm::qt
