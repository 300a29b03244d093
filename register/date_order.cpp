#include "register/date_order.h"

#include "register/globals.h"

SHORT pfnSort(PMINIRECORDCORE p1, PMINIRECORDCORE p2, PVOID)
{
    const auto* a = reinterpret_cast<const CNRITEM*>(p1);
    const auto* b = reinterpret_cast<const CNRITEM*>(p2);
    if (a->yr != b->yr)
        return a->yr < b->yr ? -1 : 1;
    if (a->mo != b->mo)
        return a->mo < b->mo ? -1 : 1;
    if (a->dy != b->dy)
        return a->dy < b->dy ? -1 : 1;
    if (a->index != b->index)
        return a->index < b->index ? -1 : 1;
    return 0;
}

namespace {

// pfnSort's order as one number: year, month, day and creation number, each
// compared as pfnSort compares it. Dates beyond 16-bit years or 8-bit months and
// days (only a strange file has them) do not fit, and the comparison sorts.
BOOL packed_date_key(const MINIRECORDCORE* record, unsigned long long* key)
{
    const auto* e = reinterpret_cast<const CNRITEM*>(record);
    if (e->yr > 0xffff || e->mo > 0xff || e->dy > 0xff)
        return FALSE;
    *key = static_cast<unsigned long long>(e->yr) << 48 | static_cast<unsigned long long>(e->mo) << 40 |
        static_cast<unsigned long long>(e->dy) << 32 |
        (static_cast<ULONG>(e->index) ^ 0x80000000u); // signed order as unsigned
    return TRUE;
}

} // namespace

void Sort()
{
    CNRINFO info{};
    WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof(CNRINFO)));
    if (info.cRecords <= 1)
        return;
    static const bool key_told = (CnrSetSortKey(pfnSort, packed_date_key), true);
    (void)key_told;
    WinSendMsg(hwndCnr, CM_SORTRECORD, MPFROMP(reinterpret_cast<PVOID>(pfnSort)), MPVOID);
}
