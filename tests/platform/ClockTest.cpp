/*
 * Tests the wake event and the system clock in real time, with threads and signals from outside
 * the sleeping thread. The bounds are lower limits wherever a sleep is measured, because a busy
 * machine may always sleep longer.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

TEST(WakeEvent, ASetWakesTheNextWaitOnce)
{
    platform::WakeEvent event;
    event.set();
    EXPECT_EQ(event.waitFor(1000), platform::WakeEvent::Result::Signalled);
    // The first wait used up the set, so this one runs into its timeout.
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

// Has to be a real handler: SIGUSR1's default action ends the process, and an ignored signal would
// not interrupt the sleep.
void ignoreSignal(int) {}

// A signal cuts the sleep short, and the rest is slept; an error that no retry
// can mend (a negative time) ends it at once.
TEST(SystemClock, SleepsOnThroughSignalsButNotThroughErrors)
{
    const platform::ClockSource& clock = platform::systemClock();
    struct sigaction action = {};
    action.sa_handler = ignoreSignal;
    struct sigaction previous = {};
    sigaction(SIGUSR1, &action, &previous);
    const pthread_t sleeper = pthread_self();
    // The signal comes 20 ms into a sleep of 100 ms, so a sleep that was not resumed would miss
    // the tenth of a second demanded below.
    std::thread interrupter([sleeper] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pthread_kill(sleeper, SIGUSR1);
    });
    const int64_t start = clock.counter();
    clock.sleep(100);
    const int64_t slept = clock.counter() - start;
    interrupter.join();
    // Put back only after the join, so a late signal cannot meet the default action.
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_GE(slept, clock.counterFrequency() / 10);

    // Not waited for when it hangs: the test fails instead of stopping.
    auto* bReturned = new std::atomic<bool>(false);
    std::thread([&clock, bReturned] {
        clock.sleep(-5);
        bReturned->store(true);
    }).detach();
    for (int attempt = 0; attempt < 500 && !bReturned->load(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // On a hang this returns before the delete, so the detached thread's flag stays valid.
    ASSERT_TRUE(bReturned->load());
    delete bReturned;
}

}  // namespace
