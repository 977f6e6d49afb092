/*
 * Implements the wake event and the system clock behind the engine's time interface. One thread
 * calls set() while another waits; the flag, guarded by the mutex, carries the signal between
 * them.
 */
#include "platform/Clock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace platform {

void WakeEvent::set()
{
    {
        std::lock_guard lock(mutex);
        // Setting the flag under the lock keeps a waiter from missing it between its check and its
        // sleep.
        bSignalled = true;
    }
    condition.notify_one();
}

WakeEvent::Result WakeEvent::waitFor(int milliseconds)
{
    std::unique_lock lock(mutex);
    const bool bWoken = condition.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                           [this] { return bSignalled; });
    // Still under the lock, so one signal ends one wait. Several sets before a wait count as one.
    bSignalled = false;
    return bWoken ? Result::Signalled : Result::TimedOut;
}

namespace {

int64_t nanoseconds(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

class SystemClock final : public ClockSource {
public:
    int64_t counter() const override { return nanoseconds(CLOCK_MONOTONIC_RAW); }
    int64_t counterFrequency() const override { return 1000000000; }
    uint32_t milliseconds() const override
    {
        return uint32_t(nanoseconds(CLOCK_MONOTONIC) / 1000000);
    }
    void sleep(int ms) const override
    {
        // 1500 ms becomes 1 s and 500000000 ns; the nanosecond part must stay below one second.
        timespec ts{ms / 1000, (ms % 1000) * 1000000L};
        // A signal leaves the rest of the time in ts; any other error would
        // only repeat itself.
        while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {
        }
    }
    WakeEvent::Result waitFor(WakeEvent& event, int ms) const override { return event.waitFor(ms); }
};

}  // namespace

const ClockSource& systemClock()
{
    static const SystemClock clock;
    return clock;
}

}  // namespace platform
