#include "engine/net/PlayoutCushion.h"

#include <algorithm>

void PlayoutCushion::noteArrival(double now, double held)
{
    const double value = held - offset;
    while (!lowest.empty() && lowest.back().held >= value)
        lowest.pop_back();
    lowest.push_back({now, value});
    recent[size_t(arrivals % USUAL_ARRIVALS)] = value;
    ++arrivals;
}

void PlayoutCushion::noteStill(double step)
{
    offset += step;
}

void PlayoutCushion::notePlayedExtra(double step)
{
    offset -= step;
}

double PlayoutCushion::spare(double now)
{
    while (lowest.size() > 1 && lowest.front().time < now - window)
        lowest.pop_front();
    return lowest.empty() ? 0 : lowest.front().held + offset;
}

double PlayoutCushion::usual() const
{
    const int count = std::min(arrivals, USUAL_ARRIVALS);
    if (count == 0)
        return 0;
    std::array<double, USUAL_ARRIVALS> values = recent;
    const auto middle = values.begin() + count / 2;
    std::nth_element(values.begin(), middle, values.begin() + count);
    return *middle + offset;
}

bool PlayoutCushion::catchesUp(double now, double step)
{
    if (step <= 0)
        return false;
    const double above = usual() - step - floor;
    return above >= mostAboveFloor || (spare(now) >= step && (floor == 0 || above >= step));
}

bool PlayoutCushion::holdsBack(double step)
{
    ++framesSinceHeld;
    if (usual() >= floor - step || framesSinceHeld < BUILD_SPACING)
        return false;
    framesSinceHeld = 0;
    return true;
}
