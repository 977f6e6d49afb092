#pragma once

// Counts frame time towards a repeating interval: adds dt to the timer and,
// once the interval is reached, starts the timer again from 0 and says so.
inline bool intervalElapsed(double& timer, double dt, double interval)
{
    timer += dt;
    if (timer < interval)
        return false;
    timer = 0;
    return true;
}
