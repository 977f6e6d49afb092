/*
 * Sums play statistics and converts them to and from their stored layout. add, write and read walk
 * the same two tables of member pointers, with the time between them and the two arrays behind, so
 * reordering a table changes the stored layout. serialize passes a packet one fixed block that
 * write fills or read decodes.
 */
#include "game/records/Stats.h"

#include "engine/base/Logger.h"
#include "engine/object/Packet.h"
#include "game/records/RecordIO.h"

#include <algorithm>
#include <limits>

namespace {

// The counters that come before the time, in record order.
constexpr int32_t Stats::* LEADING_COUNTERS[] = {
    &Stats::score, &Stats::scoreThousandMillions, &Stats::missionsFlown, &Stats::missionsCompleted,
    &Stats::wavesFlown,
};

// The counters between the time and the further counters, in record order.
constexpr int32_t Stats::* MIDDLE_COUNTERS[] = {
    &Stats::shotsFired,      &Stats::shotsImpacted,   &Stats::satelliteShotsFired, &Stats::missilesUsed,
    &Stats::livesLost,       &Stats::powerupsSpawned, &Stats::powerupsCollected,   &Stats::foodSpawned,
    &Stats::foodCollected,   &Stats::coinsSpawned,    &Stats::coinsCollected,      &Stats::keysAvailable,
    &Stats::keysSpawned,     &Stats::keysCollected,   &Stats::enemiesSpawned,      &Stats::enemiesKilled,
    &Stats::totalEnemyHealth, &Stats::damageDealt,    &Stats::largestMultikill,
};

// The padding that puts the time on an 8-byte boundary.
constexpr size_t TIME_ALIGNMENT_PADDING = 4;

// Records read from a profile may hold any values: sums wrap around as
// two's complement instead of overflowing.
int32_t wrappingSum(int32_t a, int32_t b)
{
    // Unsigned addition wraps by definition: 2147483647 + 1 comes back as -2147483648.
    return int32_t(uint32_t(a) + uint32_t(b));
}

}  // namespace

int32_t saturatingSum(int32_t a, int32_t b)
{
    // Two 32-bit values cannot overflow 64 bits, so the clamp sees the true sum: 2000000000 +
    // 2000000000 gives 2147483647.
    const int64_t sum = int64_t(a) + int64_t(b);
    return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void Stats::add(const Stats& other)
{
    for (int32_t Stats::* counter : LEADING_COUNTERS)
        this->*counter = wrappingSum(this->*counter, other.*counter);
    // A score of 999999990 plus 30 becomes 20 with one thousand-million carried; exactly
    // CARRY_LIMIT stays as it is.
    if (score > CARRY_LIMIT) {
        score -= CARRY_LIMIT;
        scoreThousandMillions = wrappingSum(scoreThousandMillions, 1);
    }
    time += other.time;
    for (int32_t Stats::* counter : MIDDLE_COUNTERS) {
        // This one is a maximum, not a sum, and is merged below.
        if (counter != &Stats::largestMultikill)
            this->*counter = wrappingSum(this->*counter, other.*counter);
    }
    if (totalEnemyHealth > CARRY_LIMIT) {
        totalEnemyHealth /= 2;
        damageDealt /= 2;
    }
    largestMultikill = std::max(largestMultikill, other.largestMultikill);
    for (size_t i = 0; i < furtherCounters.size(); ++i)
        furtherCounters[i] = wrappingSum(furtherCounters[i], other.furtherCounters[i]);
    for (size_t i = 0; i < furtherTotals.size(); ++i)
        furtherTotals[i] += other.furtherTotals[i];
}

void Stats::write(RecordWriter& out) const
{
    for (int32_t Stats::* counter : LEADING_COUNTERS)
        out.i32(this->*counter);
    // Five counters end at byte 20, so the time starts at 24. The 30 counters behind it end at
    // 152, already a multiple of 8, and the two totals end at 168.
    out.zeros(TIME_ALIGNMENT_PADDING);
    out.f64(time);
    for (int32_t Stats::* counter : MIDDLE_COUNTERS)
        out.i32(this->*counter);
    for (int32_t counter : furtherCounters)
        out.i32(counter);
    for (double total : furtherTotals)
        out.f64(total);
}

void Stats::read(RecordReader& in)
{
    for (int32_t Stats::* counter : LEADING_COUNTERS)
        this->*counter = in.i32();
    in.skip(TIME_ALIGNMENT_PADDING);
    time = in.f64();
    // The negated form also catches NaN, for which both comparisons are false.
    if (!(time >= 0 && time <= MAX_TIME)) {
        oxaLog(u"Stats::read", u"A statistics record's time is out of range (%g s); using 0.", time);
        time = 0;
    }
    for (int32_t Stats::* counter : MIDDLE_COUNTERS)
        this->*counter = in.i32();
    for (int32_t& counter : furtherCounters)
        counter = in.i32();
    for (double& total : furtherTotals)
        total = in.f64();
}

void Stats::serialize(Packet& packet)
{
    std::array<uint8_t, BYTESIZE> block{};
    if (packet.bWriting) {
        RecordWriter out(block);
        write(out);
    }
    packet.doBytes(block.data(), int(block.size()));
    // Decoding waits for the packet's verdict, so a failed read never reaches the fields.
    if (!packet.bWriting && !packet.isFailed()) {
        RecordReader in(block);
        read(in);
    }
}
