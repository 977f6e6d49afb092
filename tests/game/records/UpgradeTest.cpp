/*
 * Plants files of older versions in sibling folders and checks what a newly opened manager or
 * configuration takes from them. The search runs from the newest version to the oldest and ends at
 * the first file that can be read; a file of the current version prevents it altogether. So a test
 * must have no current file when it opens the manager, and saving afterwards settles the matter
 * for later runs. Profiles come over whole, while of the settings record the high scores arrive
 * and the settings do not.
 */
#include "game/records/GameConfiguration.h"
#include "game/records/ProfileFixture.h"
#include "game/records/ProfileManager.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {

class UpgradeTest : public ProfileTest {
protected:
    // A current profile file's record with one named profile, as the
    // versions 4.19 to 4.21 wrote it too.
    std::vector<uint8_t> recordNamed(const std::u16string& name)
    {
        // The manager is closed before the file is removed, because closing saves. A file left
        // behind would stop the upgrade that the test is about.
        auto manager = openProfiles();
        manager->createProfile(name);
        manager->getCurrentProfile().careerStats.score = 4242;
        std::vector<uint8_t> bytes = manager->toBytes();
        manager.reset();
        std::filesystem::remove(profilePath());
        return bytes;
    }

    // The older files stay as they were, whatever happened.
    std::string olderFile(const std::u16string& version, const char* name)
    {
        // Gives the raw packed bytes, so that any rewriting shows, even one that keeps the
        // contents.
        return readFileBytes(testUserFolder() + "../" + wideToUtf8(version) + "/" + name);
    }
};

TEST_F(UpgradeTest, TheNewestOlderProfileFileThatReadsWins)
{
    const std::vector<uint8_t> from420 = recordNamed(u"From 4.20");
    const std::vector<uint8_t> from421 = recordNamed(u"From 4.21");
    // Taken after the records are made, since opening those managers writes to the log too.
    const size_t start = logText().size();
    writeOlderFile(u"4.17", u"Kestrov.pro", std::vector<uint8_t>(ProfileManager::BYTESIZE));
    writeOlderFile(u"4.20", u"Kestrov.pro", from420);
    // Not a profile record of its version: skipped with a log line.
    writeOlderFile(u"4.21", u"Kestrov.pro", std::vector<uint8_t>(ProfileManager::BYTESIZE - 2400));
    // Read before the upgrade, for the comparison after it.
    const std::string before420 = olderFile(u"4.20", "Kestrov.pro");

    {
        auto manager = openProfiles();
        EXPECT_EQ(manager->getProfileName(0), u"From 4.20");
        EXPECT_EQ(manager->getCurrentProfile().careerStats.score, 4242);
        // Gives this version a file of its own, which the second half of the test relies on.
        ASSERT_TRUE(manager->save());
    }
    const std::string log = logText().substr(start);
    EXPECT_NE(log.find("ProfileManager::attemptUpgrade(): ProfileManager: Attempting upgrade."), std::string::npos);
    EXPECT_NE(log.find("Attempting upgrade from v.4.21"), std::string::npos);
    EXPECT_NE(log.find("Refusing"), std::string::npos);
    EXPECT_NE(log.find("ProfileManager::upgradeFrom419_421toCurrent(): Upgrade successful."), std::string::npos);
    EXPECT_EQ(log.find("Attempting upgrade from v.4.19"), std::string::npos) << "the search stops at 4.20";
    EXPECT_EQ(olderFile(u"4.20", "Kestrov.pro"), before420);

    // Once this version has its own file, it always wins.
    writeOlderFile(u"4.21", u"Kestrov.pro", from421);
    // The older 4.21 file can now be read and is newer than the 4.20 one, so finding "From 4.20"
    // shows that no search took place.
    const size_t mark = logText().size();
    auto again = openProfiles();
    EXPECT_EQ(again->getProfileName(0), u"From 4.20");
    EXPECT_NE(logText().find("ProfileManager::isUpgradeAllowed(): Upgrade disallowed: Found existing PRO file.", mark),
              std::string::npos);
    EXPECT_EQ(logText().find("Attempting upgrade", mark), std::string::npos);
}

// The older layouts, each with a value in every field that moves.
TEST_F(UpgradeTest, OlderLayoutsArriveFieldForField)
{
    // Offsets count from the start of a profile, except indexAt, which counts from the start of
    // the file.
    struct Case {
        std::u16string version;
        const char* conversion;
        size_t profileBytes;
        size_t nameBytes;
        size_t indexAt;
        // After the per-wave records.
        size_t keysAt;
        size_t medalsAt;
    };
    // In the first two layouts the keys counter lies near the end at 61584, so the medals start at
    // 61416, four bytes before their present place. The third has a name of 16 bytes instead of
    // 256, which makes its profile 240 bytes shorter, and keeps the index in the second four bytes
    // of the file.
    const Case cases[] = {
        {u"4.18", "upgradeFrom418toCurrent", 61600, 256, 0, 61584, 61416},
        {u"4.16", "upgradeFrom416_417toCurrent", 61600, 256, 0, 61584, 61416},
        {u"4.10", "upgradeFrom403_415toCurrent", 61360, 16, 4, 61176, 61180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.version));
        // Starts as zeros, so the nine profiles not filled below have no name and count as free.
        std::vector<uint8_t> record(8 + 10 * c.profileBytes);
        putU32(record, c.indexAt, 2);
        // The third profile, the one the index names; a wrong profile size would miss it.
        const size_t at = 8 + 2 * c.profileBytes;
        // With its closing zero this just fills the 16-byte name of the shortest layout.
        const std::string name = "Fifteen letters";
        std::copy(name.begin(), name.end(), record.begin() + long(at));
        putU32(record, at + c.nameBytes, 0xA1B2C3D4);
        putU32(record, at + c.nameBytes + 4, 0x0BADF00D);
        putU32(record, at + c.nameBytes + 8, 99);  // the career score
        putU32(record, c.keysAt + at, 17);
        putU32(record, c.medalsAt + at + 56, 5);  // the last medal
        // Fifteen medals of four bytes come first, then twenty one-byte unlockables and twenty
        // four-byte switches. For 4.18 that puts the unlockables at 61476 and the difficulty at
        // 61576.
        const size_t unlockedAt = c.medalsAt + 60;
        record[at + unlockedAt + 19] = 1;
        putU32(record, at + unlockedAt + 20 + 76, 1);  // the last switch
        const size_t difficultyAt = unlockedAt + 100;
        putU32(record, at + difficultyAt, 2);
        // The second of the two savegame flags behind the difficulty; the first stays down, so
        // swapped flags would be noticed.
        record[at + difficultyAt + 5] = 1;
        // The last fields are counted from the end of the profile: for 4.10, 61360 - 12 = 61348.
        putU32(record, at + c.profileBytes - 12, uint32_t(-3));  // the carried value
        putU32(record, at + c.profileBytes - 8, 8);
        writeOlderFile(c.version, u"Kestrov.pro", record);

        const size_t mark = logText().size();
        auto manager = openProfiles();
        EXPECT_EQ(manager->currentIndex, 2);
        const ProfileData& profile = manager->getCurrentProfile();
        EXPECT_EQ(profile.name.retrieve(), u"Fifteen letters");
        EXPECT_EQ(profile.randomId, 0xA1B2C3D4);
        EXPECT_EQ(profile.keyWord, 0x0BADF00Du);
        EXPECT_EQ(profile.careerStats.score, 99);
        EXPECT_EQ(profile.keysCollected, 17);
        EXPECT_EQ(profile.medals[14], 5);
        EXPECT_TRUE(profile.unlocked[19]);
        EXPECT_EQ(profile.switchedOn[19], 1);
        EXPECT_EQ(profile.lastDifficulty, 2);
        EXPECT_EQ(profile.savegamePresent, (std::array<bool, 2>{false, true}));
        EXPECT_EQ(profile.livesRecord, -3);
        EXPECT_EQ(profile.weaponPowerRecord, 8);
        EXPECT_EQ(manager->countProfiles(), 1);
        EXPECT_NE(logText().find("ProfileManager::" + std::string(c.conversion) + "(): Upgrade successful.", mark),
                  std::string::npos);
        // Closing saves a current file, which would bar the next upgrade, so it is removed after
        // that. The older folder goes too, as 4.18 would otherwise be found before 4.16.
        manager.reset();
        std::filesystem::remove(profilePath());
        std::filesystem::remove_all(testUserFolder() + "../" + wideToUtf8(c.version));
    }
}

TEST_F(UpgradeTest, TheHighScoresOfAnOlderSettingsRecordArriveUnsigned)
{
    // 4.18's record is shorter; its rows lie where the current ones do.
    std::vector<uint8_t> older(3288);
    // Ten rows of 296 bytes from byte 88 end at 3048. They are already best first, so each should
    // keep its row.
    for (size_t row = 0; row < 10; ++row) {
        const size_t at = 88 + 296 * row;
        // A signature byte that is not zero, so that the empty signatures expected below show that
        // it was cleared.
        older[at] = 0xEE;
        older[at + 16] = uint8_t('A' + row);
        putU32(older, at + 272, uint32_t(900000 - 1000 * row));
        putU32(older, at + 276, 121);
        putU32(older, at + 280, 2);
        putU32(older, at + 288, 1600000000);
    }
    // Lies behind the last row, among the values that must not come over.
    putU32(older, 3052, 30);
    writeOlderFile(u"4.18", u"Kestrov.hst", older);
    writeOlderFile(u"4.17", u"Kestrov.hst", std::vector<uint8_t>(3288));

    const std::u16string key = readHighScoreFileKey();
    const size_t start = logText().size();
    {
        const GameConfiguration settings(key);
        EXPECT_EQ(settings.maxFramesPerSecond, 100) << "settings are never taken over";
        for (size_t row = 0; row < 10; ++row) {
            const HIGHSCOREENTRY& entry = settings.highScores[row];
            EXPECT_EQ(entry.signature, (std::array<uint8_t, 16>{}));
            EXPECT_EQ(entry.name.retrieve(), std::u16string(1, char16_t(u'A' + row)));
            EXPECT_EQ(entry.score, int32_t(900000 - 1000 * row));
            EXPECT_EQ(entry.waveReached, 121);
            EXPECT_EQ(entry.difficulty, 2);
            EXPECT_EQ(entry.date, 1600000000);
        }
        // Leaves a current file, so the second configuration below must not look for older ones.
        settings.writeFile();
    }
    EXPECT_NE(logText().find("GameConfiguration::upgradeFromPre420toCurrent(): Upgrade successful.", start),
              std::string::npos);
    EXPECT_EQ(logText().find("Attempting upgrade from v.4.17", start), std::string::npos);

    // Separates the log of the second opening from the first, which did attempt an upgrade.
    const size_t mark = logText().size();
    const GameConfiguration again(key);
    EXPECT_NE(logText().find("Upgrade disallowed: Found existing HST file.", mark), std::string::npos);
    EXPECT_EQ(logText().find("Attempting upgrade", mark), std::string::npos);
}

// An older file with its rows out of order arrives best first, so that a
// new score takes the place its value earns.
TEST_F(UpgradeTest, TheHighScoresOfAnOlderSettingsRecordArriveBestFirst)
{
    std::vector<uint8_t> older(3288);
    // Ten different scores, so there is one right order and no ties.
    constexpr std::array<uint32_t, 10> scores = {500, 900, 100, 1000, 300, 700, 200, 800, 400, 600};
    for (size_t row = 0; row < scores.size(); ++row) {
        const size_t at = 88 + 296 * row;
        // Ties the name to the score, 500 to F and 1000 to K, so a sort that moved scores without
        // their names would fail.
        older[at + 16] = uint8_t('A' + scores[row] / 100);
        putU32(older, at + 272, scores[row]);
    }
    writeOlderFile(u"4.18", u"Kestrov.hst", older);

    GameConfiguration settings(readHighScoreFileKey());
    for (size_t row = 0; row < 10; ++row) {
        // Row 0 must hold 1000, and each row after it 100 less, down to 100 in row 9.
        const int32_t score = int32_t(1000 - 100 * row);
        EXPECT_EQ(settings.highScores[row].score, score);
        EXPECT_EQ(settings.highScores[row].name.retrieve(), std::u16string(1, char16_t(u'A' + score / 100)));
    }
    // 650 belongs between 700 in row 3 and 600 in row 4, so it takes row 4 and moves 600 to row 5.
    // In the order of the older file it would have landed elsewhere.
    EXPECT_EQ(settings.insertHighScore(650, 12, 1, false, 0, u"New"), 4);
    EXPECT_EQ(settings.highScores[3].score, 700);
    EXPECT_EQ(settings.highScores[5].score, 600);
}

}  // namespace
