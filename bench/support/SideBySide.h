#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

// Times the engine's code and its baseline alternately in one benchmark loop,
// on this thread's processor clock, so that both see the same machine load,
// and reports each per item and their ratio.
class SideBySide {
public:
    template <class Work>
    void engine(Work work)
    {
        engineSeconds += timed(work);
    }

    template <class Work>
    void baseline(Work work)
    {
        baselineSeconds += timed(work);
    }

    // The engine's and the baseline's nanoseconds per item, and the baseline's
    // time over the engine's (1 is as fast as the baseline, 0.5 half as fast).
    void report(benchmark::State& state, const std::string& engineName, const std::string& baselineName,
                double itemsPerIteration) const
    {
        const double items = double(state.iterations()) * itemsPerIteration;
        state.counters[engineName + "_ns"] = engineSeconds * 1e9 / items;
        state.counters[baselineName + "_ns"] = baselineSeconds * 1e9 / items;
        state.counters[baselineName + "_over_" + engineName] = baselineSeconds / engineSeconds;
    }

private:
    template <class Work>
    static double timed(Work& work)
    {
        const double start = now();
        work();
        return now() - start;
    }

    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }

    double engineSeconds = 0;
    double baselineSeconds = 0;
};
