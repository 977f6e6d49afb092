/*
 * Plays a headless solo game until its controller saves, lets that game go, starts a second one on
 * the same profile and checks what it continues with. What passes between the games is the profile
 * with its savegames, while the log tells which savegame was found or why it was refused. The
 * first game lives in its own block because it must be gone before the next one starts. Later
 * tests tamper with the savegame in between, to see a new game start or a bad value mended.
 */
#include "engine/object/OxaBase.h"
#include "engine/object/RuntimeClass.h"
#include "engine/object/SavegamePacket.h"
#include "game/records/Global.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/ContextStarfield.h"
#include "game/core/PlayerObject.h"
#include "game/effects/PlanetData.h"
#include "game/effects/Starfield.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/weapons/Weapon.h"
#include "harness/HostileFiles.h"
#include "harness/SoloGame.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using State = GameController::State;

constexpr int32_t BONUS_POINTS = 12345;
constexpr int32_t MISSILES = 4;
constexpr int32_t WEAPON_TYPE = 3;
constexpr int32_t WEAPON_LEVEL = 6;

GameController& controllerOf(NetRole& peer)
{
    // Neither the root object nor its controller is checked for null, so the peer must already
    // have both; the tests call this after a successful join.
    return *HeadlessGame::rootOf(peer)->gameController;
}

// Each game's engine starts the log afresh.
std::string logText()
{
    return readFileBytes(testUserFolder() + "Kestrov.log");
}

// What the host's player had when the controller saved.
struct Saved {
    // The field order matters: savedOf and the star system test fill this struct by position.
    int32_t score = 0;
    int32_t lives = 0;
    int32_t missiles = 0;
    int32_t weaponType = 0;
    int32_t weaponLevel = 0;
};

// Goes through the ship to its weapon without null checks, so the player must have both at the
// time of the call.
Saved savedOf(const PlayerInfo& player)
{
    const Weapon* weapon = player.getShip()->weapon;
    return {player.score, player.lives, player.missiles, weapon->typeId, weapon->getPowerLevel()};
}

// The reference belongs to the given game's profile manager and must not be kept beyond that game.
ProfileData& profileOf(HeadlessGame& game)
{
    return game.application().profileManager.getCurrentProfile();
}

// Gives the player points, missiles and a weapon of its own, then plays on
// until the controller saves with that wave index.
Saved playUntilSaved(HeadlessGame& game, int waveIndex)
{
    // Only the game that saves creates a profile. The games that resume create none and take up
    // the one left behind.
    game.application().profileManager.createProfile(u"Pilot");
    EXPECT_TRUE(game.join());
    game.shipsOnlyWatch();
    PlayerInfo& player = *soloPlayerOf(game.host());
    {
        RoleScope scope(game.host());
        player.rpc_local_addScore(BONUS_POINTS);
        player.rpc_local_setMissiles(MISSILES);
        player.getShip()->rpc_local_installWeapon(WEAPON_TYPE, WEAPON_LEVEL);
    }
    const GameController& host = controllerOf(game.host());
    // Both conditions must hold, as a save with another wave index may come first. The limit of
    // 200 on the game's time ends the loop if the awaited save never comes, and the state check
    // after it then reports that.
    while (!(host.state == State::STATE_SAVING && host.waveIndex == waveIndex) && game.time < 200) {
        if (host.state == State::STATE_WAVE_RUNNING)
            game.strikeAllEnemies();
        game.step();
    }
    EXPECT_EQ(host.state, State::STATE_SAVING);
    // Taken while the host is still in its saving state, so whatever the caller changes afterwards
    // is missing from the snapshot.
    return savedOf(player);
}

void expectResumed(HeadlessGame& game, int waveIndex, const Saved& expected)
{
    for (NetRole* peer : game.peers()) {
        const GameController& controller = controllerOf(*peer);
        EXPECT_EQ(controller.waveIndex, waveIndex);
        EXPECT_TRUE(controller.bResumed);
        // A failed ASSERT leaves only this helper, not the calling test. It has to precede
        // soloPlayerOf, which needs the one player to be there.
        ASSERT_EQ(HeadlessGame::rootOf(*peer)->listPlayers().size(), 1u);
        const PlayerInfo& player = *soloPlayerOf(*peer);
        EXPECT_EQ(player.ownerHostUID, uint32_t(game.client(0).hostUID)) << "the placeholder went to the pilot";
        const Saved now = savedOf(player);
        EXPECT_EQ(now.score, expected.score);
        EXPECT_EQ(now.lives, expected.lives);
        EXPECT_EQ(now.missiles, expected.missiles);
        EXPECT_EQ(now.weaponType, expected.weaponType);
        EXPECT_EQ(now.weaponLevel, expected.weaponLevel);
    }
}

TEST(ResumeGameTest, AGameSavedAfterAWaveContinuesAtTheNextWaveWithoutTheLifeLostSince)
{
    Saved saved;
    {
        HeadlessGame first(menuSoloGame(3));
        saved = playUntilSaved(first, 4);
        ASSERT_GE(saved.score, BONUS_POINTS);
        PlayerInfo& player = *soloPlayerOf(first.host());
        RoleScope scope(first.host());
        // The life goes after the snapshot was returned, so saved.lives still holds the count from
        // before.
        player.rpc_local_setLives(player.lives - 1);
    }

    // No start wave is given here, so wave 4 can only come from the savegame.
    HeadlessGame game(menuSoloGame());
    ASSERT_TRUE(game.join());
    EXPECT_NE(logText().find("Found savegame type 0."), std::string::npos);
    // A life lost after saving is not handed back by resuming: with 3 lives in the snapshot, the
    // resumed game must show 2.
    --saved.lives;
    expectResumed(game, 4, saved);
    EXPECT_EQ(game.runInAgreement(30), "");
    const GameController& host = controllerOf(game.host());
    while (host.state != State::STATE_WAVE_RUNNING && game.time < 30)
        game.step();
    EXPECT_EQ(host.waveIndex, 4);
    EXPECT_NE(host.currentWave, nullptr);
}

// A resumed game skips the story that colours the background: it takes the
// star system's colour all the same.
TEST(ResumeGameTest, AResumedGameShowsTheStarSystemsStarfield)
{
    constexpr int SEVENTH_SYSTEM_WAVE = 60;
    {
        HeadlessGame first(menuSoloGame(SEVENTH_SYSTEM_WAVE));
        playUntilSaved(first, SEVENTH_SYSTEM_WAVE + 1);
    }
    HeadlessGame game(menuSoloGame());
    ASSERT_TRUE(game.join());
    game.step(10);
    const int32_t style = PlanetData::getStarfieldStyle(6);
    // With the normal style, the comparison below could pass without any colour having been
    // applied.
    ASSERT_NE(style, Starfield::STYLE_NORMAL);
    EXPECT_EQ(controllerOf(game.client(0)).starfieldContext->starfield->style, style);
}

TEST(ResumeGameTest, TheWaveSavegameComesFirstAndTheStarSystemOneServesWithoutIt)
{
    Saved saved;
    {
        HeadlessGame first(menuSoloGame(19));
        saved = playUntilSaved(first, 20);
    }
    {
        // Both savegames are present in this round, and the resumed score and lives must be those
        // of the wave savegame.
        HeadlessGame game(menuSoloGame());
        ASSERT_TRUE(game.join());
        expectResumed(game, 20, saved);
        // As a lost game leaves the profile: only the star system's savegame.
        profileOf(game).savegamePresent[ProfileData::SAVEGAME_WAVE] = false;
    }
    HeadlessGame game(menuSoloGame());
    ASSERT_TRUE(game.join());
    EXPECT_NE(logText().find("Found savegame type 1."), std::string::npos);
    // The star system's savegame keeps missiles and weapon but starts over with no points and full
    // lives. A snapshot with 12345 points or more is therefore expected back with 0.
    const Saved systemStart{0, PlayerInfo::START_LIVES, saved.missiles, saved.weaponType, saved.weaponLevel};
    expectResumed(game, 20, systemStart);
    EXPECT_EQ(controllerOf(game.host()).planet, 2);
    EXPECT_EQ(game.runInAgreement(30), "");
}

TEST(ResumeGameTest, ASavegameThatDoesNotReadBackStartsANewGame)
{
    std::vector<uint8_t> good;
    uint32_t salt = 0;
    {
        HeadlessGame first(menuSoloGame(3));
        playUntilSaved(first, 4);
        // Copied out because the salt is needed to write the altered savegames after this game has
        // gone.
        salt = first.application().profileManager.keys.savegameSalt;
        const std::unique_ptr<SavegamePacket> packet =
            profileOf(first).loadSavegamePacket(ProfileData::SAVEGAME_WAVE, salt);
        ASSERT_NE(packet, nullptr);
        good.assign(packet->data(), packet->data() + packet->getLength());
    }
    // Makes sure that overwriting the first byte and cutting off the last three stay within the
    // payload.
    ASSERT_GT(good.size(), 8u);
    std::vector<uint8_t> outside = good;
    outside[0] = 120;
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    // Only the first case is written with a wrong salt, which is reported as corruption. The other
    // three carry the right salt, so they pass that check and fail when their content is read.
    const struct {
        const char* name;
        std::vector<uint8_t> payload;
        uint32_t salt;
        const char* message;
    } cases[] = {
        {"another salt", good, salt + 1, "Corrupted saved game. Discarding."},
        {"a wave outside the campaign", outside, salt, "The saved game does not read back."},
        {"cut short in the player's record", std::vector<uint8_t>(good.begin(), good.end() - 3), salt,
         "The saved game does not read back."},
        {"a byte left over", longer, salt, "The saved game does not read back."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            HeadlessGame previous(menuSoloGame());
            SavegamePacket packet;
            // The copy gives doBytes a writable buffer and leaves the table's payload as it is.
            std::vector<uint8_t> bytes = c.payload;
            packet.doBytes(bytes.data(), int(bytes.size()));
            ASSERT_TRUE(profileOf(previous).saveSavegamePacket(ProfileData::SAVEGAME_WAVE, packet, c.salt));
        }

        HeadlessGame game(menuSoloGame());
        ASSERT_TRUE(game.join());
        EXPECT_NE(logText().find(c.message), std::string::npos);
        for (NetRole* peer : game.peers()) {
            const GameController& controller = controllerOf(*peer);
            EXPECT_EQ(controller.waveIndex, 0);
            EXPECT_FALSE(controller.bResumed);
            ASSERT_EQ(HeadlessGame::rootOf(*peer)->listPlayers().size(), 1u);
            const PlayerInfo& player = *soloPlayerOf(*peer);
            EXPECT_FALSE(player.isPlaceholder());
            EXPECT_EQ(player.score, 0);
            EXPECT_EQ(player.lives, PlayerInfo::START_LIVES);
        }
        EXPECT_EQ(game.runInAgreement(30), "");
    }
}

// Savegames that hold what play never leaves there: the loader refuses the
// whole game or mends the value, and a score at the edge of its range stops
// there on the next kill instead of wrapping.
TEST(ResumeGameTest, ASavegameWithValuesOutsidePlayIsRefusedOrMended)
{
    using HostileFiles::Answer;
    constexpr int32_t NEXT_KILL = 5000;
    constexpr int32_t TOP = std::numeric_limits<int32_t>::max();
    for (const HostileFiles::Savegame& hostile : HostileFiles::savegames()) {
        SCOPED_TRACE(hostile.name);
        int32_t savedScore = 0;
        {
            HeadlessGame first(menuSoloGame(3));
            first.application().profileManager.createProfile(u"Pilot");
            ASSERT_TRUE(first.join());
            HostileFiles::saveSpoiledGame(first, hostile);
            savedScore = soloPlayerOf(first.host())->score;
        }
        HeadlessGame game(menuSoloGame());
        ASSERT_TRUE(game.join());
        const std::string log = logText();
        const GameController& host = controllerOf(game.host());
        PlayerInfo& player = *soloPlayerOf(game.host());
        // A mended game counts as resumed, just like one that is kept; only a refusal starts
        // afresh.
        EXPECT_EQ(host.bResumed, hostile.answer != Answer::REFUSED);
        switch (hostile.answer) {
        case Answer::REFUSED:
            EXPECT_NE(log.find("The saved game does not read back."), std::string::npos);
            EXPECT_EQ(host.waveIndex, 0);
            EXPECT_EQ(player.lives, PlayerInfo::START_LIVES);
            break;
        case Answer::MENDED:
            EXPECT_NE(log.find("time is out of range"), std::string::npos);
            EXPECT_TRUE(std::isfinite(host.gameStats.time));
            break;
        case Answer::KEPT: {
            EXPECT_EQ(player.score, savedScore);
            // Noted before the kill, since a single kill may bring at most one extra life, however
            // high the score.
            const int32_t lives = player.lives;
            {
                RoleScope scope(game.host());
                player.rpc_local_addScore(NEXT_KILL);
            }
            // The sum is formed in 64 bits so that the expectation itself cannot overflow. A saved
            // score of 2147483647 plus 5000 gives 2147488647, which is capped at 2147483647; a
            // wrapped score would be negative and fail.
            EXPECT_GE(player.score, std::min<int64_t>(int64_t(savedScore) + NEXT_KILL, TOP));
            // A threshold that wrapped past the top of its range would be negative.
            EXPECT_GT(player.nextExtraLifeScore, 0);
            EXPECT_LE(player.lives, lives + 1);
            break;
        }
        }
        EXPECT_EQ(game.runInAgreement(10), "");
    }
}

// An object that counts how often its class was made.
class MadeCounter : public OxaBase {
public:
    OXA_DECLARE_CLASS()
    MadeCounter() { ++made; }
    // Counts across all games of the process and never goes down, so a test has to compare two
    // readings instead of expecting a fixed number.
    static inline int made = 0;
};

}  // namespace

// Registering the class makes it known to the engine, so the refusal tested below cannot be put
// down to an unknown class.
OXA_REGISTER_CLASS_ID(MadeCounter, 0x7E570401, OxaBase);

namespace {

// The only objects a savegame carries are the docked satellites: a file
// naming any other class is refused before an object of it is made.
TEST(ResumeGameTest, ASavegameNamingAClassNoSavegameHoldsIsRefusedBeforeItIsMade)
{
    // The last member is a factory that supplies the counted object in place of a satellite.
    const HostileFiles::Savegame hostile{"a counted object where a satellite belongs", HostileFiles::dockASatellite,
                                         HostileFiles::Answer::REFUSED, []() -> OxaBase* { return new MadeCounter; }};
    {
        HeadlessGame first(menuSoloGame(3));
        first.application().profileManager.createProfile(u"Pilot");
        ASSERT_TRUE(first.join());
        HostileFiles::saveSpoiledGame(first, hostile);
    }
    // Read after the spoiled game was saved, because the factory makes counters of its own. Any
    // increase from here on would come from loading.
    const int madeBefore = MadeCounter::made;
    HeadlessGame game(menuSoloGame());
    ASSERT_TRUE(game.join());
    EXPECT_EQ(MadeCounter::made, madeBefore);
    const std::string log = logText();
    // Two messages are expected: one for the object that was turned away, and one for the whole
    // savegame being given up because of it.
    EXPECT_NE(log.find("Refused a saved object of class"), std::string::npos);
    EXPECT_NE(log.find("The saved game does not read back."), std::string::npos);
    EXPECT_FALSE(controllerOf(game.host()).bResumed);
    EXPECT_EQ(soloPlayerOf(game.host())->lives, PlayerInfo::START_LIVES);
}

}  // namespace
