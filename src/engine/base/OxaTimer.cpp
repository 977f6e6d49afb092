#include "engine/base/OxaTimer.h"

#include "engine/base/Logger.h"
#include "engine/base/TimeKeeper.h"

#include <algorithm>

namespace {

// The longest single wait; a longer period ends after this and is logged.
constexpr int MAX_WAIT_MILLISECONDS = 1000;

}  // namespace

OxaTimer::OxaTimer(TimeKeeper& clock) : clock(clock)
{
}

void OxaTimer::setPeriod(double seconds)
{
    lastWaitEnd = previousWaitEnd = clock.getTime();
    period = seconds;
}

void OxaTimer::wait()
{
    const double target = period + lastWaitEnd;
    const double remaining = target - clock.getTime();
    if (remaining > 0) {
        // Capped before the conversion: any period may be asked for.
        const int milliseconds = int(std::min(remaining * 1000, double(MAX_WAIT_MILLISECONDS + 1)));
        clock.getClockSource().waitFor(wakeEvent, std::min(milliseconds, MAX_WAIT_MILLISECONDS));
        if (milliseconds > MAX_WAIT_MILLISECONDS)
            oxaLog(u"OxaTimer::wait", u"Warning: WaitForSingleObject timed out!");
    }
    // A frame that overran does not try to catch up: the next period counts
    // from the end of this one.
    const double now = clock.getTime();
    overshoot = now - target;
    previousWaitEnd = lastWaitEnd;
    lastWaitEnd = now;
}
