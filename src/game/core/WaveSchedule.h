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

// Plays a registered wave class at the index in place of the campaign's
// slot, so that the waves no slot plays can be started as a slot's wave is
// (the headless games of the tests start them so); null gives the slot back.
void playInstead(int32_t waveIndex, const char16_t* waveClass);

// A new, unregistered wave of the slot's class; a stand-in that plays the
// slot when its class is not in the program yet.
Wave* newWave(const Slot& slot);

// The slots whose class is not in the program yet, in index order.
std::vector<int32_t> listStandInSlots();

}  // namespace WaveSchedule
