// Consecutive list items are gathered into one list; everything else is one
// element per block.
#include "panel_html.h"

#include "cp437.h"

namespace pm::help {

namespace {

// Renders a help panel as HTML and reads panel ids back from its link anchors. panel_html walks
// the blocks, spans_html renders the spans of one block, and text_of converts and escapes each
// text, so that "<" in a panel shows as a character.
QString text_of(const std::string& cp437)
{
    return qt::from_cp437(cp437).toHtmlEscaped();
}

QString spans_html(const Block& block)
{
    QString out;
    for (const Span& s : block.spans) {
        switch (s.kind) {
        case Span::Kind::Text:
            out += text_of(s.text);
            break;
        case Span::Kind::Bold:
            out += QStringLiteral("<b>") + text_of(s.text) + QStringLiteral("</b>");
            break;
        case Span::Kind::Link:
            // The target is filled in before the text is appended, so a "%1" in the link text
            // stays as it is.
            out += QStringLiteral("<a href=\"panel:%1\">").arg(s.target) + text_of(s.text) + QStringLiteral("</a>");
            break;
        }
    }
    return out;
}

} // namespace

QString panel_html(const Panel& panel, bool show_panel_id)
{
    QString title = qt::from_cp437(panel.title);
    // Panel 12 titled "Copy" is headed "12: Copy"; an id of 0 is not shown.
    if (show_panel_id && panel.id != 0)
        title = QString::number(panel.id) + QStringLiteral(": ") + title;
    QString out = QStringLiteral("<h2>") + title.toHtmlEscaped() + QStringLiteral("</h2>\n");
    bool in_list = false;
    for (const Block& b : panel.blocks) {
        // The first item of a run opens the list, and the first block of another kind closes it.
        if (b.kind == Block::Kind::ListItem && !in_list) {
            out += QStringLiteral("<ul>\n");
            in_list = true;
        } else if (b.kind != Block::Kind::ListItem && in_list) {
            out += QStringLiteral("</ul>\n");
            in_list = false;
        }
        switch (b.kind) {
        case Block::Kind::Paragraph:
            out += QStringLiteral("<p>") + spans_html(b) + QStringLiteral("</p>\n");
            break;
        case Block::Kind::ListItem:
            out += QStringLiteral("<li>") + spans_html(b) + QStringLiteral("</li>\n");
            break;
        case Block::Kind::Heading:
            out += QStringLiteral("<h3>") + spans_html(b) + QStringLiteral("</h3>\n");
            break;
        }
    }
    // Closes a list that ends the panel, with no block after it to do so.
    if (in_list)
        out += QStringLiteral("</ul>\n");
    return out;
}

std::optional<USHORT> panel_of_anchor(const QString& anchor)
{
    if (!anchor.startsWith(QStringLiteral("panel:")))
        return std::nullopt;
    bool ok = false;
    // Skips the six characters of "panel:". An id of 65536 is refused below, as the cast would
    // wrap it to 0.
    uint id = anchor.mid(6).toUInt(&ok);
    if (!ok || id == 0 || id > 0xFFFF)
        return std::nullopt;
    return static_cast<USHORT>(id);
}

} // namespace pm::help
