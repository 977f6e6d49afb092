/*
 * Saves game states through ProfileData and reads them back, checking both the packets and the
 * files on disk. A savegame needs two things to be found: a flag in the profile and a file of its
 * own, whose name holds the profile's id. The file starts with a 16-byte digest over a salt and
 * the payload, so the tests spoil digest, payload, length or salt in turn and expect a null
 * packet. Refused files and files without a flag must stay on disk.
 */
#include "game/records/ProfileData.h"

#include "engine/base/FormatString.h"
#include "engine/base/Md5.h"
#include "engine/object/Packet.h"
#include "engine/object/SavegamePacket.h"
#include "game/records/ProfileFixture.h"
#include "game/records/SavegameFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Adds an open manager with one current profile to the fixture. The base class comes first, so the
// folder is empty and the engine and keys exist when the manager opens; on the way out the manager
// saves before the base removes the files.
class SavegameTest : public ProfileTest {
protected:
    SavegameTest() { profiles->createProfile(u"Saver"); }

    // Looks the profile up on each call, because a reference kept from before would dangle once a
    // test replaces the manager.
    ProfileData& profile() { return profiles->getCurrentProfile(); }
    uint32_t salt() const { return keys.savegameSalt; }
    std::string fileOf(int kind) { return wideToUtf8(profile().getSavegameFile(kind)); }

    // A game state as the game core would write it.
    static void writeState(SavegamePacket& packet, int32_t wave, std::u16string name)
    {
        // The same calls read a packet back, filling the variables they are given; a reader must
        // make them in this order.
        packet.doInt(wave);
        packet.doUString(name, -1);
        float progress = 0.25f;
        packet.doFloat(progress);
    }

    // Takes a wave from 0 to 9, as the number becomes one character of the name: 4 is saved as
    // "Wave 4".
    bool save(int kind, int32_t wave)
    {
        SavegamePacket packet;
        writeState(packet, wave, u"Wave " + std::u16string(1, char16_t(u'0' + wave)));
        return profile().saveSavegamePacket(kind, packet, salt());
    }

    std::unique_ptr<ProfileManager> profiles = openProfiles();
};

TEST_F(SavegameTest, ASavegameIsWrittenListedAndReadBack)
{
    EXPECT_FALSE(profile().hasSavegame(ProfileData::SAVEGAME_WAVE));
    EXPECT_EQ(profile().loadSavegamePacket(ProfileData::SAVEGAME_WAVE, salt()), nullptr);
    EXPECT_EQ(logText().find("Found saved game."), std::string::npos) << "no savegame: no message";

    ASSERT_TRUE(save(ProfileData::SAVEGAME_WAVE, 4));
    ASSERT_TRUE(save(ProfileData::SAVEGAME_PLANET, 0));
    // The kinds differ by one letter, W or P, followed by the id as eight hexadecimal digits.
    EXPECT_EQ(fileOf(ProfileData::SAVEGAME_WAVE),
              profilePath() + wideToUtf8(formatString(u".W%08x", profile().randomId)));
    EXPECT_EQ(fileOf(ProfileData::SAVEGAME_PLANET),
              profilePath() + wideToUtf8(formatString(u".P%08x", profile().randomId)));
    EXPECT_TRUE(profile().hasSavegame(ProfileData::SAVEGAME_WAVE));
    EXPECT_TRUE(profile().hasSavegame(ProfileData::SAVEGAME_PLANET));

    // The digest of the salt and the payload, then the payload.
    const std::string bytes = readFileBytes(fileOf(ProfileData::SAVEGAME_WAVE));
    ASSERT_GT(bytes.size(), 16u);
    uint8_t digest[16];
    // Computes the digest independently of the loading code, over everything behind the first 16
    // bytes.
    md5DigestKeyed(digest, salt(), bytes.data() + 16, bytes.size() - 16);
    EXPECT_EQ(bytes.substr(0, 16), std::string(reinterpret_cast<const char*>(digest), 16));

    const std::unique_ptr<SavegamePacket> packet = profile().loadSavegamePacket(ProfileData::SAVEGAME_WAVE, salt());
    ASSERT_NE(packet, nullptr);
    // Starts from values other than the stored 4, "Wave 4" and 0.25, so a read that fills nothing
    // is noticed.
    int32_t wave = 0;
    std::u16string name;
    float progress = 0;
    packet->doInt(wave);
    packet->doUString(name, -1);
    packet->doFloat(progress);
    EXPECT_FALSE(packet->isFailed());
    EXPECT_EQ(packet->getPosition(), packet->getLength()) << "read to its end";
    EXPECT_EQ(wave, 4);
    EXPECT_EQ(name, u"Wave 4");
    EXPECT_EQ(progress, 0.25f);
    EXPECT_NE(logText().find("ProfileData::loadSavegamePacket(): Found saved game. Loading..."), std::string::npos);
    EXPECT_NE(logText().find("ProfileData::loadSavegamePacket(): Done."), std::string::npos);

    // The flags travel with the profile file; the savegames stay beside it.
    ASSERT_TRUE(profiles->save());
    // Closed before the next one opens; a plain assignment would open the new manager first and
    // let the old one save after it.
    profiles.reset();
    profiles = openProfiles();
    EXPECT_TRUE(profile().hasSavegame(ProfileData::SAVEGAME_PLANET));
    EXPECT_NE(profile().loadSavegamePacket(ProfileData::SAVEGAME_PLANET, salt()), nullptr);
}

TEST_F(SavegameTest, ADamagedSavegameIsRefusedAndLeftOnDisk)
{
    ASSERT_TRUE(save(ProfileData::SAVEGAME_WAVE, 7));
    const std::string good = readFileBytes(fileOf(ProfileData::SAVEGAME_WAVE));
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Byte 20 lies behind the 16-byte digest, byte 3 below lies within it.
    std::string payloadFlipped = good;
    payloadFlipped[20] ^= 0x01;
    std::string digestFlipped = good;
    digestFlipped[3] ^= 0x80;
    // The first two have a fitting length and fail on the digest; the last two are refused for
    // their length, 15 being one byte short of a digest, and the long one carrying more payload
    // than a packet's default capacity.
    const Case cases[] = {
        {"a payload byte changed", payloadFlipped, "Corrupted saved game. Discarding."},
        {"a digest byte changed", digestFlipped, "Corrupted saved game. Discarding."},
        {"shorter than its digest", good.substr(0, 15), "Invalid saved game. Discarding."},
        {"longer than any savegame", good + std::string(size_t(Packet::DEFAULT_CAPACITY), 'x'),
         "Invalid saved game. Discarding."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(fileOf(ProfileData::SAVEGAME_WAVE), c.bytes);
        // Two cases share each message, so the search starts at the end of the log so far.
        const size_t before = logText().size();
        EXPECT_EQ(profile().loadSavegamePacket(ProfileData::SAVEGAME_WAVE, salt()), nullptr);
        EXPECT_NE(logText().find(c.message, before), std::string::npos);
        EXPECT_EQ(readFileBytes(fileOf(ProfileData::SAVEGAME_WAVE)), c.bytes);
    }
    // The file is intact again, so the salt alone makes the digest differ.
    writeBytes(fileOf(ProfileData::SAVEGAME_WAVE), good);
    EXPECT_EQ(profile().loadSavegamePacket(ProfileData::SAVEGAME_WAVE, salt() + 1), nullptr) << "another salt";
}

TEST_F(SavegameTest, ADigestOfTheSaltAloneIsAnEmptySavegame)
{
    // Set by hand, since the file is written without the save that raises the flag.
    profile().savegamePresent[ProfileData::SAVEGAME_WAVE] = true;
    uint8_t digest[16];
    // With no payload the file is exactly 16 bytes, the shortest that loads. The result is a
    // packet of length 0, not null.
    md5DigestKeyed(digest, salt(), nullptr, 0);
    writeBytes(fileOf(ProfileData::SAVEGAME_WAVE), std::string(reinterpret_cast<const char*>(digest), 16));
    const std::unique_ptr<SavegamePacket> packet = profile().loadSavegamePacket(ProfileData::SAVEGAME_WAVE, salt());
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->getLength(), 0);
}

TEST_F(SavegameTest, AFlagWithoutItsFileOrAFileWithoutItsFlagIsNoSavegame)
{
    ASSERT_TRUE(save(ProfileData::SAVEGAME_WAVE, 2));
    // The flag is still up, so the missing file alone must make both calls report no savegame,
    // without a log message.
    std::filesystem::remove(fileOf(ProfileData::SAVEGAME_WAVE));
    EXPECT_FALSE(profile().hasSavegame(ProfileData::SAVEGAME_WAVE));
    EXPECT_EQ(profile().loadSavegamePacket(ProfileData::SAVEGAME_WAVE, salt()), nullptr);
    EXPECT_EQ(logText().find("Found saved game."), std::string::npos);

    ASSERT_TRUE(save(ProfileData::SAVEGAME_WAVE, 2));
    // Now the other way round: the file is there and the flag is down.
    profile().savegamePresent[ProfileData::SAVEGAME_WAVE] = false;
    EXPECT_EQ(profile().loadSavegamePacket(ProfileData::SAVEGAME_WAVE, salt()), nullptr);
    EXPECT_TRUE(std::filesystem::exists(fileOf(ProfileData::SAVEGAME_WAVE))) << "files are never deleted";
}

TEST_F(SavegameTest, AFailedWriteKeepsThePreviousSavegameAndSaysSo)
{
    ASSERT_TRUE(save(ProfileData::SAVEGAME_WAVE, 3));
    const std::string previous = readFileBytes(fileOf(ProfileData::SAVEGAME_WAVE));
    // The temporary file cannot be made where a folder stands.
    std::filesystem::create_directory(fileOf(ProfileData::SAVEGAME_WAVE) + ".tmp");
    EXPECT_FALSE(save(ProfileData::SAVEGAME_WAVE, 5));
    EXPECT_EQ(readFileBytes(fileOf(ProfileData::SAVEGAME_WAVE)), previous);
    EXPECT_NE(logText().find("ProfileData::saveSavegamePacket(): The saved game was not written"), std::string::npos);

    // This kind has never been saved, so a failed first write must not raise its flag; the profile
    // would otherwise list a game that has no file.
    EXPECT_FALSE(profile().hasSavegame(ProfileData::SAVEGAME_PLANET));
    std::filesystem::create_directory(fileOf(ProfileData::SAVEGAME_PLANET) + ".tmp");
    EXPECT_FALSE(save(ProfileData::SAVEGAME_PLANET, 0));
    EXPECT_FALSE(profile().savegamePresent[ProfileData::SAVEGAME_PLANET]) << "the flag stays down";
}

TEST_F(SavegameTest, AnUnknownKindIsAFaultOfTheProgram)
{
    // Kinds 0 and 1 exist, so 2 is the first beyond them. The call ends the process, so the test
    // framework runs it in a child process and checks its exit code and error output.
    EXPECT_EXIT(profile().getSavegameFile(2), ::testing::ExitedWithCode(255), "Should not be here.");
}

}  // namespace
