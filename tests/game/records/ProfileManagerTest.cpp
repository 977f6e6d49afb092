/*
 * Takes ProfileManager through whole life cycles: a manager is opened, its slots are changed and
 * saved, and another manager reads the file back. A manager also saves when it is destroyed, so
 * the tests that plant a file of their own let the earlier manager go first. Bad input comes in
 * two forms: raw bytes of the file are changed, which must make the whole file unreadable, or
 * altered bytes are packed again with the right key, so that they reach the checks on single
 * values. The fixture empties the user folder around each test, so a test starts with ten free
 * slots.
 */
#include "game/records/ProfileManager.h"

#include "game/app/GameGlobal.h"
#include "game/records/ProfileFixture.h"
#include "game/records/Stats.h"
#include "harness/HostileFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

// Ten profiles, each different in every kind of field; the fifth current.
void fillTenProfiles(ProfileManager& manager)
{
    // Values grow with the slot number, so a record read into the wrong slot shows up. The name
    // ends in i + 1 letters x and holds two characters outside ASCII.
    for (int i = 0; i < ProfileManager::PROFILES; ++i) {
        manager.createProfile(u"Pilot \u00c5\u0436" + std::u16string(size_t(i + 1), u'x'));
        // A new profile becomes the current one at once, so this is the slot just filled.
        ProfileData& profile = manager.getCurrentProfile();
        profile.careerStats.score = 1000 * (i + 1);
        profile.careerStats.time = 0.5 * i;
        // The last wave record of the last difficulty: 3 * 121 records of 168 bytes fill the space
        // from 432, behind the career statistics, to the keys counter at 61416.
        profile.waveStats[2][120].enemiesKilled = i + 7;
        profile.waveStats[1][i].furtherTotals[1] = 2.25 * i;
        profile.keysCollected = 30 + i;
        profile.medals[14] = i + 2;
        profile.unlocked[19] = i % 2 == 1;
        profile.switchedOn[19] = i;
        profile.lastDifficulty = i % 3;
        profile.savegamePresent = {i % 2 == 0, true};
        profile.livesRecord = -i;
        profile.weaponPowerRecord = 77 * i;
    }
    // Creating left slot 9 current. Slot 4 is neither that one nor the default 0, so reading it
    // back proves that the index was stored.
    manager.selectProfile(4);
}

TEST_F(ProfileTest, TenProfilesReadBackFromTheFileFieldForField)
{
    std::vector<uint8_t> written;
    {
        auto manager = openProfiles();
        fillTenProfiles(*manager);
        // Must change neither a slot nor the index, which would otherwise leave 4.
        manager->createProfile(u"Eleventh");
        EXPECT_EQ(manager->countProfiles(), 10) << "all slots used: nothing happens";
        EXPECT_EQ(manager->currentIndex, 4);
        written = manager->toBytes();
        ASSERT_TRUE(manager->save());
    }
    auto read = openProfiles();
    // Compares everything at once, but a mistake made alike in writing and reading would pass,
    // hence the single values and offsets checked below.
    EXPECT_EQ(read->toBytes(), written);
    EXPECT_EQ(read->currentIndex, 4);
    EXPECT_EQ(read->getProfileName(9), u"Pilot \u00c5\u0436xxxxxxxxxx");
    // Slot 3 got 2.25 * 3.
    EXPECT_EQ(read->profiles[3].waveStats[1][3].furtherTotals[1], 6.75);

    // The id is part of a savegame's file name, so equal ids would make two profiles overwrite
    // each other's games.
    std::set<uint32_t> ids;
    for (const ProfileData& profile : read->profiles) {
        ids.insert(profile.randomId);
        EXPECT_EQ(profile.keyWord, keys.keyWord);
    }
    EXPECT_EQ(ids.size(), 10u) << "no two profiles share savegame files";

    // Where the fields lie: the index, then ten records of 61600 bytes.
    constexpr size_t second = 8 + ProfileData::BYTESIZE;
    // 8 bytes in front and 10 * 61600 for the slots. The second slot is checked because its
    // offsets also depend on the record size; it was filled with i = 1, so its score is 1000 * 2
    // and its keys 30 + 1.
    EXPECT_EQ(written.size(), 616008u);
    EXPECT_EQ(getU32(written, 0), 4u);
    EXPECT_EQ(std::string(written.begin() + second, written.begin() + second + 6), "Pilot ");
    // The name takes the first 256 bytes of a record, whatever its length.
    EXPECT_EQ(getU32(written, second + 256), read->profiles[1].randomId);
    EXPECT_EQ(getU32(written, second + 264), 2000u) << "the career score";
    EXPECT_EQ(getU32(written, second + 61416), 31u) << "the keys counter";
    // Fifteen medals of four bytes follow the keys counter: 61420 + 14 * 4 = 61476.
    EXPECT_EQ(getU32(written, second + 61476), 3u) << "the last medal";
    EXPECT_EQ(written[second + 61499], 1) << "the last unlockable";
    EXPECT_EQ(getU32(written, second + 61580), 1u) << "the last difficulty";
    EXPECT_EQ(written[second + 61584], 0) << "no wave savegame";
    EXPECT_EQ(written[second + 61585], 1) << "a star-system savegame";
    EXPECT_EQ(getU32(written, second + 61588), uint32_t(-1)) << "the carried value";
    EXPECT_EQ(getU32(written, second + 61592), 77u);
}

// The slots' names, "" for a free one.
std::vector<std::u16string> namesOf(const ProfileManager& manager)
{
    std::vector<std::u16string> names;
    // Goes over all slots, not just the used ones, so that the free tail is compared too.
    for (int i = 0; i < ProfileManager::PROFILES; ++i)
        names.push_back(manager.getProfileName(i));
    return names;
}

// Expected slot names for a list of numbers: {0, 2, -1} gives "P0", "P2" and "", a negative number
// standing for a free slot. A number must have one digit, as it becomes a single character.
std::vector<std::u16string> pilots(std::initializer_list<int> numbers)
{
    std::vector<std::u16string> names;
    for (int number : numbers)
        names.push_back(number < 0 ? u"" : u"P" + std::u16string(1, char16_t(u'0' + number)));
    return names;
}

// The index is left alone unless the current slot went and none moved up
// into it: the players screen deletes only the current slot.
TEST_F(ProfileTest, DeletingASlotMovesTheLaterSlotsUpAndLeavesTheCurrentIndex)
{
    struct Case {
        int profiles;
        int current;
        int deleted;
        std::vector<std::u16string> after;
        int currentAfter;
    };
    // In order: an earlier slot goes and the index stays 2; the same with all ten slots used; the
    // current slot goes with none behind it, so the index falls back to 0; the current slot goes
    // and P2 moves up into it, so the index stays 1; a later slot goes, which does not touch the
    // index.
    const Case cases[] = {
        {3, 2, 0, pilots({1, 2, -1, -1, -1, -1, -1, -1, -1, -1}), 2},
        {10, 9, 4, pilots({0, 1, 2, 3, 5, 6, 7, 8, 9, -1}), 9},
        {3, 2, 2, pilots({0, 1, -1, -1, -1, -1, -1, -1, -1, -1}), 0},
        {3, 1, 1, pilots({0, 2, -1, -1, -1, -1, -1, -1, -1, -1}), 1},
        {3, 0, 2, pilots({0, 1, -1, -1, -1, -1, -1, -1, -1, -1}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.profiles << " profiles, current " << c.current << ", delete "
                                        << c.deleted);
        // Each case starts without the file the case before saved.
        std::filesystem::remove(profilePath());
        auto manager = openProfiles();
        for (int i = 0; i < c.profiles; ++i)
            manager->createProfile(pilots({i})[0]);
        // Needed because the last profile created is current until now.
        manager->selectProfile(c.current);
        // The id of the slot behind the deleted one, taken before it moves. The remainder keeps
        // the index inside the array if slot 9 is deleted.
        const uint32_t movedId = manager->profiles[size_t(c.deleted + 1) % 10].randomId;
        manager->deleteProfile(c.deleted);
        EXPECT_EQ(namesOf(*manager), c.after);
        EXPECT_EQ(manager->currentIndex, c.currentAfter);
        EXPECT_EQ(manager->countProfiles(), c.profiles - 1);
        // Without a profile behind the deleted slot nothing moved up, so there is no id to
        // compare.
        if (c.deleted + 1 < c.profiles) {
            EXPECT_EQ(manager->profiles[size_t(c.deleted)].randomId, movedId) << "a profile keeps its id";
        }
        EXPECT_EQ(manager->profiles[9].randomId, 0u) << "the last slot is free";

        // One slot fewer is in use, so the first free one is profiles - 1, for ten profiles slot 9
        // again. The new profile becomes current whatever the index was before.
        manager->createProfile(u"New");
        EXPECT_EQ(manager->getProfileName(c.profiles - 1), u"New") << "the first free slot";
        EXPECT_EQ(manager->currentIndex, c.profiles - 1);
    }
}

// The cut to 32 characters happens when a profile becomes current, not when it is renamed. Slot 0
// therefore keeps all 40 while slot 1 is current and loses 8 on being selected.
TEST_F(ProfileTest, ACurrentProfileKeepsThirtyTwoCharactersOfItsName)
{
    auto manager = openProfiles();
    manager->createProfile(u"First");
    manager->createProfile(u"Second");
    const std::u16string forty(40, u'\u0416');
    manager->renameProfile(0, forty);
    EXPECT_EQ(manager->getProfileName(0), forty.substr(0, 40)) << "not current yet";
    manager->selectProfile(0);
    EXPECT_EQ(manager->getProfileName(0), forty.substr(0, 32));
    // Renaming the current slot counts as a change of profile, which the log line below shows.
    manager->renameProfile(0, u"Renamed");
    EXPECT_EQ(manager->getCurrentProfile().name.retrieve(), u"Renamed");
    EXPECT_NE(logText().find("ProfileManager::onCurrentProfileChanged(): Changing profile to 'Renamed'..."),
              std::string::npos);
}

TEST_F(ProfileTest, ChangingTheProfileForgetsTheLastHighScoreRow)
{
    GameGlobal application;
    ProfileManager& manager = application.profileManager;
    manager.createProfile(u"One");
    // Any row but -1 will do; without it the check after the next change would prove nothing.
    // Creating and selecting are tried separately, as both change the current profile.
    application.lastHighScoreRow = 3;
    manager.createProfile(u"Two");
    EXPECT_EQ(application.lastHighScoreRow, -1);
    application.lastHighScoreRow = 5;
    manager.selectProfile(0);
    EXPECT_EQ(application.lastHighScoreRow, -1);
}

TEST_F(ProfileTest, AFileThatIsCutDamagedOrForeignLeavesTenFreeSlots)
{
    {
        auto manager = openProfiles();
        fillTenProfiles(*manager);
        ASSERT_TRUE(manager->save());
    }
    const std::string whole = readFileBytes(profilePath());
    ASSERT_GT(whole.size(), 1000u);
    std::vector<std::string> damaged;
    // Cuts at 0, 1000, 2000 and so on, beginning with an empty file. The length stays below the
    // full size, so the intact file is never among them.
    for (size_t length = 0; length < whole.size(); length += 1000)
        damaged.push_back(whole.substr(0, length));
    std::string flipped = whole;
    flipped[flipped.size() / 2] ^= 0x10;
    damaged.push_back(flipped);
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        // Replaces what the manager of the round before saved when it went.
        writeBytes(profilePath(), bytes);
        auto manager = openProfiles();
        EXPECT_EQ(manager->countProfiles(), 0);
        EXPECT_EQ(manager->currentIndex, 0);
    }

    // A verified record of another size, or one packed under another key.
    std::vector<uint8_t> record(ProfileManager::BYTESIZE - 8);
    // Packed with the right key and intact, so the size alone, 8 bytes short, is the reason to
    // refuse it.
    ASSERT_TRUE(OXA_CORE->fileManager->writePackedFile(record.data(), uint32_t(record.size()),
                                                       userFolderWithoutSlash(), getProfileFileName(), keys.fileKey));
    EXPECT_EQ(openProfiles()->countProfiles(), 0);
    auto foreign = openProfiles();
    foreign->createProfile(u"Elsewhere");
    const std::vector<uint8_t> bytes = foreign->toBytes();
    // Must go before the file is written, since its closing save would replace the file packed
    // under the other key.
    foreign.reset();
    ASSERT_TRUE(OXA_CORE->fileManager->writePackedFile(bytes.data(), uint32_t(bytes.size()), userFolderWithoutSlash(),
                                                       getProfileFileName(), u"4.21"));
    EXPECT_EQ(openProfiles()->countProfiles(), 0);
}

TEST_F(ProfileTest, TheFirstSaveAfterARefusedFileKeepsItAsideUnderANewName)
{
    {
        auto manager = openProfiles();
        fillTenProfiles(*manager);
        ASSERT_TRUE(manager->save());
    }
    const std::string whole = readFileBytes(profilePath());
    std::vector<std::string> refused;
    // Two masks give two different damaged files, so the kept copies can be told apart and an
    // overwritten first copy would be noticed.
    for (const char mask : {0x10, 0x20}) {
        std::string damaged = whole;
        damaged[damaged.size() / 2] ^= mask;
        writeBytes(profilePath(), damaged);
        auto manager = openProfiles();
        EXPECT_EQ(manager->countProfiles(), 0);
        EXPECT_EQ(readFileBytes(profilePath()), damaged) << "untouched until a save";
        manager->createProfile(u"Fresh");
        // This save moves the refused file aside. The second one, and the one when the manager
        // goes, find a file of its own in place, so each round leaves one kept copy.
        ASSERT_TRUE(manager->save());
        ASSERT_TRUE(manager->save()) << "a second save has nothing left to keep";
        refused.push_back(damaged);
    }
    EXPECT_EQ(readFileBytes(userPath(u"Kestrov.pro.refused.1")), refused[0]);
    EXPECT_EQ(readFileBytes(userPath(u"Kestrov.pro.refused.2")), refused[1]) << "an earlier kept file stays";
    EXPECT_FALSE(std::filesystem::exists(userPath(u"Kestrov.pro.refused.3")));
    EXPECT_EQ(openProfiles()->getProfileName(0), u"Fresh");
    EXPECT_NE(logText().find("ProfileManager::save(): Kestrov.pro could not be read; kept it as Kestrov.pro.refused.2"),
              std::string::npos);
}

TEST_F(ProfileTest, AFailedSaveKeepsThePreviousFileAndSaysSo)
{
    auto manager = openProfiles();
    manager->createProfile(u"Kept");
    ASSERT_TRUE(manager->save());
    const std::string previous = readFileBytes(profilePath());
    manager->createProfile(u"Lost");
    // The temporary file cannot be made where a folder stands.
    std::filesystem::create_directory(profilePath() + ".tmp");
    EXPECT_FALSE(manager->save());
    EXPECT_EQ(readFileBytes(profilePath()), previous);
    EXPECT_NE(logText().find("FileManager::writePackedFile(): Could not create"), std::string::npos);
    // The closing save fails as well, because the folder still stands in the way; so the file read
    // next holds "Kept" without "Lost".
    manager.reset();
    EXPECT_EQ(openProfiles()->countProfiles(), 1);
}

TEST_F(ProfileTest, ValuesOutsideTheirRangesAreTakenBackIntoThem)
{
    auto manager = openProfiles();
    manager->createProfile(u"Odd");
    std::vector<uint8_t> bytes = manager->toBytes();
    // Slot numbers end at 9, and difficulties at 2. The second value goes into the first record,
    // which starts at byte 8.
    putU32(bytes, 0, 12);
    putU32(bytes, 8 + 61580, 7);
    // Closed first, or its own save would replace the altered record.
    manager.reset();
    ASSERT_TRUE(OXA_CORE->fileManager->writePackedFile(bytes.data(), uint32_t(bytes.size()), userFolderWithoutSlash(),
                                                       getProfileFileName(), keys.fileKey));
    auto read = openProfiles();
    EXPECT_EQ(read->currentIndex, 0);
    EXPECT_EQ(read->getCurrentProfile().lastDifficulty, 0);
    EXPECT_EQ(read->getProfileName(0), u"Odd");
    const std::string log = logText();
    EXPECT_NE(log.find("The current profile 12 is not a slot; using slot 0."), std::string::npos);
    EXPECT_NE(log.find("The difficulty 7 of 'Odd' is out of range; using 0."), std::string::npos);
}

// A time no play reaches would overflow the career screen's and the upload's
// whole seconds: it reads as no time at all.
TEST_F(ProfileTest, StatisticsTimesOutsidePlayReadAsZero)
{
    for (const HostileFiles::Profile& hostile : HostileFiles::profiles()) {
        SCOPED_TRACE(hostile.name);
        {
            auto manager = openProfiles();
            manager->createProfile(u"Pilot");
            hostile.spoil(manager->getCurrentProfile());
            ASSERT_TRUE(manager->save());
        }
        auto read = openProfiles();
        const ProfileData& profile = read->getCurrentProfile();
        // Only the times are dropped; the profile itself survives.
        EXPECT_EQ(read->getProfileName(0), u"Pilot");
        for (const auto& difficulty : profile.waveStats) {
            for (const Stats& wave : difficulty)
                EXPECT_EQ(wave.time, 0);
        }
        EXPECT_EQ(profile.careerStats.time, 0);
        EXPECT_NE(logText().find("time is out of range"), std::string::npos);
        // Frees the slot before the closing save, so the next round's Pilot is again in slot 0.
        read->deleteProfile(0);
    }
    auto manager = openProfiles();
    manager->createProfile(u"Veteran");
    // The limit itself still counts as in range.
    manager->getCurrentProfile().careerStats.time = Stats::MAX_TIME;
    ASSERT_TRUE(manager->save());
    manager.reset();
    EXPECT_EQ(openProfiles()->getCurrentProfile().careerStats.time, Stats::MAX_TIME) << "in range, kept";
}

}  // namespace
