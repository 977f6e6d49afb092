/*
 * Sums and stores game statistics through one table of member pointers that both adding and
 * serializing walk. A new summed counter needs an entry there, and the order of the entries is the
 * stored layout, so moving one changes how existing data is read. The time and the largest
 * multi-kill are handled after the table.
 */
#include "game/core/StatsRecord.h"

#include "engine/object/Packet.h"

#include <algorithm>
#include <bit>

namespace {

// The counters in their stored order; time travels apart as a double.
constexpr int32_t StatsRecord::*COUNTERS[] = {
    &StatsRecord::score,
    &StatsRecord::missionsFlown,
    &StatsRecord::missionsCompleted,
    &StatsRecord::wavesFlown,
    &StatsRecord::shotsFired,
    &StatsRecord::shotsImpacted,
    &StatsRecord::satelliteShotsFired,
    &StatsRecord::missilesUsed,
    &StatsRecord::livesLost,
    &StatsRecord::powerupsSpawned,
    &StatsRecord::powerupsCollected,
    &StatsRecord::foodSpawned,
    &StatsRecord::foodCollected,
    &StatsRecord::coinsSpawned,
    &StatsRecord::coinsCollected,
    &StatsRecord::keysAvailable,
    &StatsRecord::keysSpawned,
    &StatsRecord::keysCollected,
    &StatsRecord::enemiesSpawned,
    &StatsRecord::enemiesKilled,
    &StatsRecord::totalEnemyHealth,
    &StatsRecord::damageDealt,
};

}  // namespace

// The largest multi-kill is a best, not a sum.
void StatsRecord::add(const StatsRecord& other)
{
    for (const auto counter : COUNTERS)
        this->*counter += other.*counter;
    time += other.time;
    largestMultikill = std::max(largestMultikill, other.largestMultikill);
}

void StatsRecord::serialize(Packet& packet)
{
    for (const auto counter : COUNTERS)
        packet.doInt(this->*counter);
    packet.doInt(largestMultikill);
    // The double travels as its exact bits in two halves, the low one first: 1.0 is
    // 0x3FF0000000000000, so low is 0 and high is 0x3FF00000.
    uint64_t bits = std::bit_cast<uint64_t>(time);
    uint32_t low = uint32_t(bits);
    uint32_t high = uint32_t(bits >> 32);
    packet.doDWORD(low);
    packet.doDWORD(high);
    if (!packet.bWriting)
        time = std::bit_cast<double>(uint64_t(high) << 32 | low);
}
