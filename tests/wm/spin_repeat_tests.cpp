// A held spin arrow's repeat on a clock the test moves on: when the ticks come,
// that they stop when let go or when a tick says so, and that a repeat started
// again begins with the pause again.
#include "platform/testing/pm_testing.h"
#include "platform/wm/spin_repeat.h"
#include "tests/support/manual_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using pm::wm::Milliseconds;
using pm::wm::SpinRepeat;

class SpinRepeatTest : public ::testing::Test {
protected:
    void SetUp() override { pm::testing::set_repeat_clock(&clock); }
    void TearDown() override
    {
        repeat.stop();
        pm::testing::set_repeat_clock(nullptr);
    }
    // The times (since the start) at which ticks came.
    void start(int stop_after = -1)
    {
        repeat.start([this, stop_after] {
            ticks.push_back(clock.now());
            return stop_after < 0 || int(ticks.size()) < stop_after;
        });
    }

    test_support::ManualClock clock;
    SpinRepeat repeat;
    std::vector<Milliseconds> ticks;
};

} // namespace

TEST_F(SpinRepeatTest, AFirstTickAfterThePauseThenOneEveryInterval)
{
    start();
    clock.advance(399ms);
    EXPECT_TRUE(ticks.empty()) << "nothing before the pause is over";
    clock.advance(1ms);
    clock.advance(160ms);
    EXPECT_EQ(ticks, (std::vector<Milliseconds>{400ms, 450ms, 500ms, 550ms}));
    EXPECT_TRUE(repeat.is_running());
}

TEST_F(SpinRepeatTest, LetGoNoTickComesAnyMore)
{
    start();
    clock.advance(500ms);
    ASSERT_EQ(ticks.size(), 3u) << "it ran while held";
    repeat.stop();
    EXPECT_FALSE(repeat.is_running());
    EXPECT_EQ(clock.pending(), 0u) << "its call is cancelled";
    clock.advance(2000ms);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(SpinRepeatTest, ATickThatSaysNoEndsTheRepeat)
{
    start(2);
    clock.advance(2000ms);
    EXPECT_EQ(ticks, (std::vector<Milliseconds>{400ms, 450ms}));
    EXPECT_FALSE(repeat.is_running());
}

TEST_F(SpinRepeatTest, StartedAgainItPausesFirstAgain)
{
    start();
    clock.advance(470ms);
    ASSERT_EQ(ticks.size(), 2u);
    ticks.clear();
    start();
    clock.advance(399ms);
    EXPECT_TRUE(ticks.empty());
    clock.advance(1ms);
    EXPECT_EQ(ticks, (std::vector<Milliseconds>{870ms}));
    EXPECT_EQ(clock.pending(), 1u) << "one repeat, not two";
}
