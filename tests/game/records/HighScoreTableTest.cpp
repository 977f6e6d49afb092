/*
 * Checks the ten-row high-score table inside the configuration: its starting rows, where a new
 * score is inserted, and how a row is signed. The tests work on one configuration in memory and
 * call resetHighScores() between insertions, so that each starts from the same table. Dates come
 * from the fixture's wallClock, which a test can set before inserting.
 */
#include "game/records/GameConfiguration.h"

#include "engine/app/Oxa.h"
#include "engine/base/Md5.h"
#include "game/records/RecordIO.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class HighScoreTableTest : public ::testing::Test {
protected:
    std::vector<int32_t> scores() const
    {
        std::vector<int32_t> list;
        for (const HIGHSCOREENTRY& row : config.highScores)
            list.push_back(row.score);
        return list;
    }

    FakeClock clock;
    Oxa engine{clock};
    // Must stay above config, whose callback reads it: the starting rows are dated with this
    // value.
    int64_t wallClock = 1700000000;
    GameConfiguration config{u"test key", [this] { return wallClock; }};
};

// The first byte is 1 and the other fifteen are zero. This marks a row inserted without signing
// and differs from the all-zero signature of a starting row.
const std::array<uint8_t, 16> UNSIGNED = {1};

TEST_F(HighScoreTableTest, AFreshTableCountsDownFromOneHundredThousand)
{
    for (int i = 0; i < 10; ++i) {
        const HIGHSCOREENTRY& row = config.highScores[size_t(i)];
        EXPECT_EQ(row.score, 100000 - 10000 * i);
        EXPECT_EQ(row.waveReached, 10 - i);
        EXPECT_EQ(row.difficulty, 0);
        EXPECT_EQ(row.name.retrieve(), u"");
        EXPECT_EQ(row.signature, (std::array<uint8_t, 16>{}));
        EXPECT_EQ(row.date, wallClock);
    }
    std::array<uint8_t, HIGHSCOREENTRY::BYTESIZE> bytes{};
    RecordWriter out(bytes);
    config.highScores[0].write(out);
    // The writer must end exactly at BYTESIZE, or the digest taken over that many bytes would not
    // match the row.
    EXPECT_EQ(out.position(), HIGHSCOREENTRY::BYTESIZE);
}

TEST_F(HighScoreTableTest, ANewScoreGoesBelowEveryRowItDoesNotBeat)
{
    // An equal score goes below the one already there: 70000 stands in row 3, so the new one lands
    // in row 4 and the last row, 10000, drops out. For the same reason another 10000 finds no
    // place and gives -1.
    const struct {
        int32_t score;
        int expectedRow;
        std::vector<int32_t> expectedScores;
    } cases[] = {
        {100001, 0, {100001, 100000, 90000, 80000, 70000, 60000, 50000, 40000, 30000, 20000}},
        {70000, 4, {100000, 90000, 80000, 70000, 70000, 60000, 50000, 40000, 30000, 20000}},
        {65000, 4, {100000, 90000, 80000, 70000, 65000, 60000, 50000, 40000, 30000, 20000}},
        {10001, 9, {100000, 90000, 80000, 70000, 60000, 50000, 40000, 30000, 20000, 10001}},
        {10000, -1, {100000, 90000, 80000, 70000, 60000, 50000, 40000, 30000, 20000, 10000}},
        {-5, -1, {100000, 90000, 80000, 70000, 60000, 50000, 40000, 30000, 20000, 10000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        config.resetHighScores();
        // The starting rows have the wave numbers 10 down to 1, all different, so the wave tells
        // which old row ended up where.
        const std::array<HIGHSCOREENTRY, 10> before = config.highScores;
        EXPECT_EQ(config.insertHighScore(c.score, 12, 1, false, 0, u"Pilot"), c.expectedRow);
        EXPECT_EQ(scores(), c.expectedScores);
        if (c.expectedRow < 0)
            continue;
        const HIGHSCOREENTRY& row = config.highScores[size_t(c.expectedRow)];
        EXPECT_EQ(row.name.retrieve(), u"Pilot");
        EXPECT_EQ(row.waveReached, 12);
        EXPECT_EQ(row.difficulty, 1);
        EXPECT_EQ(row.signature, UNSIGNED);
        // The rows below moved down whole.
        for (size_t i = size_t(c.expectedRow) + 1; i < 10; ++i)
            EXPECT_EQ(config.highScores[i].waveReached, before[i - 1].waveReached);
    }
}

TEST_F(HighScoreTableTest, ASignedRowCarriesTheDigestOfTheKeyWordAndTheRow)
{
    // Changed after the configuration was built, to show that a row is dated when it is inserted.
    wallClock = 1800000000;
    ASSERT_EQ(config.insertHighScore(250000, HIGHSCOREENTRY::WAVE_WON, 2, true, 0xCAFEF00D, u"Nova"), 0);
    HIGHSCOREENTRY row = config.highScores[0];
    EXPECT_EQ(row.date, 1800000000);
    const std::array<uint8_t, 16> signature = row.signature;

    // The digest is taken while the signature field is still zero, since it cannot cover itself;
    // the field must be cleared again before the bytes are recomputed.
    row.signature = {};
    std::array<uint8_t, HIGHSCOREENTRY::BYTESIZE> bytes{};
    RecordWriter out(bytes);
    row.write(out);
    std::array<uint8_t, 16> expected{};
    md5DigestKeyed(expected.data(), 0xCAFEF00D, bytes.data(), bytes.size());
    EXPECT_EQ(signature, expected);

    config.resetHighScores();
    // The clock has not moved, so the date is equal and only the last digit of the key word can
    // change the digest.
    config.insertHighScore(250000, HIGHSCOREENTRY::WAVE_WON, 2, true, 0xCAFEF00E, u"Nova");
    EXPECT_NE(config.highScores[0].signature, signature) << "another key word";
    config.resetHighScores();
    config.insertHighScore(250000, HIGHSCOREENTRY::WAVE_WON, 2, true, 0xCAFEF00D, u"Novb");
    EXPECT_NE(config.highScores[0].signature, signature) << "another name";
}

}  // namespace
