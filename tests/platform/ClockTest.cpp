#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(WakeEvent, ASetWakesTheNextWaitOnce)
{
    platform::WakeEvent event;
    event.set();
    EXPECT_EQ(event.waitFor(1000), platform::WakeEvent::Result::Signalled);
    EXPECT_EQ(event.waitFor(1), platform::WakeEvent::Result::TimedOut);

    std::thread setter([&] { event.set(); });
    EXPECT_EQ(event.waitFor(10000), platform::WakeEvent::Result::Signalled);
    setter.join();
}

TEST(SystemClock, RunsForwardOnBothSources)
{
    const platform::ClockSource& clock = platform::systemClock();
    const int64_t counter = clock.counter();
    const uint32_t milliseconds = clock.milliseconds();
    clock.sleep(5);
    EXPECT_GE(clock.counter() - counter, clock.counterFrequency() * 5 / 1000);
    EXPECT_GE(clock.milliseconds() - milliseconds, 4u);
}

}  // namespace
