// Document state: whether the register has unsaved changes, whether it has a file
// yet, and the file's name.
#pragma once

#include "register/globals.h" // notsaved

#include <pm/pm.h>

// The main window's client window, which owns the file dialogs.
extern HWND hwndFrm;

// Nonzero while the register has no file name of its own: Save asks for one.
extern ULONG newfile;
// The name the register is read and written under: FileN or the default name.
extern PSZ FileName;
// The name last chosen in a file dialog or read from the profile.
extern CHAR FileN[261];
// The default register name, "c:\noname.qvl", which stands for no file.
extern PCSZ noname;
