// The help manager: help instances and the messages that show help panels.
#pragma once

#include "types.h"

// cb must be sizeof(HELPINIT). phtHelpTable names a help table resource in the
// form 0xFFFF0000 | id (the resource type pm::res::RT_HELPTABLE).
struct HELPINIT {
    ULONG cb;
    ULONG ulReturnCode;
    PSZ pszTutorialName;
    PVOID phtHelpTable;
    HMODULE hmodHelpTableModule;
    HMODULE hmodAccelActionBarModule;
    ULONG idAccelTable;
    ULONG idActionBar;
    PSZ pszHelpWindowTitle;
    ULONG fShowPanelId;
    PSZ pszHelpLibraryName;
};
typedef HELPINIT* PHELPINIT;

#define HM_RESOURCEID 0
#define HM_PANELNAME 1

#define HM_MSG_BASE 0x0220
#define HM_DISMISS_WINDOW (HM_MSG_BASE + 0x0001)
#define HM_DISPLAY_HELP (HM_MSG_BASE + 0x0002)
#define HM_EXT_HELP (HM_MSG_BASE + 0x0003)
#define HM_SET_ACTIVE_WINDOW (HM_MSG_BASE + 0x0004)
#define HM_HELP_CONTENTS (HM_MSG_BASE + 0x000b)
#define HM_HELP_INDEX (HM_MSG_BASE + 0x000c)
#define HM_ERROR (HM_MSG_BASE + 0x0012)

// Help manager error codes (answers of the HM_ messages, HELPINIT.ulReturnCode).
#define HMERR_NO_ERROR 0
#define HMERR_LOAD_DLL 0x1010
#define HMERR_NO_HELP_INST_IN_HAB 0x1001
#define HMERR_OPEN_LIB_FILE 0x1003
#define HMERR_RESOURCE_NOT_FOUND 0x1009
#define HMERR_INVALID_ASSOC_APP_WND 0x1016
#define HMERR_PANEL_NOT_FOUND 0x1021
#define HMERR_INVALID_HELPINIT 0x1002 // no HELPINIT, or its cb is not sizeof(HELPINIT)
#define HMERR_READ_LIB_FILE 0x1004
#define HMERR_INVALID_LIB_FILE 0x1005 // not a help library, or a damaged one
#define HMERR_INVALID_HELP_INSTANCE_HDL 0x1006
#define HMERR_INVALID_HAB 0x1007
#define HMERR_HELPTABLE_UNDEFINE 0x100a // the instance has no help table
#define HMERR_HELPITEM_NOT_FOUND 0x100b // the help table has no entry for the window
#define HMERR_CONTENT_NOT_FOUND 0x1022  // the library has no contents
#define HMERR_INDEX_NOT_FOUND 0x1023    // the library has no index

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
