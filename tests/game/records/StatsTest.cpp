/*
 * Checks how a Stats record is laid out in bytes and how add() merges one record into another. The
 * layout test writes distinct values and finds them by fixed offsets, so a moved field is caught
 * even if reading and writing still agree. The tests of add() sit on either side of the limit
 * where the score carries or the health and damage halve.
 */
#include "game/records/Stats.h"

#include "game/records/RecordIO.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>

namespace {

// Writes a record to bytes and checks that it fills them exactly. Two records can so be compared
// whole, without naming each field.
std::array<uint8_t, Stats::BYTESIZE> bytesOf(const Stats& stats)
{
    std::array<uint8_t, Stats::BYTESIZE> bytes{};
    RecordWriter out(bytes);
    stats.write(out);
    EXPECT_EQ(out.position(), Stats::BYTESIZE);
    return bytes;
}

// Widens each byte to unsigned first, so that shifting the top byte cannot run into a sign bit.
int32_t int32At(const std::array<uint8_t, Stats::BYTESIZE>& bytes, size_t offset)
{
    return int32_t(uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
                   uint32_t(bytes[offset + 3]) << 24);
}

double doubleAt(const std::array<uint8_t, Stats::BYTESIZE>& bytes, size_t offset)
{
    uint64_t bits = 0;
    // Goes from byte 7 down to 0, so the first byte ends up lowest. The test comes before the
    // decrement, as an unsigned index is never below zero.
    for (size_t i = 8; i-- > 0;)
        bits = bits << 8 | bytes[offset + i];
    return std::bit_cast<double>(bits);
}

TEST(StatsTest, EveryFieldHasItsPlaceInTheRecordAndReadsBack)
{
    Stats stats;
    stats.score = 11;
    stats.wavesFlown = 15;
    stats.time = 1234.5;
    stats.shotsFired = 17;
    stats.largestMultikill = 35;
    // First and last of eleven counters: 108 + 10 * 4 = 148.
    stats.furtherCounters[0] = 36;
    stats.furtherCounters[10] = 46;
    stats.furtherTotals = {47.25, 48.5};

    const std::array<uint8_t, Stats::BYTESIZE> bytes = bytesOf(stats);
    EXPECT_EQ(int32At(bytes, 0), 11);
    EXPECT_EQ(int32At(bytes, 16), 15);
    // The time is eight bytes wide and starts at 24, a multiple of eight.
    EXPECT_EQ(int32At(bytes, 20), 0) << "the padding before the time";
    EXPECT_EQ(doubleAt(bytes, 24), 1234.5);
    EXPECT_EQ(int32At(bytes, 32), 17);
    EXPECT_EQ(int32At(bytes, 104), 35);
    EXPECT_EQ(int32At(bytes, 108), 36);
    EXPECT_EQ(int32At(bytes, 148), 46);
    EXPECT_EQ(doubleAt(bytes, 152), 47.25);
    EXPECT_EQ(doubleAt(bytes, 160), 48.5);

    Stats read;
    RecordReader in(bytes);
    read.read(in);
    EXPECT_EQ(bytesOf(read), bytes);
}

TEST(StatsTest, TheScoreCarriesOnlyAboveOneThousandMillion)
{
    // 1100 million leaves 100 million and carries one: 2 + 1 + 1 = 4. Exactly 1000 million stays,
    // giving 3. In the last case the sum exceeds 32 bits and wraps to -294967296, which is not
    // above the limit, so nothing carries.
    const struct {
        int32_t units;
        int32_t added;
        int32_t expectedUnits;
        int32_t expectedThousandMillions;
    } cases[] = {
        {500000000, 600000000, 100000000, 4},
        {400000000, 600000000, 1000000000, 3},
        {999999999, 2, 1, 4},
        {2000000000, 2000000000, int32_t(uint32_t(4000000000u)), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        Stats total;
        total.score = c.units;
        total.scoreThousandMillions = 2;
        Stats game;
        game.score = c.added;
        game.scoreThousandMillions = 1;
        total.add(game);
        EXPECT_EQ(total.score, c.expectedUnits);
        EXPECT_EQ(total.scoreThousandMillions, c.expectedThousandMillions);
        EXPECT_EQ(game.score, c.added) << "the added record stays as it was";
    }
}

TEST(StatsTest, TheEnemyHealthTotalAndTheDamageHalveTogetherAboveOneThousandMillion)
{
    // A health of 1000000000 stays. At 1000000001 both values are halved, dropping the remainder:
    // 400000011 becomes 200000005. Halving both keeps their ratio.
    const struct {
        int32_t health;
        int32_t damage;
        int32_t expectedHealth;
        int32_t expectedDamage;
    } cases[] = {
        {999999990, 400000001, 1000000000, 400000011},
        {999999991, 400000001, 500000000, 200000005},
    };
    for (const auto& c : cases) {
        Stats total;
        total.totalEnemyHealth = c.health;
        total.damageDealt = c.damage;
        Stats wave;
        wave.totalEnemyHealth = 10;
        wave.damageDealt = 10;
        total.add(wave);
        EXPECT_EQ(total.totalEnemyHealth, c.expectedHealth);
        EXPECT_EQ(total.damageDealt, c.expectedDamage);
    }
}

TEST(StatsTest, AddSumsTheCountersAndKeepsTheLargestMultikill)
{
    Stats seven;
    seven.largestMultikill = 7;
    seven.shotsFired = 3;
    seven.time = 1.5;
    seven.furtherCounters[4] = 5;
    seven.furtherTotals[1] = 0.25;
    Stats nine;
    nine.largestMultikill = 9;
    nine.shotsFired = 4;
    nine.time = 2.0;
    nine.furtherCounters[4] = 6;
    nine.furtherTotals[1] = 0.5;

    // Added in both orders, so the larger multikill is once in the total and once in the added
    // record. The fractions are exact in binary, so the sums can be compared for equality.
    Stats left = seven;
    left.add(nine);
    Stats right = nine;
    right.add(seven);
    for (const Stats& sum : {left, right}) {
        EXPECT_EQ(sum.largestMultikill, 9);
        EXPECT_EQ(sum.shotsFired, 7);
        EXPECT_EQ(sum.time, 3.5);
        EXPECT_EQ(sum.furtherCounters[4], 11);
        EXPECT_EQ(sum.furtherTotals[1], 0.75);
    }

    left.reset();
    EXPECT_EQ(bytesOf(left), bytesOf(Stats()));
}

}  // namespace
