#include "engine/object/SavegamePacket.h"
#include "game/core/Dock.h"
#include "game/core/GameController.h"
#include "game/core/GameServer.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/records/Stats.h"
#include "game/weapons/Satellite.h"
#include "game/weapons/Weapon.h"
#include "harness/HeadlessGame.h"
#include "harness/QuietWave.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using State = GameController::State;
using Kind = GameController::SavegameKind;

constexpr int SYSTEMS = 12;
constexpr int WAVES_PER_SYSTEM = 10;
constexpr double SYSTEM_END_LIMIT = 300;
constexpr int AGREEMENT_TICKS = 40;
constexpr int32_t SATELLITE_TYPE = 1;

GameController& controllerOf(NetRole& peer)
{
    return *HeadlessGame::rootOf(peer)->gameController;
}

PlayerInfo& firstPlayerOf(NetRole& peer)
{
    return *HeadlessGame::rootOf(peer)->listPlayers().front();
}

// What a savegame carries, as the host holds it.
struct Carried {
    int32_t waveIndex = 0, planet = 0, waveInPlanet = 0, difficulty = 0;
    float gameProgress = 0, planetProgress = 0;
    Stats chapter, total;
    int32_t score = 0, lives = 0, missiles = 0, food = 0;
    int32_t weaponType = 0, weaponLevel = 0;
    std::vector<int32_t> satellites;

    auto position() const
    {
        return std::tuple(waveIndex, planet, waveInPlanet, difficulty, gameProgress, planetProgress);
    }
    auto record() const { return std::tuple(score, lives, food); }
    auto ship() const { return std::tuple(missiles, weaponType, weaponLevel, satellites); }
};

// The satellite type in each dock, -1 for an empty one.
std::vector<int32_t> satellitesOf(const PlayerObject& ship)
{
    std::vector<int32_t> held;
    for (BasicLink* link = ship.docks ? ship.docks->firstChild : nullptr; link; link = link->next) {
        const Satellite* satellite = static_cast<Dock*>(static_cast<OxaBase*>(link))->getSatellite();
        held.push_back(satellite ? satellite->satelliteType : -1);
    }
    return held;
}

Carried carriedBy(NetRole& host)
{
    const GameController& controller = controllerOf(host);
    const PlayerInfo& player = firstPlayerOf(host);
    const PlayerObject& ship = *player.getShip();
    return {controller.waveIndex,
            controller.planet,
            controller.waveInPlanet,
            controller.difficulty,
            controller.gameProgress,
            controller.planetProgress,
            controller.chapterStats,
            controller.gameStats,
            player.score,
            player.lives,
            player.missiles,
            player.food,
            ship.weapon->typeId,
            ship.weapon->getPowerLevel(),
            satellitesOf(ship)};
}

// The bytes the controller writes to the host's profile: its own part, then
// the first player's.
std::vector<uint8_t> savegameOf(NetRole& host, Kind kind)
{
    RoleScope scope(host);
    const bool bPartial = kind == GameController::SAVEGAME_PLANET;
    SavegamePacket packet;
    controllerOf(host).serializeGameState(bPartial, packet);
    firstPlayerOf(host).serializeGameState(bPartial, packet);
    return std::vector<uint8_t>(packet.data(), packet.data() + packet.getLength());
}

void fillToRead(SavegamePacket& packet, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> copy = bytes;
    packet.doBytes(copy.data(), int(copy.size()));
    packet.rewindToRead();
}

// The first player takes points, missiles, food, a weapon and a docked
// satellite of its own, so that a savegame carries more than a new game's
// start.
void equipFirstPlayer(HeadlessGame& game)
{
    RoleScope scope(game.host());
    PlayerInfo& player = firstPlayerOf(game.host());
    player.rpc_local_addScore(54321);
    player.rpc_local_setMissiles(3);
    player.rpc_local_setFood(7);
    player.getShip()->rpc_local_installWeapon(2, 5);
    Satellite* satellite = Satellite::createByType(SATELLITE_TYPE);
    GameController::registerNew(satellite);
    satellite->rpc_local_spawn(0.0f, 0.0f, Unsent(0));
    satellite->rpc_local_netPostReplicate();
    satellite->rpc_local_netPostInitialState();
    controllerOf(game.host()).freeSatellites->rpc_local_addChild(satellite);
    static_cast<Dock*>(static_cast<OxaBase*>(player.getShip()->docks->firstChild))->rpc_local_dockSatellite(satellite);
}

// The game at the next network tick after the host saved at the end of the
// star system, with both kinds of savegame it wrote then.
struct SystemEnd {
    std::vector<uint8_t> wave, planet;
    Carried held;
};

void playToSystemEnd(int system, SystemEnd& end)
{
    // The system's last wave is a quiet one: the savegame is what is tested,
    // not the boss.
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK,
                       .players = 4,
                       .startWave = system * WAVES_PER_SYSTEM + 9,
                       .startWaveClass = quietWaveClass()});
    ASSERT_TRUE(game.join());
    game.shipsOnlyWatch();
    equipFirstPlayer(game);
    const GameController& host = controllerOf(game.host());
    while (!(host.state == State::STATE_SAVING && host.waveInPlanet == 0) && game.time < SYSTEM_END_LIMIT) {
        if (host.state == State::STATE_WAVE_RUNNING)
            game.strikeAllEnemies();
        game.step();
    }
    ASSERT_EQ(host.state, State::STATE_SAVING) << "system " << system + 1;
    end.wave = savegameOf(game.host(), GameController::SAVEGAME_WAVE);
    end.planet = savegameOf(game.host(), GameController::SAVEGAME_PLANET);
    const int savedTick = game.hostTicks;
    while (game.hostTicks == savedTick)
        ASSERT_EQ(game.stepAndCompare(), "");
    end.held = carriedBy(game.host());
}

// A fresh four-player game resumed from the bytes: every peer agrees over
// some network ticks; then the host holds what the savegame carried. The
// players of a network game start afresh, so the first player's record is
// read back into the host's player last, as a solo game reads it into its
// placeholder.
void expectResumed(int system, const std::vector<uint8_t>& bytes, Kind kind, const Carried& held)
{
    SCOPED_TRACE(testing::Message() << "system " << system + 1 << ", savegame kind " << kind);
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 4});
    SavegamePacket packet;
    fillToRead(packet, bytes);
    {
        RoleScope scope(game.host());
        ASSERT_TRUE(controllerOf(game.host()).resumeFrom(packet, kind));
    }
    ASSERT_TRUE(game.join());
    EXPECT_EQ(game.runInAgreement(AGREEMENT_TICKS), "");
    for (NetRole* peer : game.peers())
        EXPECT_EQ(controllerOf(*peer).waveIndex, held.waveIndex);

    RoleScope scope(game.host());
    firstPlayerOf(game.host()).serializeGameState(kind == GameController::SAVEGAME_PLANET, packet);
    ASSERT_FALSE(packet.isFailed());
    const Carried now = carriedBy(game.host());
    EXPECT_EQ(now.position(), held.position());
    EXPECT_EQ(now.ship(), held.ship());
    if (kind == GameController::SAVEGAME_WAVE) {
        EXPECT_EQ(now.chapter, held.chapter);
        EXPECT_EQ(now.total, held.total);
        EXPECT_EQ(now.record(), held.record());
    }
}

// Every star system but the last ends with both savegames; the last ends
// the campaign instead.
class SystemSavegameTest : public ::testing::TestWithParam<int> {};

TEST_P(SystemSavegameTest, BothSavegamesResumeToTheUninterruptedGameOnEveryPeer)
{
    const int system = GetParam();
    SystemEnd end;
    playToSystemEnd(system, end);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(end.held.waveIndex, (system + 1) * WAVES_PER_SYSTEM);
    ASSERT_FALSE(end.held.satellites.empty());
    EXPECT_EQ(end.held.satellites.front(), SATELLITE_TYPE);
    expectResumed(system, end.wave, GameController::SAVEGAME_WAVE, end.held);
    expectResumed(system, end.planet, GameController::SAVEGAME_PLANET, end.held);
}

INSTANTIATE_TEST_SUITE_P(EveryStarSystem, SystemSavegameTest, ::testing::Range(0, SYSTEMS - 1));

}  // namespace
