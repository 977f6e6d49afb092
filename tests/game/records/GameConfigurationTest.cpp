/*
 * Exercises the settings and high-score record through its real file in the user folder: defaults,
 * the byte layout, reading back, refused files and the mending of values. The fixture deletes that
 * file and its set-aside copies, so the first load() of a test yields defaults; a test then
 * changes fields, writes, and loads again to see what survived. Time comes from a plain field that
 * the configuration reads through a callback, so play time moves only when a test moves it.
 */
#include "game/records/GameConfiguration.h"

#include "engine/app/Oxa.h"
#include "engine/base/FileManager.h"
#include "engine/base/GameServices.h"
#include "engine/base/StringUtil.h"
#include "harness/HostileFiles.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

class GameConfigurationTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the engine already exists when the
    // paths are asked for. The kept copies go too, because the test of refused files expects the
    // first free number to be 1 and number 3 to stay unused.
    GameConfigurationTest()
    {
        std::filesystem::remove(filePath());
        for (int n = 1; n <= 3; ++n)
            std::filesystem::remove(keptPath(n));
    }

    static std::string keptPath(int n) { return filePath() + ".refused." + std::to_string(n); }

    static std::string filePath() { return wideToUtf8(getHighScoreFilePath()); }
    // File names are appended directly to getUserFolder(), so it ends in a separator; the last
    // character is cut off here because writePackedFile() takes folder and name apart.
    static std::u16string folder() { return getUserFolder().substr(0, getUserFolder().size() - 1); }

    // Building the object reads the file, so each call stands for a new start of the game. The
    // callback holds the fixture's address and reads wallClock when it is called, so a change made
    // after loading still counts at the next save.
    GameConfiguration load() { return GameConfiguration(key, [this] { return wallClock; }); }

    void writeFile(const std::string& bytes)
    {
        // Binary mode keeps newline bytes from being translated on Windows. The temporary stream
        // closes at the end of the statement, so a load right after it finds the bytes on disk.
        std::ofstream(filePath(), std::ios::binary | std::ios::trunc) << bytes;
    }

    FakeClock clock;
    // Declared after the clock it is built from, and therefore destroyed before it.
    Oxa engine{clock};
    const std::u16string key = readHighScoreFileKey();
    int64_t wallClock = 1700000000;
};

uint32_t u32At(const std::array<uint8_t, GameConfiguration::BYTESIZE>& bytes, size_t offset)
{
    // Lowest byte first: 00 00 80 BF reads as 0xBF800000. Each byte is widened to uint32_t before
    // the shift, since it would otherwise be promoted to int, and a byte of 0x80 or more shifted
    // by 24 would run into the sign bit.
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

TEST_F(GameConfigurationTest, AFirstRunHasTheDefaultsAndKeepsItsInstallationId)
{
    GameConfiguration first = load();
    EXPECT_EQ(first.productId.retrieve(), u"Kestrov");
    EXPECT_EQ(first.version.retrieve(), u"4.22");
    EXPECT_NE(first.installationId, 0u);
    EXPECT_EQ(first.maxFramesPerSecond, 100);
    EXPECT_EQ(first.soundVolume, 24);
    EXPECT_EQ(first.musicVolume, 15);
    EXPECT_EQ(first.deadZone, 5);
    EXPECT_EQ(first.keyBindings[GameConfiguration::MOVE_LEFT][0], 203);
    EXPECT_EQ(first.padBindings[GameConfiguration::PAD_MENU][1], 327);
    EXPECT_EQ(first.runStart, wallClock);

    const std::array<uint8_t, GameConfiguration::BYTESIZE> bytes = first.toBytes();
    // The length 4 is given because the literal alone would end at its first zero byte, and the
    // two zeros are part of the field.
    EXPECT_EQ(std::string(bytes.begin() + 84, bytes.begin() + 88), std::string("--\0\0", 4));
    EXPECT_EQ(u32At(bytes, 3052), 100u);
    EXPECT_EQ(bytes[3056], 1) << "full screen";
    EXPECT_EQ(bytes[3059], 0) << "vertical sync";
    // One word covers two 16-bit fields: the family in the low half and the port in the high half.
    EXPECT_EQ(u32At(bytes, 3136), 2u) << "family 2, port 0";
    EXPECT_EQ(u32At(bytes, 3180), 0xBF800000u) << "the direction's z is -1";
    EXPECT_EQ(u32At(bytes, 3188), 203u);
    EXPECT_EQ(u32At(bytes, 3192), 30u);
    EXPECT_EQ(u32At(bytes, 3244), 20u) << "chat key";
    EXPECT_EQ(u32At(bytes, 3280), 279u);
    EXPECT_EQ(u32At(bytes, 3296), 2u) << "missile on the middle button";
    // Only 32 bits are compared, and 1700000000 fits in them.
    EXPECT_EQ(u32At(bytes, 3304), uint32_t(wallClock));
    EXPECT_EQ(bytes[3316], 1) << "profile prompt";

    first.save();
    EXPECT_EQ(load().installationId, first.installationId);
}

TEST_F(GameConfigurationTest, ARecordReadsBackFieldForField)
{
    GameConfiguration written = load();
    // The values lie inside the accepted ranges, or the load would replace them, and those such as
    // 60 frames or audio quality 2 differ from the defaults 100 and 1, so a field lost on the way
    // shows up.
    written.reserved[31] = 0x5A;
    written.countryCode = {'D', 'E', 0, 0};
    written.detail = 0;
    written.maxFramesPerSecond = 60;
    written.bVerticalSync = true;
    written.audioQuality = 2;
    written.bMuteAudio = true;
    written.touchFiringMode = 3;
    written.bSatelliteAutoFire = true;
    written.networkKeyword.assign(u"sp\u00e4ce");
    written.bNetworkConfigured = true;
    written.masterServer = NetAddress(0xC0A80102, 23017);
    written.countryIndex = 81;
    written.countryDirection = {0.25f, 0.5f, -0.75f};
    written.keyBindings[GameConfiguration::MISSILE][1] = 99;
    written.chatKey = 21;
    written.controllerIndex = {3, 2};
    written.padBindings[GameConfiguration::PAD_SATELLITE_FIRE][0] = 300;
    written.mouseButtons = {2, 0, 1};
    written.bProfilePrompt = false;
    written.insertHighScore(150000, 37, 2, true, 0x12345678, u"Ace");
    ASSERT_TRUE(written.writeFile());

    const GameConfiguration read = load();
    // This compares the whole record at once, but a field that toBytes() left out would be missing
    // on both sides; the direct comparisons below cover that for some fields.
    EXPECT_EQ(read.toBytes(), written.toBytes());
    EXPECT_EQ(read.masterServer, NetAddress(0xC0A80102, 23017));
    EXPECT_EQ(read.networkKeyword.retrieve(), u"sp\u00e4ce");
    EXPECT_EQ(read.countryDirection[2], -0.75f);
    EXPECT_EQ(read.highScores[0].name.retrieve(), u"Ace");
    EXPECT_EQ(read.mouseButtons[0], 2);

    const std::array<uint8_t, GameConfiguration::BYTESIZE> bytes = read.toBytes();
    // 23017 is 0x59E9, so the high byte 59 comes first, then the address C0 A8 01 02. The six
    // bytes follow the two-byte family at 3136, which is stored lowest byte first like the other
    // numbers.
    EXPECT_EQ(std::string(bytes.begin() + 3138, bytes.begin() + 3144), "\x59\xE9\xC0\xA8\x01\x02")
        << "port and address in network order";
    EXPECT_EQ(u32At(bytes, 88 + 272), 150000u) << "the best row's score";
}

TEST_F(GameConfigurationTest, ADamagedOrForeignFileLeavesTheDefaultsAndStaysUntilTheNextSave)
{
    GameConfiguration changed = load();
    // Differs from the default of 24, so reading 24 later proves that nothing was taken from the
    // damaged file.
    changed.soundVolume = 3;
    const std::array<uint8_t, GameConfiguration::BYTESIZE> record = changed.toBytes();
    ASSERT_TRUE(changed.writeFile());
    const std::string good = readFileBytes(filePath());

    const struct {
        const char* kind;
        std::function<void()> damage;
    } cases[] = {
        {"short", [&] { writeFile(good.substr(0, good.size() - 5)); }},
        {"flipped byte", [&] {
             std::string bytes = good;
             // One bit changes and the length stays, so only a check of the contents can reveal
             // it.
             bytes[70] ^= 0x10;
             writeFile(bytes);
         }},
        {"another version's key", [&] {
             engine.fileManager->writePackedFile(record.data(), record.size(), folder(), getHighScoreFileName(),
                                                  u"4.21");
         }},
        {"another record size", [&] {
             // Key and packing are right here; only the 3000 bytes fall short of BYTESIZE, so the
             // size of the unpacked record must be checked as well.
             engine.fileManager->writePackedFile(record.data(), 3000, folder(), getHighScoreFileName(), key);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        c.damage();
        // Taken before the load and compared after it, to show that loading alone writes nothing.
        const std::string damaged = readFileBytes(filePath());
        const GameConfiguration config = load();
        EXPECT_EQ(config.soundVolume, 24);
        EXPECT_NE(config.installationId, 0u);
        EXPECT_EQ(readFileBytes(filePath()), damaged) << "left as it was until a save";
    }
    const std::string log = readFileBytes(testUserFolder() + "Kestrov.log");
    EXPECT_NE(log.find("GameConfiguration::load(): Kestrov.hst does not hold"), std::string::npos);

    GameConfiguration fresh = load();
    fresh.soundVolume = 7;
    fresh.save();
    EXPECT_EQ(load().soundVolume, 7) << "the next save replaces the file";
}

TEST_F(GameConfigurationTest, TheFirstWriteAfterARefusedFileKeepsItAsideUnderANewName)
{
    GameConfiguration scores = load();
    // Above the default best score of 100000, so the later checks can tell the defaults from the
    // contents of this file.
    scores.insertHighScore(999999, 50, 1, false, 0, u"Best");
    ASSERT_TRUE(scores.writeFile());
    const std::string good = readFileBytes(filePath());
    for (const int n : {1, 2}) {
        SCOPED_TRACE(n);
        std::string damaged = good;
        // Byte 71 is changed in the first round and byte 72 in the second, so the two kept files
        // differ and an overwritten copy would be noticed.
        damaged[70 + n] ^= 0x10;
        writeFile(damaged);
        GameConfiguration config = load();
        EXPECT_EQ(config.highScores[0].score, 100000);
        config.save();
        EXPECT_TRUE(config.writeFile()) << "a second write has nothing left to keep";
        EXPECT_EQ(readFileBytes(keptPath(n)), damaged);
    }
    EXPECT_NE(readFileBytes(keptPath(1)), readFileBytes(keptPath(2))) << "an earlier kept file stays";
    // The two rounds make four writes but only two kept files: a write sets a file aside only if
    // the load before it had refused that file.
    EXPECT_FALSE(std::filesystem::exists(keptPath(3)));
    EXPECT_EQ(load().highScores[0].score, 100000) << "the new file holds the defaults";
    const std::string log = readFileBytes(testUserFolder() + "Kestrov.log");
    EXPECT_NE(log.find("GameConfiguration::save(): Kestrov.hst could not be read; kept it as Kestrov.hst.refused.1"),
              std::string::npos);
}

TEST_F(GameConfigurationTest, PlayTimeGrowsOnlyBySavedRunTime)
{
    GameConfiguration config = load();
    wallClock += 90;
    config.save();
    EXPECT_EQ(config.playTime, 90u);

    // The clock went back behind the stored run start: that start stays,
    // and the play time does not move until the clock passes it.
    wallClock -= 500;
    GameConfiguration earlier = load();
    // With T as the first start, the save came at T + 90 and the clock now stands at T - 410, so
    // the expected value is T itself. Saving at a time before T must add nothing rather than a
    // negative span.
    EXPECT_EQ(earlier.runStart, wallClock + 500 - 90);
    earlier.save();
    EXPECT_EQ(earlier.playTime, 90u);

    wallClock += 1000;
    GameConfiguration later = load();
    // The clock is now at T + 590, past the stored start, so a new run begins here. The time
    // between the runs is not counted: 90 plus the next 30 seconds gives 120.
    EXPECT_EQ(later.runStart, wallClock);
    wallClock += 30;
    later.save();
    EXPECT_EQ(load().playTime, 120u);
}

TEST_F(GameConfigurationTest, SettingsOutsideTheirRangesTakeTheirDefaults)
{
    GameConfiguration config = load();
    config.audioQuality = 7;
    config.maxFramesPerSecond = 0;
    config.deadZone = -1;
    config.keyBindings[GameConfiguration::PRIMARY_FIRE][0] = 456;
    // The round trip above keeps controller index 3 and mouse button 2, so 4 here and 3 below are
    // the first values past the end.
    config.controllerIndex[1] = 4;
    config.mouseButtons[2] = 3;
    config.musicVolume = 0;
    ASSERT_TRUE(config.writeFile());

    const GameConfiguration read = load();
    EXPECT_EQ(read.audioQuality, 1);
    EXPECT_EQ(read.maxFramesPerSecond, 100);
    EXPECT_EQ(read.deadZone, 5);
    // A default belongs to its own slot: 57 is that of the first primary fire key, and the second
    // controller falls back to 1, not 0.
    EXPECT_EQ(read.keyBindings[GameConfiguration::PRIMARY_FIRE][0], 57);
    EXPECT_EQ(read.controllerIndex[1], 1);
    EXPECT_EQ(read.mouseButtons[2], 2);
    EXPECT_EQ(read.musicVolume, 0) << "in range, kept";
}

// Values that would reach past the country list, keep every heartbeat
// from the master server, or break the insertion of a high score.
TEST_F(GameConfigurationTest, CountryAndHighScoresOutsideTheirRangesAreMended)
{
    for (const HostileFiles::Settings& hostile : HostileFiles::settings()) {
        SCOPED_TRACE(hostile.name);
        // The file is removed at the end of each turn, so each set of spoiled values starts from
        // the defaults.
        GameConfiguration written = load();
        hostile.spoil(written);
        ASSERT_TRUE(written.writeFile());

        const GameConfiguration read = load();
        EXPECT_GE(read.countryIndex, 0);
        EXPECT_LT(read.countryIndex, GameConfiguration::COUNTRY_CHOICES);
        for (float axis : read.countryDirection) {
            // A NaN would fail both comparisons, so these two lines also demand that the axis is a
            // number.
            EXPECT_GE(axis, -1);
            EXPECT_LE(axis, 1);
        }
        // Strictly greater, so rows with equal scores may stand next to each other in either
        // order.
        const auto better = [](const HIGHSCOREENTRY& a, const HIGHSCOREENTRY& b) { return a.score > b.score; };
        EXPECT_TRUE(std::ranges::is_sorted(read.highScores, better));
        // Mending may reorder the rows but not drop, change or invent a score: both tables must
        // hold the same scores equally often.
        EXPECT_TRUE(std::ranges::is_permutation(read.highScores, written.highScores, {},
                                                &HIGHSCOREENTRY::score, &HIGHSCOREENTRY::score));
        std::filesystem::remove(filePath());
    }
    GameConfiguration last = load();
    last.countryIndex = GameConfiguration::COUNTRY_CHOICES - 1;
    last.countryDirection = {0, 1, 0};
    ASSERT_TRUE(last.writeFile());
    const GameConfiguration read = load();
    EXPECT_EQ(read.countryIndex, GameConfiguration::COUNTRY_CHOICES - 1) << "in range, kept";
    EXPECT_EQ(read.countryDirection, (std::array<float, 3>{0, 1, 0}));
}

TEST_F(GameConfigurationTest, UnbindingACodeClearsEveryBindingThatHoldsIt)
{
    GameConfiguration config = load();
    config.unbindKey(57);
    EXPECT_EQ(config.keyBindings[GameConfiguration::PRIMARY_FIRE][0], 0);
    EXPECT_EQ(config.keyBindings[GameConfiguration::PRIMARY_FIRE][1], 42);

    config.padBindings[GameConfiguration::PAD_MENU][0] = 20;
    config.keyBindings[GameConfiguration::MISSILE][1] = 20;
    // 20 is the default chat key and was just put into a pad and a key binding, so one call has to
    // clear three places of different kinds.
    config.unbindKey(20);
    EXPECT_EQ(config.chatKey, 0);
    EXPECT_EQ(config.padBindings[GameConfiguration::PAD_MENU][0], 0);
    EXPECT_EQ(config.keyBindings[GameConfiguration::MISSILE][1], 0);
    // In the bindings 0 means unbound, but here it is an ordinary value, so these arrays must come
    // through unbindKey() unchanged.
    EXPECT_EQ(config.mouseButtons, (std::array<int32_t, 3>{0, 1, 2}));
    EXPECT_EQ(config.controllerIndex, (std::array<int32_t, 2>{0, 1}));
}

}  // namespace
