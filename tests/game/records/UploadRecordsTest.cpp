/*
 * Checks the byte layout and signature of the two upload records, one for scores and one for a
 * career. Each test fills a config or profile, builds the record and reads it back at literal
 * offsets, with the digest in the first 16 bytes and the record's own data from 104. The digest is
 * recomputed here with the expected key, so a wrong key or a signature in the wrong place fails.
 */
#include "game/records/UploadRecords.h"

#include "engine/app/Oxa.h"
#include "engine/base/Md5.h"
#include "game/records/GameConfiguration.h"
#include "game/records/ProfileData.h"
#include "game/records/RecordIO.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

class UploadRecordsTest : public ::testing::Test {
protected:
    template <size_t N>
    static bool isSignedWith(const std::array<uint8_t, N>& record, uint32_t key)
    {
        // The digest covers the record with its own 16 bytes set to zero, so a copy is cleared and
        // hashed while the caller's record stays as built.
        std::array<uint8_t, N> unsignedRecord = record;
        std::fill_n(unsignedRecord.begin(), 16, uint8_t(0));
        uint8_t digest[16];
        md5DigestKeyed(digest, key, unsignedRecord.data(), unsignedRecord.size());
        return std::equal(digest, digest + 16, record.begin());
    }

    static int32_t fieldAt(std::span<const uint8_t> record, size_t offset)
    {
        RecordReader in(record.subspan(offset, 4));
        return in.i32();
    }

    // Members are initialised in declaration order, so the clock must stand before the engine
    // built from it.
    FakeClock clock;
    Oxa engine{clock};
    GameConfiguration config{u"test key", [] { return int64_t(1700000000); }};
};

TEST_F(UploadRecordsTest, TheScoreRecordCarriesTheIdentityAndTheTenRowsAsStored)
{
    config.installationId = 0x2A;
    config.countryCode = {'D', 'E', 0, 0};
    const ScoreUploadData record = buildScoreUploadData(config, 0x3A61C5D7);
    const auto settingsBytes = config.toBytes();
    EXPECT_TRUE(std::equal(record.begin() + 16, record.begin() + 104, settingsBytes.begin()));
    EXPECT_EQ(fieldAt(record, 96), 0x2A);
    EXPECT_EQ(record[100], 'D');
    // A fresh table: ten default rows, signatures zero.
    std::array<uint8_t, HIGHSCOREENTRY::BYTESIZE * 10> rows{};
    RecordWriter out(rows);
    for (const HIGHSCOREENTRY& row : config.highScores)
        row.write(out);
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), record.begin() + 104));
    EXPECT_TRUE(std::all_of(record.begin() + 3064, record.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(isSignedWith(record, 0x3A61C5D7));
}

TEST_F(UploadRecordsTest, TheCareerRecordLaysOutTheSummaryAndIsSignedWithTheKeyWord)
{
    ProfileData profile;
    profile.name.assign(u"Ada");
    profile.randomId = 77;
    profile.keyWord = 1234;
    Stats& career = profile.careerStats;
    career.score = 5000;
    career.scoreThousandMillions = 2;
    career.time = 99.9;
    career.missionsFlown = 3;
    career.damageDealt = 41;
    career.keysCollected = 6;
    const CareerUploadData record = buildCareerUploadData(config, profile);
    EXPECT_EQ(record[104], 'A');
    EXPECT_EQ(fieldAt(record, 360), 77);
    // The time 99.9 must arrive as 99, cut off and not rounded. The field at 448 ends at 452,
    // where the zero fill starts.
    const std::pair<size_t, int32_t> fields[] = {{364, 5000}, {368, 2}, {372, 99}, {376, 3}, {440, 41}, {448, 6}};
    for (const auto& [offset, value] : fields)
        EXPECT_EQ(fieldAt(record, offset), value) << "offset " << offset;
    EXPECT_TRUE(std::all_of(record.begin() + 452, record.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(isSignedWith(record, 1234));

    profile.keyWord = 1235;
    // Changing only the key word must alter the digest and leave the bytes after it alone, so the
    // key is not stored in the record.
    const CareerUploadData otherKey = buildCareerUploadData(config, profile);
    EXPECT_FALSE(std::equal(record.begin(), record.begin() + 16, otherKey.begin()));
    EXPECT_TRUE(std::equal(record.begin() + 16, record.end(), otherKey.begin() + 16));
}

}  // namespace
