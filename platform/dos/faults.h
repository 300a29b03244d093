// How the file calls consult the test hooks of platform/testing/dos_faults.h.
#pragma once

#include "platform/testing/dos_faults.h"

#include <atomic>

namespace pm::dos {

using pm::testing::DosCall;

extern std::atomic<bool> faults_armed;
APIRET take_fault(DosCall call);

// The error a test wants this call to return, or NO_ERROR. Costs one load when no
// test hook is armed.
inline APIRET injected_fault(DosCall call) {
    if (!faults_armed.load(std::memory_order_relaxed))
        return 0;
    return take_fault(call);
}

} // namespace pm::dos
