// Mirroring texts, styles, enabled state, control states, fonts and images of
// windows in their widgets.
#include "window_mirror.h"

#include "client_widget.h"
#include "control_widgets.h"
#include "cp437.h"
#include "fonts.h"
#include "frame_widget.h"
#include "images.h"
#include "menu_mirror.h"
#include "mnemonic_text.h"
#include "qt_painter.h"

#include "platform/wm/accessible_names.h"
#include "platform/wm/control_states.h"
#include "platform/wm/window_queries.h"

#include <pm/controls.h>
#include <pm/win.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include <cstring>

namespace pm::qt {

namespace {

// Copies what the window manager holds for a window into the Qt widget that shows it. Each apply_
// method finds the widget by its handle and does nothing when there is none. The window's kind
// then picks the widget class to cast to, so kind and widget must agree. The methods build on each
// other: text and state changes of fields both end in apply_field, a new style of a desktop frame
// ends in its geometry, and a new font in placing the children again.
Qt::WindowFlags frame_window_flags(const wm::WindowState& r)
{
    // CustomizeWindowHint switches off Qt's default decorations, so a button appears only if its
    // flag is added below.
    Qt::WindowFlags flags = (r.is_dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Without a system menu there is no close button.
    if (r.frame_flags & FCF_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (r.frame_flags & FCF_MINBUTTON)
        flags |= Qt::WindowMinimizeButtonHint;
    if (r.frame_flags & FCF_MAXBUTTON)
        flags |= Qt::WindowMaximizeButtonHint;
    // A system-modal dialog stays above every window, the help window too.
    if (r.is_dialog && (r.style & FS_SYSMODAL))
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

Qt::Alignment field_alignment(WindowKind kind, ULONG style)
{
    if (kind == WindowKind::SpinButton) {
        // SPBS_JUSTCENTER serves as the mask because it includes the bit of SPBS_JUSTRIGHT.
        // Testing that bit alone would take centred fields for right-aligned ones.
        switch (style & SPBS_JUSTCENTER) {
        case SPBS_JUSTRIGHT:
            return Qt::AlignRight | Qt::AlignVCenter;
        case SPBS_JUSTCENTER:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
        }
    }
    // Centring is tested first and wins when both styles are set.
    if (style & ES_CENTER)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    if (style & ES_RIGHT)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The line edit inside a control: an entry field is one itself, a spin button contains one. Other
// kinds give null, on which apply_field leaves.
DisplayLineEdit* field_of(QWidget* w, WindowKind kind)
{
    if (kind == WindowKind::EntryField)
        return static_cast<DisplayLineEdit*>(w);
    if (kind == WindowKind::SpinButton)
        return static_cast<SpinButtonWidget*>(w)->field();
    return nullptr;
}

} // namespace

void WindowMirror::apply_style(HWND hwnd)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    QWidget* w = widget(hwnd);
    if (!r || !w)
        return;
    WindowKind k = kind(hwnd);
    switch (k) {
    case WindowKind::Frame:
        // Only a frame on the desktop is a window of its own; one inside another window has no
        // decorations or icon to set.
        if (r->parent == HWND_DESKTOP) {
            Qt::WindowFlags flags = frame_window_flags(*r);
            // Setting the flags hides the window even if they are the same, so equal flags are
            // skipped. Visibility is read beforehand, as afterwards it would always be false.
            if (w->windowFlags() != flags) {
                bool shown = w->isVisible();
                w->setWindowFlags(flags); // hides the window
                if (shown)
                    w->show();
            }
            if (r->icon_id)
                w->setWindowIcon(program_icon(r->icon_id));
            apply_geometry(hwnd); // dialogs and frames without a sizing border have a fixed size
        }
        break;
    case WindowKind::StaticText: {
        auto* label = static_cast<QLabel*>(w);
        label->setAlignment(qt_alignment(r->style));
        label->setWordWrap((r->style & DT_WORDBREAK_STATIC) != 0);
        break;
    }
    case WindowKind::StaticRect:
        // The low five bits hold one type number, not separate flags, so they are masked out and
        // compared as a whole.
        switch (r->style & 0x1f) {
        case SS_FGNDRECT:
            w->setBackgroundRole(QPalette::WindowText);
            break;
        case SS_HALFTONERECT:
            w->setBackgroundRole(QPalette::Mid);
            break;
        default:
            w->setBackgroundRole(QPalette::Window);
            break;
        }
        break;
    case WindowKind::EntryField: {
        auto* field = static_cast<DisplayLineEdit*>(w);
        field->setAlignment(field_alignment(k, r->style));
        field->setEchoMode((r->style & ES_UNREADABLE) ? QLineEdit::Password : QLineEdit::Normal);
        field->set_border((r->style & ES_MARGIN) != 0);
        break;
    }
    case WindowKind::SpinButton: {
        DisplayLineEdit* field = static_cast<SpinButtonWidget*>(w)->field();
        field->setAlignment(field_alignment(k, r->style));
        // The sense is the reverse of the entry field's: there a style bit asks for the border,
        // here one takes it away.
        field->set_border(!(r->style & SPBS_NOBORDER));
        break;
    }
    default:
        break;
    }
}

void WindowMirror::apply_text(HWND hwnd)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    QWidget* w = widget(hwnd);
    if (!r || !w)
        return;
    switch (kind(hwnd)) {
    case WindowKind::Frame:
        // A frame inside another window has no title bar from Qt, so its text is not set here.
        if (w->isWindow())
            w->setWindowTitle(from_cp437(r->text));
        break;
    case WindowKind::PushButton:
    case WindowKind::CheckBox:
    case WindowKind::RadioButton: {
        auto* button = static_cast<QAbstractButton*>(w);
        button->setText(mnemonic_text(r->text));
        // The mnemonic is only shown: Qt must not press the button by itself.
        button->setShortcut(QKeySequence());
        if (!w->isWindow())
            w->setGeometry(widget_rect(hwnd)); // check boxes and radio buttons fit their text
        break;
    }
    case WindowKind::StaticText:
        static_cast<QLabel*>(w)->setText(from_cp437(r->text));
        w->setGeometry(widget_rect(hwnd)); // the number of lines may have changed
        // The text may be the label of the fields beside it.
        if (const wm::WindowState* parent = wm::query_window(r->parent))
            for (HWND sibling : parent->children)
                if (kind(sibling) == WindowKind::EntryField || kind(sibling) == WindowKind::SpinButton)
                    apply_accessible_name(sibling);
        break;
    case WindowKind::GroupBox:
        static_cast<GroupBoxWidget*>(w)->set_title(from_cp437(r->text));
        break;
    case WindowKind::StaticBitmap:
    case WindowKind::StaticIcon:
        // The text of these controls carries a resource number, so a new text means a new picture.
        apply_image(hwnd);
        break;
    case WindowKind::EntryField:
    case WindowKind::SpinButton:
        // The text goes through apply_field, which also puts the cursor and selection back after
        // it.
        apply_field(hwnd);
        break;
    default:
        break;
    }
    // Done after the switch for every kind; menus are sorted out in the method itself.
    apply_accessible_name(hwnd);
}

// What assistive technology reads out for the window, as the window manager
// names it (the widgets of Qt's own accessible interfaces show it so).
void WindowMirror::apply_accessible_name(HWND hwnd)
{
    QWidget* w = widget(hwnd);
    const WindowKind k = kind(hwnd);
    if (!w || is_menu_kind(k))
        return;
    const QString name = from_cp437(wm::accessible_name(hwnd));
    // Compared first, so that assistive technology is not told of a change when the name is the
    // same.
    if (w->accessibleName() != name)
        w->setAccessibleName(name);
    // A spin button's field stands for the whole control.
    if (k == WindowKind::SpinButton)
        if (QWidget* field = static_cast<SpinButtonWidget*>(w)->field(); field->accessibleName() != name)
            field->setAccessibleName(name);
}

void WindowMirror::apply_enabled(HWND hwnd)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    QWidget* w = widget(hwnd);
    if (!r || !w || kind(hwnd) == WindowKind::Menu)
        return;
    // A top-level widget has no windowHandle() until its native window is created; before that
    // only the widget's enabled state is set here.
    const bool enabled = !(r->style & WS_DISABLED);
    w->setEnabled(enabled);
    // A click on a disabled window (one behind a modal dialog) must not take the
    // keyboard from the dialog: Qt would give the window the focus at once.
    if (w->isWindow())
        if (QWindow* window = w->windowHandle())
            window->setFlag(Qt::WindowDoesNotAcceptFocus, !enabled);
}

void WindowMirror::apply_state(HWND hwnd)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    QWidget* w = widget(hwnd);
    if (!r || !w)
        return;
    switch (kind(hwnd)) {
    case WindowKind::PushButton: {
        auto* button = static_cast<QPushButton*>(w);
        const wm::ButtonState* s = wm::query_button(hwnd);
        button->setDown(s && s->hilite);
        // Without a button state the style decides whether this is the default button; hilite then
        // counts as off.
        button->setDefault(s ? s->is_default : (r->style & BS_DEFAULT) != 0);
        apply_focus_mark(hwnd);
        break;
    }
    case WindowKind::CheckBox:
    case WindowKind::RadioButton: {
        auto* button = static_cast<QAbstractButton*>(w);
        const wm::ButtonState* s = wm::query_button(hwnd);
        // Without a button state the control shows as unchecked and not pressed.
        button->setChecked(s && s->checked);
        button->setDown(s && s->hilite);
        apply_focus_mark(hwnd);
        break;
    }
    case WindowKind::EntryField:
    case WindowKind::SpinButton:
        apply_field(hwnd);
        break;
    case WindowKind::MenuBar:
    case WindowKind::Menu:
        sync_menu(hwnd, w, m_registry);
        break;
    default:
        break;
    }
}

// Brings text, cursor and selection of an entry field or spin button in line with the window
// manager. Text comes first, since the positions are offsets into it.
void WindowMirror::apply_field(HWND hwnd)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    QWidget* w = widget(hwnd);
    DisplayLineEdit* field = (r && w) ? field_of(w, kind(hwnd)) : nullptr;
    if (!field)
        return;
    QString text = from_cp437(r->text);
    // setText moves the cursor to the end and drops the selection and the undo history, so an
    // unchanged text is not set again.
    if (field->text() != text)
        field->setText(text);
    // Used when neither query finds a state: cursor and anchor both at the end, so nothing is
    // selected.
    wm::EditCursor edit{static_cast<std::size_t>(text.size()), static_cast<std::size_t>(text.size())};
    if (const wm::EntryFieldState* s = wm::query_entry_field(hwnd))
        edit = s->edit;
    else if (const wm::SpinButtonState* s = wm::query_spin_button(hwnd))
        edit = s->edit;
    // Positions beyond the text are cut to its length. For "abc" with cursor 5 and anchor 1 the
    // cursor becomes 3, and the characters from 1 to 3 are selected.
    int cursor = static_cast<int>(std::min<std::size_t>(edit.cursor, text.size()));
    int anchor = static_cast<int>(std::min<std::size_t>(edit.anchor, text.size()));
    if (wm::focus_window() == hwnd && anchor != cursor) {
        // A negative length selects backwards and leaves the cursor at the left end: anchor 5 and
        // cursor 2 give setSelection(5, -3), with the cursor at 2. Swapping the ends to get a
        // positive length would lose the side the cursor is on.
        field->setSelection(anchor, cursor - anchor);
    } else {
        // Without the focus, or with anchor and cursor equal, no selection is shown and only the
        // cursor is placed.
        field->deselect();
        field->setCursorPosition(cursor);
    }
}

void WindowMirror::apply_focus_mark(HWND hwnd)
{
    QWidget* w = widget(hwnd);
    if (!w)
        return;
    // The mark follows the window manager's focus, not Qt's, so it has to be applied again
    // whenever that focus moves.
    const bool marked = wm::focus_window() == hwnd;
    switch (kind(hwnd)) {
    case WindowKind::PushButton:
        static_cast<PushButtonWidget*>(w)->set_focus_marked(marked);
        break;
    case WindowKind::CheckBox:
        static_cast<CheckBoxWidget*>(w)->set_focus_marked(marked);
        break;
    case WindowKind::RadioButton:
        static_cast<RadioButtonWidget*>(w)->set_focus_marked(marked);
        break;
    default:
        break;
    }
}

void WindowMirror::apply_font(HWND hwnd)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    QWidget* w = widget(hwnd);
    if (!r || !w)
        return;
    auto it = r->pres_params.find(PP_FONTNAMESIZE);
    // Without a font parameter the widget keeps the font it has; nothing is reset here.
    if (it == r->pres_params.end() || it->second.empty())
        return;
    const auto& bytes = it->second;
    const char* data = reinterpret_cast<const char*>(bytes.data());
    // The bytes may or may not end in a zero, so the search stops at their size. Seven bytes
    // holding "8.Helv" and a zero give a name of six characters.
    std::string name(data, strnlen(data, bytes.size()));
    QFont font = font_for(name);
    // An equal font ends the work here and spares the children a new layout.
    if (w->font() == font)
        return;
    w->setFont(font);
    // Texts of the window and its children take their size from the font.
    if (kind(hwnd) == WindowKind::StaticText)
        w->setGeometry(widget_rect(hwnd));
    place_children(hwnd);
}

void WindowMirror::apply_image(HWND hwnd)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    auto* label = qobject_cast<QLabel*>(widget(hwnd));
    if (!r || !label)
        return;
    std::optional<ULONG> number = resource_number(r->text);
    if (kind(hwnd) == WindowKind::StaticBitmap) {
        QImage image = number ? program_bitmap(*number) : QImage();
        // A missing number or an image that cannot be had clears the label, so no earlier picture
        // stays behind.
        label->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
        return;
    }
    // An icon control names an MB_ICON* kind, or else one of the program's icons.
    QIcon icon = number ? system_icon(*number) : QIcon();
    // Tried only after the system icons, so a number known to both shows the system's.
    if (icon.isNull() && number)
        icon = program_icon(*number);
    QSize size = window_rect(hwnd).size();
    // The icon is drawn for the window's size; with an empty size or no icon the label is cleared.
    label->setPixmap(icon.isNull() || size.isEmpty() ? QPixmap() : icon.pixmap(size));
}

} // namespace pm::qt
