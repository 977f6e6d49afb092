/*
 * Turns raw clock readings into engine seconds. getPhysicalTime reads the counter, or the
 * millisecond clock when there is no counter, has calibrate check the counter's rate once, and
 * holds the result so that it cannot fall. The mode changes measure stretches of that time and add
 * them to discardedTime, which getTime subtracts.
 */
#include "engine/base/TimeKeeper.h"

#include "engine/base/EngineCore.h"
#include "engine/base/Logger.h"

#include <algorithm>
#include <cmath>

namespace {

// The finest and coarsest timed waits the platform offers, in milliseconds.
constexpr int WAIT_PERIOD_MIN = 1;
constexpr int WAIT_PERIOD_MAX = 1000000;
// A counter more than 2 % off the millisecond clock is corrected.
constexpr double MAX_DRIFT = 0.02;
// Over five seconds a one-millisecond step of the reference clock is only 0.02 percent, far below
// the drift limit.
constexpr double CALIBRATION_AFTER = 5.0;

}  // namespace

TimeKeeper::TimeKeeper(const platform::ClockSource& clock) : clock(clock)
{
    constexpr auto function = u"TimeKeeper::TimeKeeper";
    oxaLog(function, u"Starting...");
    oxaLog(function, u"Multimedia timer granularity: wPeriodMin=%d", WAIT_PERIOD_MIN);
    oxaLog(function, u"Multimedia timer granularity: wPeriodMax=%d", WAIT_PERIOD_MAX);
    timerGranularity = std::min(std::max(1, WAIT_PERIOD_MIN), WAIT_PERIOD_MAX);
    oxaLog(function, u"Using a timer granularity of %d ms.", timerGranularity);

    counterFrequency = clock.counterFrequency();
    if (counterFrequency == 0) {
        oxaLog(function, u"QueryPerformanceFrequency failed (no high-performance counter available).");
    } else {
        oxaLog(function, u"Created high performance counter, %I64d Hz.", counterFrequency);
        bHighResCounter = true;
        timerPeriod = 1.0 / double(counterFrequency);
        counterBase = clock.counter();
    }
    // Taken right after counterBase so that both clocks measure from nearly the same moment;
    // calibrate compares the two elapsed times. Both origins must be set before the first
    // getTime() below.
    absoluteTimeOriginMilliseconds = clock.milliseconds();

    clock.sleep(1);
    // The requested millisecond is added in advance, so b - a is only the oversleep: waking after
    // 1.3 ms logs about 0.3 ms.
    const double a = getTime() + 0.001;
    clock.sleep(1);
    const double b = getTime();
    oxaLog(function, u"sleep() accuracy: %.3lf ms.", (b - a) * 1000);
    oxaLog(function, u"absoluteTimeOrigin: %.6lf.", absoluteTimeOriginMilliseconds / 1000.0);
    oxaLog(function, u"Started.");
}

double TimeKeeper::millisecondClockSeconds() const
{
    // Unsigned arithmetic keeps the difference right across the clock's wrap.
    return uint32_t(clock.milliseconds() - absoluteTimeOriginMilliseconds) / 1000.0;
}

double TimeKeeper::getPhysicalTime()
{
    double t;
    if (!bHighResCounter) {
        t = millisecondClockSeconds();
    } else {
        const int64_t counter = clock.counter();
        t = double(counter - counterBase) * timerPeriod;
        // The call that calibrates still returns the t computed beforehand, which the correction
        // leaves unchanged for this counter value.
        if (t > CALIBRATION_AFTER && !bCalibrated)
            calibrate(counter, t);
    }
    t = std::max(t, lastPhysicalTime);
    lastPhysicalTime = t;
    return t;
}

// Makes the counter run at the millisecond clock's rate from now on while
// keeping the clock's present value, so that the correction makes no jump.
void TimeKeeper::calibrate(int64_t counter, double t)
{
    constexpr auto function = u"TimeKeeper::getPhysicalTime";
    oxaLog(function, u"Calibrating timerPeriod...");
    const double a = millisecondClockSeconds();
    oxaLog(function, u"getAbsoluteTime() delta: %.9lf", a);
    oxaLog(function, u"QueryPerformanceCounter() delta: %.9lf", t);
    // Positive when the counter runs fast; a zero reference reading counts as no drift and avoids
    // the division.
    const double drift = a > 0 ? (t - a) / a : 0;
    oxaLog(function, u"QueryPerformanceCounter() drift: %.9lf%%", drift * 100);
    if (std::fabs(drift) > MAX_DRIFT) {
        oxaLog(function, u"WARNING: Skew is too great. Calibrating...");
        // With t = 5.5 and a = 5.0 the drift is 0.1, so the base moves back by 0.55 s of ticks and
        // the period shrinks by 5.0 / 5.5. The reading stays (5.5 + 0.55) * 0.909, about 5.5,
        // while later ticks count at the corrected rate.
        const int64_t d = int64_t(double(counterFrequency) * t * drift);
        oxaLog(function, u"HPCdrift: %I64d", d);
        const double scale = a / t;
        oxaLog(function, u"Period scaling factor: %.6lf", scale);
        timerPeriod *= scale;
        counterBase -= d;
        oxaLog(function, u"QueryPerformanceCounter() delta (after adjustment): %.9lf",
               double(counter - counterBase) * timerPeriod);
    }
    // Set even when the drift was small enough to leave alone, so the check runs once.
    bCalibrated = true;
}

void TimeKeeper::onOXAmodeChange(int oldMode, int newMode)
{
    // Without an engine core the clock counts as not ticking while paused.
    onModeStep(oldMode, newMode, OXA_CORE && OXA_CORE->bTickWhilePaused);
}

void TimeKeeper::onModeStep(int oldMode, int newMode, bool bTickWhilePaused)
{
    // Only the step across the border of the ticking modes matters: 3 to 2 and back, or 2 to 1 and
    // back when a paused engine ticks. Other pairs of modes change nothing.
    const int lowestTicking = bTickWhilePaused ? 2 : 3;
    if (oldMode == lowestTicking && newMode == lowestTicking - 1)
        startDiscarding();
    else if (oldMode == lowestTicking - 1 && newMode == lowestTicking)
        stopDiscarding();
}

void TimeKeeper::startDiscarding()
{
    discardStart = getPhysicalTime();
    oxaLog(u"TimeKeeper::onOXAmodeChange", u"Starting to discard time at %.3lf.", discardStart);
}

void TimeKeeper::stopDiscarding()
{
    // The stretch is added on leaving, not while it lasts: discarding from 10 s to 14 s adds 4,
    // and getTime() then continues from where it stood at 10 s. Repeated pauses add up.
    discardedTime += getPhysicalTime() - discardStart;
    oxaLog(u"TimeKeeper::onOXAmodeChange", u"Discarded time is now %.3lf.", discardedTime);
}
