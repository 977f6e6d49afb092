#pragma once

#include <cstdint>
#include <string>

class Wave;

// The campaign's 120 waves: the wave class and layout variant of every
// wave index (star system × 10 + wave in the system).
namespace WaveSchedule {

constexpr int32_t SLOTS = 120;

struct Slot {
    const char16_t* waveClass;
    int32_t variant;
};

// Null for an index outside the campaign.
const Slot* slotOf(int32_t waveIndex);

// A new, unregistered wave of the slot's class. The schedule is the
// program's own: a class the program lacks is a fatal error.
Wave* newWave(const Slot& slot);

// Whether the program has a wave class of that name.
bool hasWaveClass(const std::u16string& waveClass);

// Plays the class, variant 0, at the index and the count - 1 indices after it
// in place of the schedule's waves: how the headless tool and the tests start
// a wave the campaign never plays. An empty name restores the schedule.
// Every peer of the process sees it.
void tryOutAt(int32_t waveIndex, const std::u16string& waveClass, int32_t count = 1);

}  // namespace WaveSchedule
