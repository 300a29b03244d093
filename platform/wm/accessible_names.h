// What assistive technology is told a window or a menu item is called. The
// window manager decides it from what it knows (texts, the order and places of
// a dialog's controls); the backend only hands it on.
#pragma once

#include <pm/types.h>

#include <string>
#include <string_view>

namespace pm::wm {

// A control or menu text as it is read out: without the mnemonic markers ("~")
// and without the key text that follows a tab.
std::string spoken_text(std::string_view text);
// The key text of a menu item's text (what follows the tab), or empty.
std::string key_text(std::string_view text);

// The static text that labels an entry field or a spin button, as it is read
// out; empty when none does. Of the text controls that come before the field in
// its parent's control order (a dialog's template order), the label is the one
// that stands on the field's line, nearest to its left, together with the
// lines of the same label stacked above or below it within the field's height
// ("Amount of" over "Transaction"). A text without a letter or digit is a unit
// mark ("$"), no label. Where no text stands on the field's line, the nearest
// text before it in the order labels it.
std::string field_label(HWND field);

// A window's name for assistive technology, in code page 437: the label of an
// entry field or spin button, the title of a frame, the title of its frame for
// an image and for a container without a text of its own, the spoken text of
// everything else.
std::string accessible_name(HWND hwnd);

} // namespace pm::wm
