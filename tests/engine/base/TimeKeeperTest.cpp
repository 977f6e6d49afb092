/*
 * Drives the game clock and the frame timer from a fake clock, so that seconds pass at once and
 * results can be compared closely. TimeKeeper turns the clock's readings into physical time and a
 * game time that leaves out discarded periods; OxaTimer waits on top of it. Tests advance the fake
 * clock for work done in a frame, then look at the readings or at the ends of the last two waits.
 */
#include "engine/base/TimeKeeper.h"

#include "engine/base/OxaTimer.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

constexpr double TICK = 1e-6;

// Waits are whole milliseconds, cut down: a frame may end up to one
// millisecond before its period is over, never after.
void expectFrameTime(const OxaTimer& timer, double period)
{
    const double frame = timer.getLastWaitEnd() - timer.getPreviousWaitEnd();
    EXPECT_GT(frame, period - 0.001 - TICK);
    EXPECT_LE(frame, period + TICK);
}

TEST(TimeKeeper, CorrectsACounterRunningFastWithoutAJump)
{
    FakeClock clock;
    clock.setCounterRate(1.05);
    TimeKeeper time(clock);
    // Dividing the reading by 1.05 turns counter time back into real time, so the advance ends at
    // 6.0 real seconds, where the counter shows 6.3.
    clock.advance(6.0 - time.getPhysicalTime() / 1.05);
    const double beforeCorrection = 6.0 * 1.05;
    // The reading that calibrates returns the uncorrected value ...
    EXPECT_NEAR(time.getPhysicalTime(), beforeCorrection, 1e-3);
    // ... and from then on the clock keeps that value and runs at the
    // millisecond clock's rate.
    EXPECT_NEAR(time.getPhysicalTime(), beforeCorrection, 1e-3);
    clock.advance(1.0);
    EXPECT_NEAR(time.getPhysicalTime(), beforeCorrection + 1.0, 1e-3);
}

TEST(TimeKeeper, LeavesACounterWithinTwoPercentAlone)
{
    FakeClock clock;
    clock.setCounterRate(1.015);
    TimeKeeper time(clock);
    clock.advance(6.0);
    // Read after six seconds, as in the test above, so a correction would have had its chance
    // before the rate is measured.
    const double first = time.getPhysicalTime();
    clock.advance(1.0);
    EXPECT_NEAR(time.getPhysicalTime() - first, 1.015, TICK);
}

TEST(TimeKeeper, RunsOnTheMillisecondClockWithoutACounter)
{
    FakeClock clock(0);
    TimeKeeper time(clock);
    const double start = time.getPhysicalTime();
    clock.advance(10.0);
    EXPECT_NEAR(time.getPhysicalTime() - start, 10.0, 1e-3);
}

TEST(TimeKeeper, NeverRunsBackwards)
{
    FakeClock clock(0);
    TimeKeeper time(clock);
    clock.advance(2.0);
    const double later = time.getPhysicalTime();
    // The clock steps back a second, and the reading holds its last value exactly.
    clock.advance(-1.0);
    EXPECT_EQ(time.getPhysicalTime(), later);
}

TEST(TimeKeeper, DiscardsTheTimeBelowTheTickingModes)
{
    struct Case {
        bool bTickWhilePaused;
        std::vector<std::pair<int, int>> steps;  // each step is followed by 10 s
        double discarded;
    };
    // With bTickWhilePaused false, time after stepping down from 3 to 2 is discarded until the
    // step back to 3: three stretches of 10 s give 30. With it true, just the stretch in mode 1
    // counts, giving 10. The last case never steps down from 3, so nothing is discarded.
    const Case cases[] = {
        {false, {{3, 2}, {2, 3}}, 10.0},
        {false, {{3, 2}, {2, 1}, {1, 2}, {2, 3}}, 30.0},
        {true, {{3, 2}, {2, 3}}, 0.0},
        {true, {{3, 2}, {2, 1}, {1, 2}, {2, 3}}, 10.0},
        {false, {{2, 1}, {1, 2}}, 0.0},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        TimeKeeper time(clock);
        for (const auto& [from, to] : c.steps) {
            // The step comes before the advance, so the 10 s belong to the mode just entered.
            time.onModeStep(from, to, c.bTickWhilePaused);
            clock.advance(10.0);
        }
        EXPECT_NEAR(time.getDiscardedTime(), c.discarded, TICK);
        EXPECT_NEAR(time.getPhysicalTime() - time.getTime(), c.discarded, TICK);
    }
}

TEST(OxaTimer, WaitsOutThePeriod)
{
    FakeClock clock;
    TimeKeeper time(clock);
    OxaTimer timer(time);
    timer.setPeriod(0.02);
    // Uses up 5 ms of the 20, leaving about 15 ms to wait.
    clock.advance(0.005);
    timer.wait();
    expectFrameTime(timer, 0.02);
    EXPECT_LE(timer.getOvershoot(), TICK);
    timer.wait();
    expectFrameTime(timer, 0.02);
}

TEST(OxaTimer, AnOverrunFrameDoesNotWaitOrCatchUp)
{
    FakeClock clock;
    TimeKeeper time(clock);
    OxaTimer timer(time);
    timer.setPeriod(0.001);
    clock.advance(0.005);
    const double before = time.getTime();
    timer.wait();
    // The frame took 5 ms against a period of 1 ms, so it is 4 ms late and the wait returns at
    // once.
    EXPECT_NEAR(timer.getOvershoot(), 0.004, TICK);
    EXPECT_NEAR(timer.getLastWaitEnd(), before, TICK);
    EXPECT_NEAR(timer.getLastWaitEnd() - timer.getPreviousWaitEnd(), 0.005, TICK);
}

TEST(OxaTimer, ANewPeriodCountsFromItsSetting)
{
    FakeClock clock;
    TimeKeeper time(clock);
    OxaTimer timer(time);
    timer.setPeriod(0.5);
    clock.advance(0.45);
    // Set at 0.45 s, the new period ends near 0.55 s. The measured frame is 0.1 s long, so setting
    // a period also restarts the frame.
    timer.setPeriod(0.1);
    timer.wait();
    expectFrameTime(timer, 0.1);
}

TEST(OxaTimer, NoSingleWaitLastsLongerThanASecond)
{
    FakeClock clock;
    TimeKeeper time(clock);
    OxaTimer timer(time);
    timer.setPeriod(5.0);
    timer.wait();
    // A period of 5 s is cut to a wait of one second.
    expectFrameTime(timer, 1.0);
    // Far beyond what a millisecond count can hold.
    timer.setPeriod(1e10);
    timer.wait();
    expectFrameTime(timer, 1.0);
}

}  // namespace
