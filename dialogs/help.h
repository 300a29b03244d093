// Online help: the program's help instance and the help commands.
#pragma once

#include <pm/pm.h>

extern HWND hwndHelpInstance;
extern ULONG fHelpEnabled;

// Makes the help instance for the main window (whose client hwndFrm must already
// hold) and ties it to that window. A failure is reported and leaves help off.
void InitHelp();

// Releases the help instance, also one that was set up only half-way.
void DestroyHelpInstance();

// The help commands of the menus and keys: IDM_CONTEXTHELP (pop-up Help),
// IDM_HELPCONTENTS, IDM_HELPINDEX, IDM_GENERALHELP and IDM_USINGHELP. They act only while help
// is on; a panel that cannot be shown is reported. Other ids do nothing.
void HelpCommand(USHORT id);
