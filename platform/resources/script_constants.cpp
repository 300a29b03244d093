/*
 * Looks up the symbolic names that a resource script writes in place of values. Two macros turn
 * each listed header constant into a table entry, pairing its spelling with its value, and both
 * tables are built at compile time and stay constant. The two lookup functions are linear scans
 * over them and share no other state, so they can be called in any order. Numbers and window
 * classes are kept apart because the parser uses them differently: a number can be joined with
 * others by '|', while a class name is taken only as the first part of a CONTROL.
 */
#include "script_constants.h"

#include "resource_types.h"

#include <pm/controls.h>
#include <pm/win.h>

#include <cstdint>
#include <string_view>

namespace pm::res::script {

namespace {

// One numeric constant, with its exact spelling in the headers.
struct NumberEntry {
    std::string_view name;
    // Signed 64 bits hold a negative int as well as an unsigned 32-bit value without changing it:
    // an unsigned 0xFFFFFFFF stays 4294967295 and does not turn into -1. The parser does its range
    // checks on this type.
    std::int64_t value;
};

// Both views refer to static storage, so an entry owns nothing, and a value taken from it stays
// valid for the life of the program.
struct ClassEntry {
    std::string_view name;
    std::string_view value;
};

// The values come from the headers' own macros, so the script can never disagree
// with the program about what a style bit means.
#define PM_NUMBER(name)                                                                                                \
    NumberEntry                                                                                                        \
    {                                                                                                                  \
#name, static_cast < std::int64_t>(name)                                                                       \
    }
// A name missing here is unknown to scripts, so a new constant needs a line in this table even
// when its header already defines it. Listing a name also reserves it: the parser refuses a
// #define of the same name.
constexpr NumberEntry numbers[] = {
    PM_NUMBER(VK_BUTTON1),
    PM_NUMBER(VK_BUTTON2),
    PM_NUMBER(VK_BACKSPACE),
    PM_NUMBER(VK_TAB),
    PM_NUMBER(VK_BACKTAB),
    PM_NUMBER(VK_NEWLINE),
    PM_NUMBER(VK_SHIFT),
    PM_NUMBER(VK_CTRL),
    PM_NUMBER(VK_ALT),
    PM_NUMBER(VK_ESC),
    PM_NUMBER(VK_SPACE),
    PM_NUMBER(VK_PAGEUP),
    PM_NUMBER(VK_PAGEDOWN),
    PM_NUMBER(VK_END),
    PM_NUMBER(VK_HOME),
    PM_NUMBER(VK_LEFT),
    PM_NUMBER(VK_UP),
    PM_NUMBER(VK_RIGHT),
    PM_NUMBER(VK_DOWN),
    PM_NUMBER(VK_INSERT),
    PM_NUMBER(VK_DELETE),
    PM_NUMBER(VK_ENTER),
    PM_NUMBER(VK_F1),
    PM_NUMBER(VK_F2),
    PM_NUMBER(VK_F3),
    PM_NUMBER(VK_F4),
    PM_NUMBER(VK_F5),
    PM_NUMBER(VK_F6),
    PM_NUMBER(VK_F7),
    PM_NUMBER(VK_F8),
    PM_NUMBER(VK_F9),
    PM_NUMBER(VK_F10),
    PM_NUMBER(VK_F11),
    PM_NUMBER(VK_F12),
    PM_NUMBER(VK_MENU),
    PM_NUMBER(WS_VISIBLE),
    PM_NUMBER(WS_DISABLED),
    PM_NUMBER(WS_CLIPCHILDREN),
    PM_NUMBER(WS_CLIPSIBLINGS),
    PM_NUMBER(WS_PARENTCLIP),
    PM_NUMBER(WS_SAVEBITS),
    PM_NUMBER(WS_SYNCPAINT),
    PM_NUMBER(WS_GROUP),
    PM_NUMBER(WS_TABSTOP),
    PM_NUMBER(FS_DLGBORDER),
    PM_NUMBER(FS_SYSMODAL),
    PM_NUMBER(FS_BORDER),
    PM_NUMBER(FS_SIZEBORDER),
    PM_NUMBER(FCF_TITLEBAR),
    PM_NUMBER(FCF_SYSMENU),
    PM_NUMBER(FCF_MENU),
    PM_NUMBER(FCF_SIZEBORDER),
    PM_NUMBER(FCF_MINBUTTON),
    PM_NUMBER(FCF_MAXBUTTON),
    PM_NUMBER(FCF_MINMAX),
    PM_NUMBER(FCF_VERTSCROLL),
    PM_NUMBER(FCF_HORZSCROLL),
    PM_NUMBER(FCF_DLGBORDER),
    PM_NUMBER(FCF_BORDER),
    PM_NUMBER(FCF_SHELLPOSITION),
    PM_NUMBER(FCF_TASKLIST),
    PM_NUMBER(FCF_NOBYTEALIGN),
    PM_NUMBER(FCF_ICON),
    PM_NUMBER(FCF_ACCELTABLE),
    PM_NUMBER(FCF_STANDARD),
    PM_NUMBER(DT_LEFT),
    PM_NUMBER(DT_CENTER),
    PM_NUMBER(DT_RIGHT),
    PM_NUMBER(DT_TOP),
    PM_NUMBER(DT_VCENTER),
    PM_NUMBER(DT_BOTTOM),
    PM_NUMBER(DT_ERASERECT),
    PM_NUMBER(DID_OK),
    PM_NUMBER(DID_CANCEL),
    PM_NUMBER(DID_ERROR),
    PM_NUMBER(MIS_TEXT),
    PM_NUMBER(MIS_BITMAP),
    PM_NUMBER(MIS_SEPARATOR),
    PM_NUMBER(MIS_OWNERDRAW),
    PM_NUMBER(MIS_SUBMENU),
    PM_NUMBER(MIA_NODISMISS),
    PM_NUMBER(MIA_FRAMED),
    PM_NUMBER(MIA_CHECKED),
    PM_NUMBER(MIA_DISABLED),
    PM_NUMBER(MIA_HILITED),
    PM_NUMBER(AF_CHAR),
    PM_NUMBER(AF_VIRTUALKEY),
    PM_NUMBER(AF_SCANCODE),
    PM_NUMBER(AF_SHIFT),
    PM_NUMBER(AF_CONTROL),
    PM_NUMBER(AF_ALT),
    PM_NUMBER(AF_LONEKEY),
    PM_NUMBER(AF_SYSCOMMAND),
    PM_NUMBER(AF_HELP),
    PM_NUMBER(BS_PUSHBUTTON),
    PM_NUMBER(BS_CHECKBOX),
    PM_NUMBER(BS_AUTOCHECKBOX),
    PM_NUMBER(BS_RADIOBUTTON),
    PM_NUMBER(BS_AUTORADIOBUTTON),
    PM_NUMBER(BS_3STATE),
    PM_NUMBER(BS_AUTO3STATE),
    PM_NUMBER(BS_USERBUTTON),
    PM_NUMBER(BS_PRIMARYSTYLES),
    PM_NUMBER(BS_HELP),
    PM_NUMBER(BS_SYSCOMMAND),
    PM_NUMBER(BS_DEFAULT),
    PM_NUMBER(BS_NOPOINTERFOCUS),
    PM_NUMBER(SS_TEXT),
    PM_NUMBER(SS_GROUPBOX),
    PM_NUMBER(SS_ICON),
    PM_NUMBER(SS_BITMAP),
    PM_NUMBER(SS_FGNDRECT),
    PM_NUMBER(SS_HALFTONERECT),
    PM_NUMBER(SS_BKGNDRECT),
    PM_NUMBER(SS_AUTOSIZE),
    PM_NUMBER(DT_WORDBREAK_STATIC),
    PM_NUMBER(ES_LEFT),
    PM_NUMBER(ES_CENTER),
    PM_NUMBER(ES_RIGHT),
    PM_NUMBER(ES_AUTOSCROLL),
    PM_NUMBER(ES_MARGIN),
    PM_NUMBER(ES_AUTOTAB),
    PM_NUMBER(ES_READONLY),
    PM_NUMBER(ES_UNREADABLE),
    PM_NUMBER(SPBS_ALLCHARACTERS),
    PM_NUMBER(SPBS_NUMERICONLY),
    PM_NUMBER(SPBS_READONLY),
    PM_NUMBER(SPBS_MASTER),
    PM_NUMBER(SPBS_SERVANT),
    PM_NUMBER(SPBS_JUSTDEFAULT),
    PM_NUMBER(SPBS_JUSTLEFT),
    PM_NUMBER(SPBS_JUSTRIGHT),
    PM_NUMBER(SPBS_JUSTCENTER),
    PM_NUMBER(SPBS_NOBORDER),
    PM_NUMBER(SPBS_FASTSPIN),
    PM_NUMBER(SPBS_PADWITHZEROS),
    PM_NUMBER(RT_HELPTABLE),
    PM_NUMBER(RT_HELPSUBTABLE),
};
#undef PM_NUMBER

// The # operator takes the argument's spelling before macro expansion, while the second use is
// expanded. PM_CLASS(WC_BUTTON) thus pairs the name "WC_BUTTON" with the value "#3".
#define PM_CLASS(name)                                                                                                 \
    ClassEntry                                                                                                         \
    {                                                                                                                  \
#name, name                                                                                                    \
    }
// These names can be written without quotes as a CONTROL's class. Any other class has to be given
// there as a quoted text.
constexpr ClassEntry classes[] = {
    PM_CLASS(WC_FRAME),
    PM_CLASS(WC_COMBOBOX),
    PM_CLASS(WC_BUTTON),
    PM_CLASS(WC_MENU),
    PM_CLASS(WC_STATIC),
    PM_CLASS(WC_ENTRYFIELD),
    PM_CLASS(WC_LISTBOX),
    PM_CLASS(WC_SCROLLBAR),
    PM_CLASS(WC_TITLEBAR),
    PM_CLASS(WC_SPINBUTTON),
    PM_CLASS(WC_CONTAINER),
};
#undef PM_CLASS

} // namespace

// The comparison is exact and case-sensitive, so ws_visible does not find WS_VISIBLE.
std::optional<std::int64_t> number_constant(std::string_view name)
{
    for (const auto& entry : numbers)
        if (entry.name == name)
            return entry.value;
    // An empty result, not 0, marks an unknown name, so a constant whose value is 0 is still told
    // apart from a missing one.
    return std::nullopt;
}

// Besides finding a control's class, the parser uses this to explain a class name written where a
// number belongs, and to keep #define off these names.
std::optional<std::string_view> class_constant(std::string_view name)
{
    for (const auto& entry : classes)
        if (entry.name == name)
            return entry.value;
    return std::nullopt;
}

} // namespace pm::res::script
