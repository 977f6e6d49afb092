/*
 * Makes saves, profiles, settings and recordings that hold values or objects the game would not
 * normally write. Three constant tables pair a named edit with the answer expected of the loader.
 * saveSpoiledGame applies a savegame edit to the host's live objects and stores the result in the
 * current profile. HollowRecording takes the other path: it lets a client record ordinary play,
 * gathers hand-written commands in one packet, and appends that packet to the recording before
 * playback.
 */
#include "harness/HostileFiles.h"

#include "engine/app/ContextBlender.h"
#include "engine/net/NetRecorder.h"
#include "engine/net/NetRole.h"
#include "engine/object/RPC.h"
#include "engine/object/SavegamePacket.h"
#include "game/records/GameConfiguration.h"
#include "game/records/Global.h"
#include "game/records/ProfileData.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/Dock.h"
#include "game/core/PlayerInfo.h"
#include "game/core/GameServer.h"
#include "game/core/GameClient.h"
#include "game/core/PlayerObject.h"
#include "game/weapons/Satellite.h"
#include "harness/HeadlessGame.h"

#include <limits>
#include <memory>
#include <utility>

namespace HostileFiles {

// Registers before it spawns and docks, so it must run while the host is the current role. The
// player needs a ship with at least one dock, since the first one is used unchecked.
void dockASatellite(GameController& controller, PlayerInfo& player)
{
    Satellite* satellite = Satellite::createByType(0);
    GameController::registerNew(satellite);
    satellite->rpc_local_spawn(0.0f, 0.0f, Unsent(0));
    satellite->rpc_local_netPostReplicate();
    satellite->rpc_local_netPostInitialState();
    controller.freeSatellites->rpc_local_addChild(satellite);
    auto* dock = static_cast<Dock*>(static_cast<OxaBase*>(player.getShip()->docks->firstChild));
    dock->rpc_local_dockSatellite(satellite);
}

namespace {

// Writes its stranger in place of every satellite.
class StrangerPacket : public SavegamePacket {
public:
    // Takes ownership of the stranger; with null the packet writes everything as its base does.
    explicit StrangerPacket(OxaBase* stranger) : stranger(stranger) {}

    bool doPointer2(OxaBase*& object) override
    {
        if (!stranger || !objectCast<Satellite>(object))
            return SavegamePacket::doPointer2(object);
        // The pointer comes by reference, so a local one is handed on: the game's own reference
        // keeps its satellite and only the written data names the stranger.
        OxaBase* written = stranger.get();
        return SavegamePacket::doPointer2(written);
    }

private:
    std::unique_ptr<OxaBase> stranger;
};

// Every ordered comparison with a NaN is false, so a check such as "below zero" does not catch it.
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr float NOT_A_NUMBER_F = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE_F = std::numeric_limits<float>::infinity();

constexpr Savegame SAVEGAMES[] = {
    {"lives below zero", [](GameController&, PlayerInfo& p) { p.lives = -3; }, Answer::REFUSED},
    {"food below zero", [](GameController&, PlayerInfo& p) { p.food = -100; }, Answer::REFUSED},
    {"missiles below zero", [](GameController&, PlayerInfo& p) { p.missiles = -7; }, Answer::REFUSED},
    {"extra-life step of zero", [](GameController&, PlayerInfo& p) { p.extraLifeStep = 0; }, Answer::REFUSED},
    {"game progress not a number", [](GameController& c, PlayerInfo&) { c.gameProgress = NOT_A_NUMBER_F; },
     Answer::REFUSED},
    {"star-system progress infinite", [](GameController& c, PlayerInfo&) { c.planetProgress = INFINITE_F; },
     Answer::REFUSED},
    {"statistics time not a number", [](GameController& c, PlayerInfo&) { c.gameStats.time = NOT_A_NUMBER; },
     Answer::MENDED},
    {"score near the top",
     [](GameController&, PlayerInfo& p) {
         // 300 below the largest int32_t, 2147483647, so a gain of 301 points no longer fits.
         p.score = 2147483347;
         p.nextExtraLifeScore = std::numeric_limits<int32_t>::max();
     },
     Answer::KEPT},
    {"next extra life near the top",
     [](GameController&, PlayerInfo& p) {
         // The next extra life is 1000 points away, and adding the step to its threshold would
         // give 3147000000, past the int32_t range.
         p.score = 2146999000;
         p.nextExtraLifeScore = 2147000000;
         p.extraLifeStep = 1000000000;
     },
     Answer::KEPT},
    {"a screen where a satellite belongs", dockASatellite, Answer::REFUSED,
     []() -> OxaBase* { return new ContextBlender; }},
};

// 1e300 is finite, so it passes a test for NaN or infinity and is caught only by a range check.
constexpr Profile PROFILES[] = {
    {"career time beyond any int", [](ProfileData& p) { p.careerStats.time = 1e300; }, Answer::MENDED},
    {"career time not a number", [](ProfileData& p) { p.careerStats.time = NOT_A_NUMBER; }, Answer::MENDED},
    {"career time below zero", [](ProfileData& p) { p.careerStats.time = -5; }, Answer::MENDED},
    {"wave time infinite",
     [](ProfileData& p) { p.waveStats[1][7].time = std::numeric_limits<double>::infinity(); }, Answer::MENDED},
};

constexpr Settings SETTINGS[] = {
    {"country past the list", [](GameConfiguration& s) { s.countryIndex = 100000; }, Answer::MENDED},
    {"country below the list", [](GameConfiguration& s) { s.countryIndex = -1; }, Answer::MENDED},
    {"country direction not a number",
     [](GameConfiguration& s) { s.countryDirection = {NOT_A_NUMBER_F, 0, -1}; }, Answer::MENDED},
    {"country direction off the globe", [](GameConfiguration& s) { s.countryDirection = {0, 2, 0}; },
     Answer::MENDED},
    {"high scores not best first",
     [](GameConfiguration& s) { std::swap(s.highScores[2], s.highScores[7]); }, Answer::MENDED},
};

}  // namespace

std::span<const Savegame> savegames()
{
    return SAVEGAMES;
}

std::span<const Profile> profiles()
{
    return PROFILES;
}

std::span<const Settings> settings()
{
    return SETTINGS;
}

// Needs a game set up with bApplication and at least one player. The edit stays in the running
// host afterwards.
void saveSpoiledGame(HeadlessGame& game, const Savegame& hostile)
{
    // An edit may register objects and make calls, as dockASatellite does, and these must be the
    // host's.
    RoleScope scope(game.host());
    GameController& controller = *HeadlessGame::rootOf(game.host())->gameController;
    PlayerInfo& player = *HeadlessGame::rootOf(game.host())->listPlayers().front();
    hostile.spoil(controller, player);
    StrangerPacket packet(hostile.stranger ? hostile.stranger() : nullptr);
    // Controller first, then player, both into the same packet.
    controller.serializeGameState(false, packet);
    player.serializeGameState(false, packet);
    ProfileManager& profiles = game.application().profileManager;
    profiles.getCurrentProfile().saveSavegamePacket(ProfileData::SAVEGAME_WAVE, packet, profiles.keys.savegameSalt);
}

// Records 30 frames, half a second of play, before the client becomes the current role; stepping
// comes first because the scope then lasts until finish().
HollowRecording::HollowRecording(HeadlessGame& game, const std::string& fileName)
    : game(game), file(fileName), message(Packet::FLAG_NETWORK)
{
    game.recordClient(0, file);
    game.step(30);
    scope.emplace(game.client(0));
}

HollowRecording::~HollowRecording()
{
    finish();
}

// Only the class and id are written, none of the object's fields. The object stays registered with
// the client under that id, and is owned here, until finish().
void HollowRecording::nameObject(std::unique_ptr<OxaBase> object, int32_t id)
{
    game.client(0).registerObject(object.get(), id);
    uint8_t code = NetRole::SPAWNNAMED;
    message.doBits(code, NetRole::COMMAND_BITS);
    const RuntimeClass* record = object->getClass();
    message.doClassID(record);
    message.doUInt(id);
    hollows.push_back(std::move(object));
}

void HollowRecording::call(RPC& call)
{
    uint8_t code = NetRole::COMMAND_RPC;
    message.doBits(code, NetRole::COMMAND_BITS);
    const RuntimeClass* callClass = call.getClass();
    message.doClassID(callClass);
    call.netSerialize(message);
}

// Runs once: the empty scope marks it done, so commands added later are never recorded. The
// objects are unregistered and destroyed while the client is still the current role, and dropping
// the recorder comes last, after the packet has gone into it.
void HollowRecording::finish()
{
    if (!scope)
        return;
    GameClient& client = game.client(0);
    for (const std::unique_ptr<OxaBase>& hollow : hollows)
        client.unregisterObject(hollow.get());
    client.netRecorder->recordPacket(message);
    hollows.clear();
    scope.reset();
    client.netRecorder.reset();
}

// Finishes first, so that the recording has its last packet and its recorder is gone before the
// file is read.
int HollowRecording::playBack(int frames)
{
    finish();
    return game.playBack(file, frames);
}

}  // namespace HostileFiles
