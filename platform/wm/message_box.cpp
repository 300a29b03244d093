// Message boxes: a small dialog made on the spot from the text, the caption and
// the button set, run modally like any dialog.
#include "dialog_window.h"
#include "initialization.h"
#include "manager.h"

#include "platform/testing/pm_testing.h"

#include <pm/controls.h>
#include <pm/win.h>

#include <algorithm>
#include <vector>

namespace pm::testing {
namespace {
// Shows a message box by computing a dialog template in memory and running it as a modal dialog.
// WinMessageBox first makes sure there is a connection and a message queue, then show_message_box
// measures the text, lays out icon, text and buttons, creates the window and waits for an answer.
// message_box_proc turns button presses and Escape into that answer, reading the style stored in
// the window's record. The handler kept here is shared by the whole program: when one is set, it
// is called for each box shown and may answer it without a user.
MessageBoxHandler message_box_handler;
}
void set_message_box_handler(MessageBoxHandler handler)
{
    message_box_handler = std::move(handler);
}
} // namespace pm::testing

namespace pm::wm {

namespace {

// One push button: its label, where "~" marks the mnemonic letter, and the id the box returns when
// it is pressed. The labels are string literals, so the bare pointer stays valid.
struct ButtonSpec {
    const char* text;
    ULONG id;
};

// Lists the buttons from left to right. The order matters beyond looks, because show_message_box
// picks the default button by its index in this list. Each case gives at least one button, so
// size() - 1 cannot wrap there.
std::vector<ButtonSpec> buttons_for(ULONG style)
{
    // The low four bits hold the button set; the icon, default button and modality bits must be
    // masked off first. MB_YESNO | MB_DEFBUTTON2 therefore still gives Yes and No.
    switch (style & 0x000f) {
    case MB_OKCANCEL:
        return {{"OK", MBID_OK}, {"Cancel", MBID_CANCEL}};
    case MB_RETRYCANCEL:
        return {{"~Retry", MBID_RETRY}, {"Cancel", MBID_CANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{"~Abort", MBID_ABORT}, {"~Retry", MBID_RETRY}, {"~Ignore", MBID_IGNORE}};
    case MB_YESNO:
        return {{"~Yes", MBID_YES}, {"~No", MBID_NO}};
    case MB_YESNOCANCEL:
        return {{"~Yes", MBID_YES}, {"~No", MBID_NO}, {"Cancel", MBID_CANCEL}};
    case MB_CANCEL:
        return {{"Cancel", MBID_CANCEL}};
    case MB_ENTER:
        return {{"~Enter", MBID_ENTER}};
    default:
        return {{"OK", MBID_OK}};
    }
}

// The id that Escape (DID_CANCEL) stands for in a box, or 0 when the box has no
// way out but its buttons.
ULONG escape_answer(ULONG style)
{
    switch (style & 0x000f) {
    case MB_OK:
        return MBID_OK;
    case MB_ENTER:
        return MBID_ENTER;
    case MB_YESNO:
    case MB_ABORTRETRYIGNORE:
        return 0;
    default:
        return MBID_CANCEL;
    }
}

// Ends the box on any command. The command's id becomes the answer as it stands, so the button ids
// double as return values; all other messages get the default dialog handling.
MRESULT message_box_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_COMMAND) {
        ULONG id = SHORT1FROMMP(mp1);
        // Escape and a Cancel button send the same id, and only the command's source tells them
        // apart. A pressed button goes straight to the dismissal below, while Escape is first
        // translated for the button set.
        if (id == DID_CANCEL && SHORT1FROMMP(mp2) != CMDSRC_PUSHBUTTON) {
            WindowRecord* r = find_window(hwnd);
            ULONG answer = r ? escape_answer(r->box_style) : MBID_CANCEL;
            // With an answer of 0, as for Yes/No, Escape is swallowed and the box stays up.
            if (answer)
                WinDismissDlg(hwnd, answer);
            return nullptr;
        }
        WinDismissDlg(hwnd, id);
        return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

} // namespace

} // namespace pm::wm

using namespace pm::wm;

namespace {
// Declared ahead because WinMessageBox calls it and its body comes later.
ULONG show_message_box(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle);
}

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle)
{
    // The usual case: the program has both connection and queue, so the caller's parent and owner
    // are used.
    if (initialized() && manager().hmq)
        return show_message_box(hwndParent, hwndOwner, pszText, pszCaption, idWindow, flStyle);
    // A box is shown even before the program has its connection, or after it has
    // ended it (a start-up failure): on a connection of its own, which needs
    // the window manager's own classes alone.
    bool connected_here = !initialized();
    HAB hab = connected_here ? initialize(0) : manager().hab;
    if (!hab)
        return MBID_ERROR;
    // The queue is checked apart from the connection, since a program may be connected and still
    // have no queue. Each flag records what this call set up, so that only this is undone at the
    // end.
    bool queue_here = !manager().hmq;
    HMQ hmq = queue_here ? WinCreateMsgQueue(hab, 0) : manager().hmq;
    // The desktop stands in for the caller's parent and owner on this path. Without a queue the
    // answer is MBID_ERROR, and the connection made here is still ended below.
    ULONG answer =
        hmq ? show_message_box(HWND_DESKTOP, HWND_DESKTOP, pszText, pszCaption, idWindow, flStyle) : MBID_ERROR;
    // Taken down in reverse order: the queue belongs to the connection, so it goes first.
    if (queue_here && hmq)
        WinDestroyMsgQueue(hmq);
    if (connected_here)
        WinTerminate(hab);
    return answer;
}

namespace {
ULONG show_message_box(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle)
{
    // A null text or caption becomes an empty string, as std::string must not be built from a null
    // pointer.
    std::string text = pszText ? pszText : "";
    std::string caption = pszCaption ? pszCaption : "";
    const std::string font = "8.Helv";
    Backend* b = backend();

    // Layout in pixels (the box's font measures the text), turned into dialog
    // units.
    FontMetrics m = b->font_metrics(font);
    SIZEL text_size = b->text_extent(font, text);
    std::vector<ButtonSpec> buttons = buttons_for(flStyle);
    bool icon = (flStyle & 0x00f0) != 0;
    // Buttons share one width, ten average characters but at least 64 pixels. With an average of 6
    // that is max(60, 64) = 64.
    const LONG margin = 12, icon_size = 32, button_w = std::max<LONG>(m.average_char_width * 10, 64),
               button_h = m.char_height + 10, gap = 8;
    LONG text_x = margin + (icon ? icon_size + margin : 0);
    LONG buttons_w = static_cast<LONG>(buttons.size()) * button_w + static_cast<LONG>(buttons.size() - 1) * gap;
    // The wider of the text row and the button row decides, with a floor of 200. Two 64-pixel
    // buttons need 2 * 64 + 8 = 136, with margins 160, so a short text gives a box of 200.
    LONG width = std::max(text_x + text_size.cx + margin, buttons_w + 2 * margin);
    width = std::max<LONG>(width, 200);
    LONG body_h = std::max<LONG>(text_size.cy, icon ? icon_size : 0);
    // From the bottom up: margin, buttons, margin, body, margin. PM's y axis points up, so the
    // buttons sit at y = margin and the body hangs from height - margin.
    LONG height = margin + button_h + margin + body_h + margin;

    auto du_x = [](LONG px) { return pixels_to_dialog_units(px, 0).x; };
    auto du_y = [](LONG py) { return pixels_to_dialog_units(0, py).y; };

    pm::res::DialogTemplate t;
    t.id = idWindow;
    t.frame_id = idWindow;
    t.title = caption;
    t.font = font;
    t.style = FS_DLGBORDER | ((flStyle & MB_SYSTEMMODAL) ? FS_SYSMODAL : 0);
    t.frame_flags = FCF_TITLEBAR | ((flStyle & MB_MOVEABLE) ? FCF_SYSMENU : 0);
    t.cx = du_x(width);
    t.cy = du_y(height);
    LONG screen_w = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), screen_h = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    t.x = du_x((screen_w - width) / 2);
    t.y = du_y((screen_h - height) / 2);
    // The icon goes left of the text, which text_x has already shifted to 12 + 32 + 12 = 56
    // pixels.
    if (icon) {
        pm::res::ControlTemplate ic;
        ic.window_class = WC_STATIC;
        ic.text = "#" + std::to_string(flStyle & 0x00f0); // the system icon of that kind
        ic.id = 0xff01;
        ic.style = WS_VISIBLE | SS_ICON;
        ic.x = du_x(margin);
        ic.y = du_y(height - margin - icon_size);
        ic.cx = du_x(icon_size);
        ic.cy = du_y(icon_size);
        t.controls.push_back(ic);
    }
    pm::res::ControlTemplate st;
    st.window_class = WC_STATIC;
    st.text = text;
    st.id = 0xff02;
    st.style = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP;
    st.x = du_x(text_x);
    st.y = du_y(height - margin - body_h);
    // The extra unit in each direction leaves room for a fraction lost in converting pixels to
    // dialog units.
    st.cx = du_x(width - text_x - margin) + 1;
    st.cy = du_y(body_h) + 1;
    t.controls.push_back(st);
    ULONG default_index = (flStyle & MB_DEFBUTTON3) ? 2 : (flStyle & MB_DEFBUTTON2) ? 1 : 0;
    // A default beyond the last button falls back to the last one: MB_DEFBUTTON3 on an OK/Cancel
    // box gives min(2, 1) = 1, Cancel.
    default_index = std::min<ULONG>(default_index, static_cast<ULONG>(buttons.size() - 1));
    LONG bx = (width - buttons_w) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        pm::res::ControlTemplate bt;
        bt.window_class = WC_BUTTON;
        bt.text = buttons[i].text;
        bt.id = buttons[i].id;
        // Only the first button starts a group, so the whole row forms one group for the arrow
        // keys.
        bt.style =
            WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (i == default_index ? BS_DEFAULT : 0) | (i == 0 ? WS_GROUP : 0);
        bt.x = du_x(bx + static_cast<LONG>(i) * (button_w + gap));
        bt.y = du_y(margin);
        bt.cx = du_x(button_w);
        bt.cy = du_y(button_h);
        t.controls.push_back(bt);
    }

    // Handles that name no known window are replaced by the desktop, so a stale parent or owner
    // does not stop the box from being shown.
    HWND parent = hwndParent && find_window(hwndParent) ? hwndParent : HWND_DESKTOP;
    HWND owner = hwndOwner && find_window(hwndOwner) ? hwndOwner : HWND_DESKTOP;
    HWND box = create_dialog(t, parent, owner, message_box_proc, nullptr);
    if (!box)
        return MBID_ERROR;
    WindowRecord* r = find_window(box);
    // Must be set before the box runs, because message_box_proc reads it to decide what Escape
    // means.
    r->box_style = flStyle;
    HWND default_button = WinWindowFromID(box, buttons[default_index].id);
    if (default_button)
        WinSetFocus(HWND_DESKTOP, default_button);
    // Runs the box until it is dismissed. The callback gives a test handler the box's details,
    // with parent and owner as the caller passed them. A nonzero reply dismisses the box with that
    // answer; 0 leaves it waiting for input.
    ULONG answer = process_dialog(
        box,
        [&](HWND shown) {
            if (!pm::testing::message_box_handler)
                return;
            pm::testing::MessageBoxInfo info;
            info.hwnd = shown;
            info.parent = hwndParent;
            info.owner = hwndOwner;
            info.text = text;
            info.caption = caption;
            info.window_id = idWindow;
            info.style = flStyle;
            if (ULONG reply = pm::testing::message_box_handler(info))
                WinDismissDlg(shown, reply);
        },
        true);
    // Dismissing a dialog ends its modal run but does not destroy it, so the window is destroyed
    // here.
    WinDestroyWindow(box);
    return answer;
}
} // namespace
