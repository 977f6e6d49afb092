#pragma once

#include "platform/Clock.h"

#include <cstdint>

// A clock that stands still until a test moves it. Sleeps and waits move it by
// their length. The counter can run at a rate of its own, to play a counter
// that is off against the millisecond clock.
class FakeClock : public platform::ClockSource {
public:
    explicit FakeClock(int64_t frequency = 1000000) : frequency(frequency) {}

    void advance(double seconds) const;
    void setCounterRate(double rate) { counterRate = rate; }

    int64_t counter() const override { return int64_t(counterSeconds * double(frequency)); }
    int64_t counterFrequency() const override { return frequency; }
    uint32_t milliseconds() const override { return uint32_t(int64_t(realSeconds * 1000.0)); }
    void sleep(int milliseconds) const override { advance(milliseconds / 1000.0); }
    platform::WakeEvent::Result waitFor(platform::WakeEvent&, int milliseconds) const override
    {
        advance(milliseconds / 1000.0);
        return platform::WakeEvent::Result::TimedOut;
    }

private:
    int64_t frequency;
    double counterRate = 1.0;
    mutable double realSeconds = 100.0;
    mutable double counterSeconds = 100.0;
};
