// New and Open, and reopening the last register file at start.
#pragma once

#include <pm/pm.h>

// The new-register flow: asks about unsaved changes, then empties the register.
// FALSE when the prompt was cancelled, or the save it asked for did not reach
// the disk; nothing has changed then.
BOOL NewRegister();

// Asks for a register file and reads it. Changes made before are dropped only
// when the file was read.
void Open();

// Reads "LastFile" from the open profile hini into FileN and opens that file.
void ReopenLastFile(HINI profile);

// The name to store as "LastFile": the register's file, or the last file that
// another copy of the program held at start (while this copy has chosen no
// other), or the default name.
PCSZ LastFileToStore();
