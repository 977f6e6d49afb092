#pragma once

#include "platform/Clock.h"

class TimeKeeper;

// The frame limiter: at the end of each ticked frame it blocks until the frame
// period is over. The moments at which its waits end are the frame boundaries
// from which every screen takes its frame time.
class OxaTimer {
public:
    explicit OxaTimer(TimeKeeper& clock);

    // The next frame's time is measured from now.
    void setPeriod(double seconds);
    void wait();

    double getPeriod() const { return period; }
    double getOvershoot() const { return overshoot; }
    double getLastWaitEnd() const { return lastWaitEnd; }
    double getPreviousWaitEnd() const { return previousWaitEnd; }

private:
    TimeKeeper& clock;
    double overshoot = 0;
    double lastWaitEnd = 0;
    double previousWaitEnd = 0;
    double period = 0;
    platform::WakeEvent wakeEvent;
};
