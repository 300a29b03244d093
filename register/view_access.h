// The register view's operations that the register core uses, as messages to
// hwndCnr. Kept in one place so every walk reads the same.
#pragma once

#include "register/globals.h"

#include <pm/pm.h>

inline PCNRITEM FirstEntry()
{
    return static_cast<PCNRITEM>(
        PVOIDFROMMR(WinSendMsg(hwndCnr, CM_QUERYRECORD, MPVOID, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER))));
}

inline PCNRITEM LastEntry()
{
    return static_cast<PCNRITEM>(
        PVOIDFROMMR(WinSendMsg(hwndCnr, CM_QUERYRECORD, MPVOID, MPFROM2SHORT(CMA_LAST, CMA_ITEMORDER))));
}

inline PCNRITEM NextEntry(PCNRITEM entry)
{
    return static_cast<PCNRITEM>(
        PVOIDFROMMR(WinSendMsg(hwndCnr, CM_QUERYRECORD, MPFROMP(entry), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))));
}

inline PCNRITEM PrevEntry(PCNRITEM entry)
{
    return static_cast<PCNRITEM>(
        PVOIDFROMMR(WinSendMsg(hwndCnr, CM_QUERYRECORD, MPFROMP(entry), MPFROM2SHORT(CMA_PREV, CMA_ITEMORDER))));
}

inline PCNRITEM SelectedEntry()
{
    return static_cast<PCNRITEM>(
        PVOIDFROMMR(WinSendMsg(hwndCnr, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_SELECTED))));
}
