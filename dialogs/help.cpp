// Online help: setting up the help instance and sending it the help commands.
#include "dialogs/help.h"

#include "files/document.h"
#include "register/app_base.h"
#include "resources/quorvell_ids.h"

HWND hwndHelpInstance = NULLHANDLE;
ULONG fHelpEnabled = 0;

namespace {

struct HelpCommandRow {
    USHORT id;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    const char* failure;
};

// The program's help table, in the resource-id form.
PVOID const helpTable = (PVOID)(ULONG_PTR)(0xFFFF0000UL | ID_HELPTABLE);

} // namespace

void InitHelp()
{
    fHelpEnabled = 0;

    HELPINIT helpInit;
    // The size of the structure as this platform lays it out: with 64-bit pointers
    // it is larger than the 44 bytes of a 32-bit system.
    helpInit.cb = sizeof(HELPINIT);
    helpInit.ulReturnCode = 0;
    helpInit.pszTutorialName = nullptr;
    helpInit.phtHelpTable = helpTable;
    helpInit.hmodHelpTableModule = NULLHANDLE;
    helpInit.hmodAccelActionBarModule = NULLHANDLE;
    helpInit.idAccelTable = 0;
    helpInit.idActionBar = 0;
    helpInit.pszHelpWindowTitle = (PSZ) "Quorvell Help";
    helpInit.fShowPanelId = 0;
    helpInit.pszHelpLibraryName = (PSZ) "QUORVELL.HLP";

    hwndHelpInstance = WinCreateHelpInstance(AppBase::hab, &helpInit);
    if (hwndHelpInstance == NULLHANDLE || helpInit.ulReturnCode) {
        AppBase::DisplayMessage("Could NOT load Help");
        return;
    }
    if (!WinAssociateHelpInstance(hwndHelpInstance, hwndFrm)) {
        AppBase::DisplayMessage("Could NOT associate Help Instance");
        return;
    }
    fHelpEnabled = 1;
}

void DestroyHelpInstance()
{
    if (hwndHelpInstance != NULLHANDLE)
        WinDestroyHelpInstance(hwndHelpInstance);
    // Nothing may reach the released instance afterwards.
    hwndHelpInstance = NULLHANDLE;
    fHelpEnabled = 0;
}

void HelpCommand(USHORT id)
{
    static const HelpCommandRow rows[] = {
        {IDM_CONTEXTHELP, HM_DISPLAY_HELP, MPFROMSHORT(IDH_POPUPMENU), MPFROMSHORT(HM_RESOURCEID),
            "Context Help could not be opened"},
        {IDM_HELPCONTENTS, HM_HELP_CONTENTS, MPVOID, MPVOID, "Help Contents could not be opened"},
        {IDM_HELPINDEX, HM_HELP_INDEX, MPVOID, MPVOID, "Help Index could not be opened"},
        {IDM_GENERALHELP, HM_EXT_HELP, MPVOID, MPVOID, "General Help could not be opened"},
        {IDM_USINGHELP, HM_DISPLAY_HELP, MPVOID, MPVOID, "Using Help could not be opened"},
    };
    if (!fHelpEnabled)
        return;
    for (const HelpCommandRow& row : rows) {
        if (row.id != id)
            continue;
        if (WinSendMsg(hwndHelpInstance, row.msg, row.mp1, row.mp2))
            AppBase::DisplayMessage("%s", row.failure);
        return;
    }
}
