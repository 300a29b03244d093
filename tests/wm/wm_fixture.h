// A headless connection for window-manager tests, and a window class whose
// procedure a test can script.
#pragma once

#include "platform/testing/pm_testing.h"
#include "tests/harness/message_spy.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace wmtest {

// What a test window does with a message; return true when handled, with the
// result in *result.
using Handler = std::function<bool(HWND, ULONG, MPARAM, MPARAM, MRESULT* result)>;

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of the test class, whose messages go to handler() first.
    HWND create_window(
        HWND parent, ULONG style = WS_VISIBLE, LONG cx = 100, LONG cy = 50, ULONG id = 1, HWND owner = 0);
    // Runs the loop until nothing is queued and nothing is invalid; true when it
    // met WM_QUIT (which it takes).
    bool drain();

    HAB hab = 0;
    HMQ hmq = 0;

public:
    static Handler handler;
};

extern const char* test_class;

} // namespace wmtest
