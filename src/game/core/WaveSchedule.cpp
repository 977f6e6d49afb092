/*
 * Turns a wave index of the campaign into a wave class name and a layout variant, and such a pair
 * into a wave object. A caller gets an entry from slotOf and hands it to newWave, which finds the
 * class by name in the runtime class registry and calls its factory. An override set through
 * tryOutAt stands in front of the table for a run of indices and is shared by the whole process.
 * Names are plain text until they are looked up, so a misspelt entry in the table shows only once
 * its wave is made.
 */
#include "game/core/WaveSchedule.h"

#include "engine/base/ErrorManager.h"
#include "engine/object/RuntimeClass.h"
#include "game/core/Wave.h"

#include <algorithm>

namespace WaveSchedule {

namespace {

// Wave 9 of every system is its boss, wave 8 its bonus wave (the third
// crossing layout in system 6).
constexpr Slot SLOTS_TABLE[SLOTS] = {
    // Star system 0
    {u"WaveClassicFlag", 0},
    {u"WaveCircus", 0},
    {u"WaveSector", 0},
    {u"WaveEggshellIntroduction", 0},
    {u"WaveOnslaught360", 0},
    {u"WaveGromletsNChicks", 0},
    {u"WaveSpiral", 0},
    {u"WaveGromletRings", 0},
    {u"WaveSafeboxIntroduction", 0},
    {u"WaveBossSuperChickA", 0},
    // Star system 1
    {u"WaveClassicWobble", 0},
    {u"WaveBarrierIntroduction", 0},
    {u"WaveSwimming", 0},
    {u"WaveSurroundMorph", 0},
    {u"WaveSweep1", 0},
    {u"WaveDescendingFencePairs", 0},
    {u"WaveClassic2x2A", 0},
    {u"WaveVendingMachine", 0},
    {u"WaveSafebox", 0},
    {u"WaveBossCrabA", 0},
    // Star system 2
    {u"WaveClassicCircular", 0},
    {u"WaveUFOIntroduction", 0},
    {u"WaveGyroscopeMalfunction", 0},
    {u"WaveRecursiveBall", 0},
    {u"WaveDescendingBarriers", 0},
    {u"WaveClassicComb", 0},
    {u"WaveEggshells", 0},
    {u"WaveEnemyCrossing", 0},
    {u"WaveSafebox", 0},
    {u"WaveBossMotherDuz4", 0},
    // Star system 3
    {u"WaveFeatherBelt", 0},
    {u"WaveFeatherBelt", 1},
    {u"WaveFeatherAmbush", 2},
    {u"WaveFeatherBelt", 3},
    {u"WaveFeatherBelt", 4},
    {u"WaveFeatherAmbush", 5},
    {u"WaveFeatherBelt", 6},
    {u"WaveFeatherBelt", 7},
    {u"WaveSafebox", 0},
    {u"WaveBossInfiniChick", 0},
    // Star system 4
    {u"WaveClassicSwoop", 0},
    {u"WaveBulletSpray", 0},
    {u"WaveFenceBarrier", 0},
    {u"WaveClassic2x2B", 0},
    {u"WaveShootAndScoot", 0},
    {u"WaveVendingRows", 0},
    {u"WaveRecursiveSquare", 0},
    {u"WaveSurroundFences", 0},
    {u"WaveSafebox", 0},
    {u"WaveBossCrabB", 0},
    // Star system 5
    {u"WaveClassicInterleaved", 0},
    {u"WaveRoulette", 0},
    {u"WaveSweep2", 0},
    {u"WaveFenceGrid", 0},
    {u"WaveFortification", 0},
    {u"WaveSurroundFootball", 0},
    {u"WaveBubbleBath", 0},
    {u"WaveCyclone", 0},
    {u"WaveSafebox", 0},
    {u"WaveBossEggCity", 0},
    // Star system 6
    {u"WaveVexlings", 0},
    {u"WaveVexlingFlyby", 0},
    {u"WaveVexlingCrossing", 0},
    {u"WaveVexlings", 1},
    {u"WaveVexlingFlyby", 1},
    {u"WaveVexlingCrossing", 1},
    {u"WaveVexlings", 2},
    {u"WaveVexlingFlyby", 2},
    {u"WaveVexlingCrossing", 2},
    {u"WaveBossVexling", 0},
    // Star system 7
    {u"WaveSupernova", 0},
    {u"WaveSupernova", 1},
    {u"WaveSupernova", 2},
    {u"WaveSupernova", 3},
    {u"WaveSupernova", 4},
    {u"WaveSupernova", 5},
    {u"WaveSupernova", 6},
    {u"WaveSupernova", 7},
    {u"WaveSupernovaSafebox", 0},
    {u"WaveBossAppleCore", 0},
    // Star system 8
    {u"WaveClassicAttack", 0},
    {u"WaveRecursiveBall", 1},
    {u"WaveClassic2x2C", 0},
    {u"WaveShootAndScoot", 1},
    {u"WaveSweep1", 1},
    {u"WaveFenceGrid", 1},
    {u"WaveRollingBall", 0},
    {u"WaveSurroundMorph", 1},
    {u"WaveSafebox", 0},
    {u"WaveBossCrabC", 0},
    // Star system 9
    {u"WaveDroidHorizontal", 0},
    {u"WaveDroidSurround", 0},
    {u"WaveDroidAttack", 1},
    {u"WaveDroidSPath", 0},
    {u"WaveDroidRows", 0},
    {u"WaveDroidHorizontal", 1},
    {u"WaveDroidSurround", 1},
    {u"WaveDroidSPath", 1},
    {u"WaveSafebox", 0},
    {u"WaveBossChef", 0},
    // Star system 10
    {u"WaveClassicWobble", 1},
    {u"WaveDescendingBarriers", 1},
    {u"WaveOverlappingSquares", 0},
    {u"WaveCyclone", 1},
    {u"WaveDescendingFencePairs", 1},
    {u"WaveGromletsNChicks2", 0},
    {u"WaveVendingRows", 1},
    {u"WaveRecursiveSquare", 1},
    {u"WaveSafebox", 1},
    {u"WaveBossMultiplicity", 0},
    // Star system 11
    {u"WaveClassicInterleaved", 1},
    {u"WaveSurroundFootball", 1},
    {u"WaveRoulette", 1},
    {u"WaveGromletRings", 1},
    {u"WaveFortification", 1},
    {u"WaveVendingMachine", 1},
    {u"WaveSweep2", 1},
    {u"WaveThreeRingCircus", 0},
    {u"WaveSafebox", 2},
    {u"WaveBossEggCannon", 0},
};

// An empty waveClass means that no override is in force, whatever the other fields hold.
struct TryOut {
    int32_t waveIndex = -1;
    int32_t count = 0;
    std::u16string waveClass;
    // Its name pointer refers to the text owned by waveClass above, so the two must change
    // together.
    Slot slot{};
};
TryOut tryOut;

// Gives null unless the name is registered, the class has a factory and it derives from Wave. The
// last test is what makes the cast in newWave valid.
const RuntimeClass* waveClassOf(const Slot& slot)
{
    const RuntimeClass* record = RuntimeClassManager::getInstance()->findById(RuntimeClass::idOfName(slot.waveClass));
    return record && record->factory && record->isKindOf(Wave::classRecord) ? record : nullptr;
}

}  // namespace

// The result points to static storage and must not be freed. Under an override each covered index
// yields the same Slot object, whose contents change with the next tryOutAt.
const Slot* slotOf(int32_t waveIndex)
{
    // Tested before the override, so a try-out cannot lengthen the campaign: one at 118 with a
    // count of 5 affects 118 and 119 alone.
    if (waveIndex < 0 || waveIndex >= SLOTS)
        return nullptr;
    // The range is half open: index 30 with a count of 3 covers 30, 31 and 32.
    if (!tryOut.waveClass.empty() && waveIndex >= tryOut.waveIndex && waveIndex < tryOut.waveIndex + tryOut.count)
        return &tryOut.slot;
    // Index 35 is wave 5 of system 3, which is WaveFeatherAmbush in variant 5.
    return &SLOTS_TABLE[waveIndex];
}

// The factory takes no arguments, so the slot's variant is not applied here; the caller has to
// pass it on.
Wave* newWave(const Slot& slot)
{
    const RuntimeClass* record = waveClassOf(slot);
    OXA_ASSERT(record != nullptr);
    return static_cast<Wave*>(record->factory());
}

// Makes the same test as newWave, so a name accepted here does not trip the assertion there.
bool hasWaveClass(const std::u16string& waveClass)
{
    return waveClassOf({waveClass.c_str(), 0}) != nullptr;
}

// The name is not checked here: an unknown one is stored, handed out by slotOf and stopped only by
// the assertion in newWave. Ask hasWaveClass first.
void tryOutAt(int32_t waveIndex, const std::u16string& waveClass, int32_t count)
{
    // Copied before the slot is filled, because the slot must point to this copy and not to the
    // caller's string, which may be gone by the next lookup.
    tryOut.waveClass = waveClass;
    tryOut.waveIndex = waveClass.empty() ? -1 : waveIndex;
    // A count of zero or less acts as 1.
    tryOut.count = std::max(count, 1);
    // Set afresh on each call, as the assignment above may have moved the text.
    tryOut.slot = {tryOut.waveClass.c_str(), 0};
}

}  // namespace WaveSchedule
