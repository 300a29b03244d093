// How the file calls consult the test hooks of platform/testing/dos_faults.h.
#pragma once

#include "platform/testing/dos_faults.h"

#include <atomic>

namespace pm::dos {

using pm::testing::DosCall;

// What a test wants of one call: an error, or a short transfer.
struct Fault {
    APIRET error = 0;
    bool shorten = false;
    ULONG bytes = 0; // with shorten: how many bytes the call moves at most
};

extern std::atomic<bool> faults_armed;
Fault take_fault(DosCall call);

// Costs one load when no test hook is armed.
inline Fault injected(DosCall call)
{
    if (!faults_armed.load(std::memory_order_relaxed))
        return {};
    return take_fault(call);
}

// The error a test wants this call to return, or NO_ERROR.
inline APIRET injected_fault(DosCall call)
{
    return injected(call).error;
}

} // namespace pm::dos
