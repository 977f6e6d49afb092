/*
 * Moves real time by the seconds given, and the counter by those seconds times counterRate.
 */
#include "support/FakeClock.h"

void FakeClock::advance(double seconds) const
{
    realSeconds += seconds;
    counterSeconds += seconds * counterRate;
}
