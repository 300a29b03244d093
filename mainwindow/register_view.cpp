// The client's creation with the register view and its columns, following the
// client's size, the refresh on every repaint, and the Balance column.
#include "mainwindow/main_window.h"

#include "files/new_open.h"
#include "files/settings.h"
#include "register/app_base.h"
#include "register/register.h"
#include "resources/quorvell_ids.h"

#include <cstddef>

namespace {
// Column titles. Every title has two lines, so the one-word titles stand level
// with "Number".
CHAR szTitleCheck[] = "Check\nNumber";
CHAR szTitleDate[] = "\nDate";
CHAR szTitleDescription[] = "\nDescription";
CHAR szTitlePayment[] = "\nPayment";
// Byte 0xFB is the square root sign in code page 437 and serves as the check mark.
CHAR szTitleCleared[] = "\n\xFB";
CHAR szTitleDeposit[] = "\nDeposit";
CHAR szTitleBalance[] = "\nBalance";
} // namespace

// Runs while WinCreateStdWindow is still at work, before hwndFrame receives its result. The view
// is created first because the column setup, font and focus act on hwndCnr; splitbar is read
// before SetUpContainer, which passes it on.
MRESULT MainWindow::wmCreate(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    WinQueryWindowRect(hwnd, &rClient);
    LONG width = static_cast<SHORT>(rClient.xRight - rClient.xLeft);
    LONG height = static_cast<SHORT>(rClient.yTop - rClient.yBottom);
    hwndCnr = WinCreateWindow(hwnd, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_MINIRECORDCORE, 0, 0, width, height, hwnd,
        HWND_BOTTOM, IDC_REGISTER, nullptr, nullptr);
    done = TRUE;
    hini = PrfOpenProfile(AppBase::hab, "quorvell.ini");
    if (hini == NULLHANDLE)
        AppBase::DisplayMessage("couldn't open ini file");
    if (!ReadSplitbar(hini, &splitbar))
        splitbar = 323;
    hwndPopupMenu = WinLoadMenu(hwnd, NULLHANDLE, ID_POPUPMENU);
    SetUpContainer();
    WinSetPresParam(hwndCnr, PP_FONTNAMESIZE, 7, const_cast<char*>("8.Helv"));
    WinSetFocus(HWND_DESKTOP, hwndCnr);
    ReopenLastFile(hini);
    PrfCloseProfile(hini);
    hwndFrm = hwnd;
    return 0;
}

// Has the container allocate a linked chain of seven column records, fills them in order from the
// columns table, inserts them as one block and then switches to the details view. The 7 in the
// allocation, the table, the loop and the insertion have to change together.
void SetUpContainer()
{
    auto first =
        static_cast<PFIELDINFO>(PVOIDFROMMR(WinSendMsg(hwndCnr, CM_ALLOCDETAILFIELDINFO, MPFROMLONG(7), nullptr)));
    if (!first)
        return;
    struct Column {
        PSZ title;
        ULONG flData;
        ULONG flTitle;
        ULONG offStruct;
    } const columns[7] = {
        {szTitleCheck, CFA_STRING | CFA_RIGHT | CFA_SEPARATOR | CFA_HORZSEPARATOR, CFA_CENTER,
            offsetof(CNRITEM, CheckNum)},
        {szTitleDate, CFA_DATE | CFA_RIGHT | CFA_SEPARATOR | CFA_HORZSEPARATOR, CFA_CENTER, offsetof(CNRITEM, Date)},
        {szTitleDescription, CFA_STRING | CFA_LEFT | CFA_HORZSEPARATOR, CFA_LEFT, offsetof(CNRITEM, Description)},
        {szTitlePayment, CFA_STRING | CFA_RIGHT | CFA_SEPARATOR | CFA_HORZSEPARATOR, CFA_CENTER,
            offsetof(CNRITEM, Payment)},
        {szTitleCleared, CFA_STRING | CFA_CENTER | CFA_SEPARATOR | CFA_HORZSEPARATOR, CFA_CENTER,
            offsetof(CNRITEM, Cleared)},
        {szTitleDeposit, CFA_STRING | CFA_RIGHT | CFA_SEPARATOR | CFA_HORZSEPARATOR, CFA_CENTER,
            offsetof(CNRITEM, Deposit)},
        {szTitleBalance, CFA_STRING | CFA_OWNER | CFA_RIGHT | CFA_HORZSEPARATOR, CFA_CENTER,
            offsetof(CNRITEM, Balance)},
    };
    PFIELDINFO field = first;
    PFIELDINFO description = nullptr;
    for (int i = 0; i < 7 && field; ++i, field = field->pNextFieldInfo) {
        field->pTitleData = columns[i].title;
        field->flTitle = columns[i].flTitle;
        field->flData = columns[i].flData;
        // The container reads each cell at this offset in the record; string columns hold a
        // pointer there, not the characters.
        field->offStruct = columns[i].offStruct;
        // Index 2 is Description, the last column left of the split bar; Payment to Balance stand
        // on its right.
        if (i == 2)
            description = field;
    }
    FIELDINFOINSERT insert{};
    insert.cb = sizeof insert;
    insert.pFieldInfoOrder = reinterpret_cast<PFIELDINFO>(static_cast<ULONG_PTR>(CMA_FIRST));
    insert.fInvalidateFieldInfo = TRUE;
    insert.cFieldInfoInsert = 7;
    WinSendMsg(hwndCnr, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&insert));

    CNRINFO info{};
    info.cb = sizeof info;
    info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
    info.pFieldInfoLast = description;
    info.xVertSplitbar = splitbar;
    // Only the members named by the CMA flags are taken from info, so the zeroed rest changes
    // nothing.
    WinSendMsg(
        hwndCnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR | CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));
}

MRESULT MainWindow::wmSize(HWND, ULONG, MPARAM, MPARAM mp2)
{
    // mp2 carries the new width in its low half and the height in its high half. Without
    // SWP_ZORDER the NULLHANDLE is ignored.
    WinSetWindowPos(hwndCnr, NULLHANDLE, 0, 0, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), SWP_SIZE | SWP_MOVE);
    return 0;
}

MRESULT MainWindow::wmPaint(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    RECTL rc;
    // Begin and end draw nothing but validate the update region; without them WM_PAINT would keep
    // coming back.
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rc);
    WinEndPaint(hps);
    if (done)
        RefreshContainer();
    return 0;
}

MRESULT MainWindow::wmEraseBackground(HWND, ULONG, MPARAM, MPARAM)
{
    // TRUE leaves it to PM to erase the client area in the background colour.
    return MRFROMLONG(TRUE);
}

// Draws a Balance cell, which arrives here because the column carries CFA_OWNER. TRUE says the
// cell is drawn; FALSE hands it back to the container to draw.
MRESULT MainWindow::wmDrawItem(HWND, ULONG, MPARAM, MPARAM mp2)
{
    auto* item = static_cast<POWNERITEM>(PVOIDFROMMP(mp2));
    auto* info = reinterpret_cast<CNRDRAWITEMINFO*>(item->hItem);
    // A local of its own: the shared current entry may belong to an open dialog.
    auto* entry = info ? reinterpret_cast<PCNRITEM>(info->pRecord) : nullptr;
    if (!entry)
        return MRFROMLONG(FALSE);
    bool selected = (item->fsAttribute & CRA_SELECTED) != 0;
    if (selected)
        WinFillRect(item->hps, &item->rclItem, SYSCLR_HILITEBACKGROUND);
    // Shrunk after the fill, so the highlight covers the whole cell while the right-aligned text
    // keeps 10 units from the edge.
    item->rclItem.xRight -= 10;
    // The balance is kept in two parts, and either may carry the sign: 0 and -50 is negative
    // although its first part is not.
    bool negative = entry->currBalance < 0 || entry->currBalanceC < 0;
    LONG colour = negative ? (selected ? CLR_YELLOW : CLR_RED) : (selected ? CLR_WHITE : CLR_BLACK);
    LONG length = 0;
    while (entry->Balance[length])
        ++length;
    if (WinDrawText(item->hps, length, entry->Balance, &item->rclItem, colour, CLR_BACKGROUND, DT_RIGHT | DT_VCENTER) ==
        0)
        AppBase::DisplayMessage("Could not draw Balance column");
    return MRFROMLONG(TRUE);
}
