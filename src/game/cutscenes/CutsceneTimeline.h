#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

// A scene's script as data: a table of actions at marks of the scene clock.
// Each action runs exactly once, on the frame whose step crosses its mark
// (t >= mark and t - dt < mark), in table order, so a long frame runs every
// mark it crosses.
template <class Scene>
struct TimedAction {
    double mark;
    void (*action)(Scene&);
};

template <class Scene>
void runTimeline(Scene& scene, std::span<const TimedAction<Scene>> table, double t, double dt)
{
    for (const TimedAction<Scene>& entry : table) {
        if (t >= entry.mark && t - dt < entry.mark)
            entry.action(scene);
    }
}

template <class Scene, std::size_t N>
void runTimeline(Scene& scene, const std::array<TimedAction<Scene>, N>& table, double t, double dt)
{
    runTimeline(scene, std::span<const TimedAction<Scene>>(table), t, dt);
}

// A motion between two marks: its progress from 0 to 1 while the clock lies
// between them, else nothing. Motions keep no state of their own.
inline std::optional<float> progressBetween(double t, double from, double to)
{
    if (t < from || t > to)
        return std::nullopt;
    return float((t - from) / (to - from));
}
