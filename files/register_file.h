// The register file: its writer and its reader.
//
// A register file is a 16-byte header (the signature "--Quorvell--" and the entry
// count) and one 84-byte record per entry, all integers 32-bit little-endian.
#pragma once

#include <pm/pm.h>

// "Error in write operation".
extern CHAR Error_write[];

// Writes the register view's entries to FileName, after refusing an empty
// register, doing nothing without unsaved changes and asking for a name (SaveAs)
// when the register has none. The old file is replaced only once the new one is
// complete on the disk; notsaved becomes 0 only then.
void Save();

// Replaces the register view's entries with those of the file FileName (unless
// FileN is the default name). Reading stops at the first read that fails or comes
// short; the entries read whole are kept, but then as an unnamed register (Save
// asks for a name), and the user is told so. A file read whole is held for sole
// use until the register is emptied or another file is opened.
//
// A reader that never writes (the command-line show, export, balance and chart)
// asks for RegisterAccess::Read: the file is opened for reading alone, so that
// a register nobody may write is read too; it is shared with other readers
// (a sole-use holder still keeps it out) and let go of once read.
enum class RegisterAccess { Edit, Read };
void Open2(RegisterAccess access = RegisterAccess::Edit);

// Whether the last Open2 replaced the register view's entries, wholly or in part.
extern BOOL fEntriesReplaced;
