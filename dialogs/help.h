// Online help: the program's help instance.
#pragma once

#include <pm/pm.h>

extern HWND hwndHelpInstance;
extern ULONG fHelpEnabled;

// Releases the help instance, also one that was set up only half-way.
void DestroyHelpInstance();
