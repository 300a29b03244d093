// How the window manager's calls consult the failure switches that tests set with
// pm::testing::fail_next (platform/testing/pm_testing.h). Not part of the window
// manager's own state.
#pragma once

#include "platform/testing/pm_testing.h"

namespace pm::wm {

// True once when a test has asked the next use of this call to fail; the request
// is forgotten then, so only that one use fails.
bool take_injected_failure(pm::testing::Failure which);
// Arms that switch for one of the window manager's own calls; fail_next
// (platform/init) gives a record allocation to the container instead.
void arm_injected_failure(pm::testing::Failure which);

} // namespace pm::wm
