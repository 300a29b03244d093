// The register's file, held for sole use from the moment it is read or saved
// until the register is emptied, another file is opened or the program ends, so
// that a second copy of the program cannot read or write it meanwhile (and
// save over entries it never saw). The program's own save renames a new file
// over the old one; the new file is held before its rename, so the name is
// never free.
#pragma once

#include <pm/pm.h>

// Holds hf (open for sole use) from now on, and lets go of the file held before.
void HoldRegisterFile(HFILE hf);

// Lets go of the held file, if any.
void ReleaseRegisterFile();

// The held file when it is the file that name leads to now; NULLHANDLE otherwise.
HFILE HeldFileAt(PCSZ name);

// TRUE when a file is held but name no longer leads to it: the file under the
// register's name was replaced, moved or removed by someone else since.
BOOL HeldFileLost(PCSZ name);

// TRUE when the held file was written by someone else since it was read or
// saved (a program that writes in place without asking for the file).
BOOL HeldFileChanged();

// Lets go of the held file unless it is the file that name leads to now; when
// it is, the user has chosen it as it stands, changes of others included.
void ReleaseRegisterFileUnlessAt(PCSZ name);

// "Error in opening file" for the failed open of name (rc its DosOpen error),
// saying who holds it when another program does.
void ShowOpenError(PCSZ name, APIRET rc);
