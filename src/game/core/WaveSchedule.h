#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// A new, unregistered wave of the slot's class; a stand-in that plays the
// slot when its class is not in the program yet.
Wave* newWave(const Slot& slot);

// Makes the stand-in for a wave class not in the program yet. The waves set
// it, as the schedule names no wave.
using StandInMaker = Wave* (*)(const std::u16string& waveClass);
extern StandInMaker standInMaker;

// The slots whose class is not in the program yet, in index order.
std::vector<int32_t> listStandInSlots();

// Plays the class, variant 0, at the index in place of the schedule's wave:
// how the headless tool and the tests start a wave the campaign never plays.
// An empty name restores the schedule. Every peer of the process sees it.
void tryOutAt(int32_t waveIndex, const std::u16string& waveClass);

}  // namespace WaveSchedule
