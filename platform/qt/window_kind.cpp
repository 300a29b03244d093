// Classifying windows by their class name and style bits.
#include "window_kind.h"

#include "platform/wm/window_queries.h"

#include <pm/controls.h>
#include <pm/win.h>

namespace pm::qt {

// Sorts a window by its class name, then by style bits for buttons and statics, or by parent and
// id for menus. WindowMirror::created picks the widget from the result. A window without a class
// record is Other.
WindowKind window_kind(const wm::WindowState& r)
{
    if (!r.window_class)
        return WindowKind::Other;
    const std::string& name = r.window_class->name;
    if (name == WC_FRAME)
        return WindowKind::Frame;
    if (name == WC_BUTTON) {
        // The mask drops the other style bits, which would keep the case labels from matching.
        switch (r.style & BS_PRIMARYSTYLES) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return WindowKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return WindowKind::RadioButton;
        default:
            return WindowKind::PushButton;
        }
    }
    if (name == WC_STATIC) {
        // Only the low five bits choose the kind; alignment bits such as DT_VCENTER share this
        // style word.
        switch (r.style & 0x1f) {
        case SS_GROUPBOX:
            return WindowKind::GroupBox;
        case SS_BITMAP:
            return WindowKind::StaticBitmap;
        case SS_ICON:
            return WindowKind::StaticIcon;
        case SS_FGNDRECT:
        case SS_HALFTONERECT:
        case SS_BKGNDRECT:
            return WindowKind::StaticRect;
        default:
            return WindowKind::StaticText;
        }
    }
    if (name == WC_ENTRYFIELD)
        return WindowKind::EntryField;
    if (name == WC_SPINBUTTON)
        return WindowKind::SpinButton;
    if (name == WC_MENU) {
        const wm::WindowState* parent = wm::query_window(r.parent);
        bool frame_parent = parent && parent->window_class && parent->window_class->name == WC_FRAME;
        // Both tests must hold: FID_MENU under a parent that is not a frame, or is not found,
        // gives Menu.
        return frame_parent && r.id == FID_MENU ? WindowKind::MenuBar : WindowKind::Menu;
    }
    if (name == WC_CONTAINER)
        return WindowKind::Container;
    // Comes after the known classes, so only the remaining '#' names end here; an empty name falls
    // through to Client.
    if (!name.empty() && name[0] == '#')
        return WindowKind::Other;
    return WindowKind::Client;
}

} // namespace pm::qt
