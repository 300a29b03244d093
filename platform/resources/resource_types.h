// In-memory forms of the program's resources: menus, accelerator tables, dialog
// templates, bitmaps and icons, as the resource script describes them.
#pragma once

#include <pm/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pm::res {

struct MenuItemTemplate {
    std::string text; // code page 437; "~" marks the mnemonic, "\t" separates the key text
    USHORT id = 0;
    USHORT style = 0;     // MIS_*
    USHORT attribute = 0; // MIA_*
    std::vector<MenuItemTemplate> submenu;
};

struct MenuTemplate {
    ULONG id = 0;
    std::vector<MenuItemTemplate> items;
};

struct AccelEntry {
    USHORT flags = 0; // AF_*
    USHORT key = 0;   // a character (AF_CHAR) or a VK_ code (AF_VIRTUALKEY)
    USHORT command = 0;
};

struct AccelTemplate {
    ULONG id = 0;
    std::vector<AccelEntry> entries;
};

// Positions and sizes are in dialog units, origin at the lower left of the
// dialog's client area.
struct ControlTemplate {
    std::string window_class; // WC_* or a registered class name
    std::string text;         // code page 437; for a static bitmap "#<id>" names the bitmap
    ULONG id = 0;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    ULONG style = 0; // WS_* | class styles
};

struct DialogTemplate {
    ULONG id = 0;
    ULONG frame_id = 0;
    std::string title;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    ULONG style = 0;       // WS_*, FS_*
    ULONG frame_flags = 0; // FCF_*
    std::string font;      // "8.Helv"
    std::vector<ControlTemplate> controls;
};

// A bitmap or icon: the bytes of an image file (BMP) as stored.
struct ImageResource {
    ULONG id = 0;
    std::vector<std::uint8_t> bytes;
};

// Types of binary resources. Help tables are stored as the help manager reads
// them: per entry a 16-bit window id, a 32-bit subtable reference and a 16-bit
// extended-help panel id, ended by a 16-bit 0; a help subtable is its 16-bit item
// size followed by its items and a 16-bit 0. All numbers little-endian.
inline constexpr ULONG RT_HELPTABLE = 18;
inline constexpr ULONG RT_HELPSUBTABLE = 19;

// An opaque binary resource (help tables and the like): type number, id, bytes.
struct BinaryResource {
    ULONG type = 0;
    ULONG id = 0;
    std::vector<std::uint8_t> bytes;
};

} // namespace pm::res
