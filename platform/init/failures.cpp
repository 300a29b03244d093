// pm::testing::fail_next: each failure is armed in the folder whose call
// consults it, the record allocation in the container's record store and the
// rest in the window manager.
#include "platform/testing/pm_testing.h"
#include "platform/wm/injected_failures.h"

void pm::testing::fail_next(Failure which)
{
    if (which == Failure::RecordAllocation)
        fail_record_allocation(1);
    else
        pm::wm::arm_injected_failure(which);
}
