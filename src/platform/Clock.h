#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

// An auto-reset event: a set wakes one wait, or the next wait when nobody waits.
class WakeEvent {
public:
    enum class Result { Signalled, TimedOut };

    void set();
    Result waitFor(int milliseconds);

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool bSignalled = false;
};

// The time sources of the engine. The clock, the frame limiter and the log read
// time only through this interface, so that tests can run them on a fake clock.
class ClockSource {
public:
    virtual ~ClockSource() = default;

    // A high-resolution counter and its ticks per second (0: no counter).
    virtual int64_t counter() const = 0;
    virtual int64_t counterFrequency() const = 0;
    // A millisecond clock that wraps around after 2^32 ms.
    virtual uint32_t milliseconds() const = 0;
    virtual void sleep(int milliseconds) const = 0;
    virtual WakeEvent::Result waitFor(WakeEvent& event, int milliseconds) const = 0;
};

// The counter is the raw hardware clock and the millisecond clock the
// time-corrected one, so that a counter running at a wrong rate can be noticed.
const ClockSource& systemClock();

}  // namespace platform
