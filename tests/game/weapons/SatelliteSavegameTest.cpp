/*
 * Saves a solo game whose ship carries a satellite that has fired, then loads the bytes into fresh
 * games. One test checks that type, owner, dock and shot count survive on every peer and that
 * firing goes on from the saved count. The other changes a byte at a time and checks that a docked
 * satellite still points back to its dock.
 */
#include "WeaponsFixture.h"

#include "engine/object/SavegamePacket.h"
#include "game/app/GameGlobal.h"
#include "game/core/Dock.h"
#include "game/weapons/SatelliteWeapons.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int KEY_M = 50;
constexpr int32_t FLU_GUN = 2;

MyRootObject& rootOf(NetRole& peer)
{
    return *HeadlessGame::rootOf(peer);
}

Dock* firstDock(const PlayerInfo& player)
{
    return static_cast<Dock*>(static_cast<OxaBase*>(player.getShip()->docks->firstChild));
}

// Steps until done() holds, for at most 300 frames. It is asked before each step and once more at
// the end, so a condition already met costs no step.
bool stepUntil(HeadlessGame& game, auto done)
{
    for (int frame = 0; frame < 5 * 60 && !done(); ++frame)
        game.step();
    return done();
}

// Empty bytes mean that no savegame was found.
struct Saved {
    std::vector<uint8_t> bytes;
    int32_t shotsFired = 0;
};

// A solo game whose ship caught a flu gun and fired it twice, then played
// its wave to the end, where the controller saved it.
Saved savedWithDockedFluGun()
{
    HeadlessGame game(quietSystemEnd({}));
    GameGlobal application;
    ProfileManager& profiles = application.profileManager;
    profiles.createProfile(u"Pilot");
    EXPECT_TRUE(game.join());
    game.shipsOnlyWatch();
    PlayerInfo* player = rootOf(game.host()).listPlayers().front();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(stepUntil(game, [&] { return player->getShip()->state == PlayerObject::STATE_ALIVE; }));
    // Released right on the dock, so the ship need not move to catch it.
    auto* satellite =
        static_cast<SatelliteWeapon*>(releaseSatelliteAt(game.host(), FLU_GUN, firstDock(*player)->position));
    game.input(0).holdKey(KEY_M);
    EXPECT_TRUE(stepUntil(game, [&] { return satellite->shotsFired == 2; }));
    game.input(0).releaseKey(KEY_M);
    const GameController& controller = *rootOf(game.host()).gameController;
    for (int frame = 0; frame < 120 * 60 && controller.state != GameController::STATE_HYPERSPACE; ++frame)
        game.step();
    // If the satellite had left the dock during the wave, the savegame would not hold what the
    // tests look for.
    EXPECT_EQ(firstDock(*player)->getSatellite(), satellite);
    const std::unique_ptr<SavegamePacket> packet =
        profiles.getCurrentProfile().loadSavegamePacket(ProfileData::SAVEGAME_WAVE, profiles.keys.savegameSalt);
    if (!packet)
        return {};
    // The bytes are copied because the packet ends with this function. The count is read after the
    // save, from the same satellite.
    return {std::vector<uint8_t>(packet->data(), packet->data() + packet->getLength()), satellite->shotsFired};
}

// Loads the savegame as a solo game's start does, before anyone joins: the
// controller's record, then a placeholder player that takes the rest.
bool load(HeadlessGame& game, std::vector<uint8_t> bytes)
{
    RoleScope scope(game.host());
    SavegamePacket packet;
    packet.doBytes(bytes.data(), int(bytes.size()));
    packet.rewindToRead();
    // The read order is fixed: controller first, then player. A refused controller record returns
    // before the placeholder is created.
    if (!rootOf(game.host()).gameController->resumeFrom(packet, GameController::SAVEGAME_WAVE))
        return false;
    PlayerInfo* player = rootOf(game.host()).createPlayer(PlayerInfo::PLACEHOLDER_OWNER, u"DummyPlayer");
    player->serializeGameState(false, packet);
    // Success means that every byte was used: a leftover tail counts as a failure just as a failed
    // read does.
    return !packet.isFailed() && packet.getPosition() == packet.getLength();
}

TEST(SatelliteSavegameTest, ALoadedGameKeepsTheDockedSatelliteWithItsTypeAndShots)
{
    const Saved saved = savedWithDockedFluGun();
    ASSERT_EQ(saved.shotsFired, 2);

    HeadlessGame game({});
    ASSERT_TRUE(load(game, saved.bytes));
    ASSERT_TRUE(game.join());
    for (NetRole* peer : game.peers()) {
        const PlayerInfo* player = rootOf(*peer).listPlayers().front();
        Dock* dock = firstDock(*player);
        // The dynamic_cast checks the type as well: an empty dock or another kind of satellite
        // gives null.
        const auto* satellite = dynamic_cast<const SatelliteFluGun*>(dock->getSatellite());
        ASSERT_NE(satellite, nullptr);
        EXPECT_EQ(satellite->getDock(), dock);
        EXPECT_EQ(satellite->playerOwnerOrNull(), player);
        EXPECT_EQ(satellite->shotsFired, saved.shotsFired);
    }
    EXPECT_EQ(game.compareAll(), "");

    const PlayerInfo* player = rootOf(game.host()).listPlayers().front();
    const auto* satellite = static_cast<const SatelliteWeapon*>(firstDock(*player)->getSatellite());
    ASSERT_TRUE(stepUntil(game, [&] { return player->getShip()->state == PlayerObject::STATE_ALIVE; }));
    game.input(0).holdKey(KEY_M);
    EXPECT_TRUE(stepUntil(game, [&] { return satellite->shotsFired == saved.shotsFired + 1; }))
        << "it fires on from its saved count";
}

// A damaged savegame loads or is refused, and whatever a dock holds
// afterwards is its own.
TEST(SatelliteSavegameTest, DamagedSavegamesNeverLeaveASatelliteOnTheWrongDock)
{
    const Saved saved = savedWithDockedFluGun();
    ASSERT_FALSE(saved.bytes.empty());
    // The fixed seed gives the same forty damaged savegames on every run, so a failing round can
    // be repeated by its number.
    std::mt19937 random(20261213);
    for (int round = 0; round < 40; ++round) {
        std::vector<uint8_t> bytes = saved.bytes;
        bytes[random() % bytes.size()] = uint8_t(random());
        HeadlessGame game({});
        // The result is ignored because both outcomes are allowed. Only the links between docks
        // and satellites are checked, and an empty dock passes.
        load(game, bytes);
        for (const PlayerInfo* player : rootOf(game.host()).listPlayers()) {
            for (BasicLink* link = player->getShip()->docks->firstChild; link; link = link->next) {
                const auto* dock = static_cast<Dock*>(static_cast<OxaBase*>(link));
                if (const Satellite* satellite = dock->getSatellite()) {
                    EXPECT_EQ(satellite->getDock(), dock) << round;
                }
            }
        }
        // The game must also keep running on whatever was loaded.
        game.step(2);
    }
}

}  // namespace
