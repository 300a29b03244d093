// Helpers the register's own files share.
#pragma once

#include "register/cnritem.h"

// Re-runs the balance of every entry after `entry` from total (cents), counting
// each one, and leaves the last balance in the accumulator.
void RunBalancesAfter(PCNRITEM entry, LONGLONG total);
