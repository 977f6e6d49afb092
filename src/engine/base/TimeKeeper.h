#pragma once

#include "platform/Clock.h"

#include <cstdint>

// The engine clock: seconds since its creation, read from the high-resolution
// counter, corrected once against the millisecond clock when the counter runs
// at a wrong rate, never running backwards, and with the time spent below the
// ticking modes cut out so that the game does not jump after a pause.
class TimeKeeper {
public:
    explicit TimeKeeper(const platform::ClockSource& clock = platform::systemClock());

    // Seconds since construction, never smaller than the previous result.
    double getPhysicalTime();
    // Physical time without the discarded time: "now" everywhere in the engine.
    double getTime() { return getPhysicalTime() - discardedTime; }

    void onOXAmodeChange(int oldMode, int newMode);
    // Starts or stops discarding for one mode step. The ticking modes are 3
    // alone, or 2 and 3 when a paused engine keeps ticking.
    void onModeStep(int oldMode, int newMode, bool bTickWhilePaused);

    double getDiscardedTime() const { return discardedTime; }
    const platform::ClockSource& getClockSource() const { return clock; }

private:
    void calibrate(int64_t counter, double counterSeconds);
    void startDiscarding();
    void stopDiscarding();
    double millisecondClockSeconds() const;

    const platform::ClockSource& clock;
    int64_t counterBase = 0;
    int64_t counterFrequency = 0;
    double timerPeriod = 0;
    bool bHighResCounter = false;
    int timerGranularity = 1;
    double discardStart = 0;
    double discardedTime = 0;
    double lastPhysicalTime = 0;
    uint32_t absoluteTimeOriginMilliseconds = 0;
    bool bCalibrated = false;
};
