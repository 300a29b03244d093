// Names from texts, and labels from the places of a dialog's controls.
#include "accessible_names.h"

#include "window_record.h"

#include <pm/controls.h>
#include <pm/win.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace pm::wm {

namespace {

bool has_class(const WindowRecord& r, const char* name)
{
    return r.window_class && r.window_class->name == name;
}

bool is_static_text(const WindowRecord& r)
{
    return has_class(r, WC_STATIC) && (r.style & 0x1f) == SS_TEXT;
}

bool is_field(const WindowRecord& r)
{
    return has_class(r, WC_ENTRYFIELD) || has_class(r, WC_SPINBUTTON);
}

bool is_image(const WindowRecord& r)
{
    const ULONG kind = r.style & 0x1f;
    return has_class(r, WC_STATIC) && (kind == SS_BITMAP || kind == SS_ICON);
}

// A unit mark or punctuation ("$", ":") labels nothing.
bool is_wordy(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || u >= 0x80;
    });
}

bool overlap(LONG a_low, LONG a_high, LONG b_low, LONG b_high)
{
    return a_low < b_high && b_low < a_high;
}

// Joins the lines of a label with single spaces.
void append_words(std::string& out, std::string_view words)
{
    std::string spoken = spoken_text(words);
    std::replace(spoken.begin(), spoken.end(), '\n', ' ');
    const auto first = spoken.find_first_not_of(' ');
    if (first == std::string::npos)
        return;
    const auto last = spoken.find_last_not_of(' ');
    if (!out.empty())
        out += ' ';
    out.append(spoken, first, last - first + 1);
}

std::string frame_title(const WindowRecord& r)
{
    for (const WindowRecord* p = find_window(r.parent); p; p = find_window(p->parent)) {
        if (has_class(*p, WC_FRAME))
            return p->text;
        if (p->parent == HWND_DESKTOP)
            break;
    }
    return {};
}

} // namespace

std::string spoken_text(std::string_view text)
{
    const auto tab = text.find('\t');
    if (tab != std::string_view::npos)
        text = text.substr(0, tab);
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '~')
            out += c;
    return out;
}

std::string key_text(std::string_view text)
{
    const auto tab = text.find('\t');
    return tab == std::string_view::npos ? std::string() : std::string(text.substr(tab + 1));
}

std::string field_label(HWND field)
{
    const WindowRecord* f = find_window(field);
    const WindowRecord* parent = f ? find_window(f->parent) : nullptr;
    if (!f || !parent)
        return {};
    // The texts before the field, in the parent's order (top of the z-order
    // first: a dialog's controls stand in their template's order).
    std::vector<const WindowRecord*> before;
    for (HWND sibling : parent->children) {
        if (sibling == field)
            break;
        const WindowRecord* s = find_window(sibling);
        if (s && !s->destroyed && is_static_text(*s) && is_wordy(s->text))
            before.push_back(s);
    }
    std::vector<const WindowRecord*> on_line;
    for (const WindowRecord* s : before)
        if (s->x + s->cx <= f->x && overlap(s->y, s->y + s->cy, f->y, f->y + f->cy))
            on_line.push_back(s);
    std::string label;
    if (on_line.empty()) {
        if (!before.empty())
            append_words(label, before.back()->text);
        return label;
    }
    const WindowRecord* nearest = on_line.front();
    for (const WindowRecord* s : on_line)
        if (s->x + s->cx >= nearest->x + nearest->cx)
            nearest = s;
    // The label's own lines: the texts in its column, top line first.
    std::vector<const WindowRecord*> lines;
    for (const WindowRecord* s : on_line)
        if (overlap(s->x, s->x + s->cx, nearest->x, nearest->x + nearest->cx))
            lines.push_back(s);
    std::stable_sort(lines.begin(), lines.end(),
        [](const WindowRecord* a, const WindowRecord* b) { return a->y + a->cy > b->y + b->cy; });
    for (const WindowRecord* s : lines)
        append_words(label, s->text);
    return label;
}

std::string accessible_name(HWND hwnd)
{
    const WindowRecord* r = find_window(hwnd);
    if (!r)
        return {};
    if (is_field(*r))
        return field_label(hwnd);
    if (has_class(*r, WC_FRAME))
        return r->text;
    // The picture of a dialog (a logo, a message box's icon) and a register
    // view without a title are named by their frame's title.
    if (is_image(*r) || (has_class(*r, WC_CONTAINER) && r->text.empty()))
        return frame_title(*r);
    return spoken_text(r->text);
}

} // namespace pm::wm
