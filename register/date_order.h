// The date order of the register: by year, month, day as stored, then by
// creation number.
#pragma once

#include <pm/pm.h>

// Puts the entries into date order (the register view sorts with pfnSort).
void Sort();

// The comparison the register view calls while it sorts: -1 when p1 goes before
// p2, 1 when after, 0 only for an entry compared with itself. pStorage is unused.
SHORT pfnSort(PMINIRECORDCORE p1, PMINIRECORDCORE p2, PVOID pStorage);
