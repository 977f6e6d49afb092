#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

// A scene's script as data: a table of actions at marks of the scene clock.
// Each action runs exactly once, on the frame whose step crosses its mark
// (before < mark <= now), in table order, so a long frame runs every mark it
// crosses. A summed clock is no exact sum of its steps, so "before" is the
// clock of the frame before, never now less the step: otherwise a mark at a
// frame's edge could run on both frames or on neither.
template <class Scene>
struct TimedAction {
    double mark;
    void (*action)(Scene&);
};

template <class Scene>
void runTimeline(Scene& scene, std::span<const TimedAction<Scene>> table, double before, double now)
{
    for (const TimedAction<Scene>& entry : table) {
        if (before < entry.mark && entry.mark <= now)
            entry.action(scene);
    }
}

template <class Scene, std::size_t N>
void runTimeline(Scene& scene, const std::array<TimedAction<Scene>, N>& table, double before, double now)
{
    runTimeline(scene, std::span<const TimedAction<Scene>>(table), before, now);
}

// A motion between two marks: its progress from 0 to 1 while the clock lies
// between them, else nothing. Motions keep no state of their own.
inline std::optional<float> progressBetween(double t, double from, double to)
{
    if (t < from || t > to)
        return std::nullopt;
    return float((t - from) / (to - from));
}
