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

void Sort()
{
    CNRINFO info{};
    WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof(CNRINFO)));
    if (info.cRecords <= 1)
        return;
    WinSendMsg(hwndCnr, CM_SORTRECORD, MPFROMP(reinterpret_cast<PVOID>(pfnSort)), MPVOID);
}
