/*
 * Plays the fight as a chain of states, where entering a state runs its effects and books the next
 * one from a table of delays. The first link has no timer: tick watches the enemy list and moves
 * on when it is empty. The wave cannot finish before the last state, because the list is also
 * empty between the astronaut and the boss. The state travels in the packet together with the base
 * contents.
 */
#include "game/waves/WaveBossSuperChickA.h"

#include "engine/base/TextId.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/net/NetRole.h"
#include "game/weapons/BossPresentation.h"
#include "game/bosses/BossSuperChickA.h"
#include "game/enemies/FormationScript.h"
#include "game/core/Dock.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/MyRootObject.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/Astronaut.h"
#include "game/weapons/Satellite.h"

OXA_REGISTER_CLASS_ID(WaveBossSuperChickA, 0x6DE4BDBC, Wave);
OXA_REGISTER_NAMED_RPC(WaveBossSuperChickA, local_onStateChange);
OXA_REGISTER_NAMED_RPC(WaveBossSuperChickA, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveBossSuperChickA, local_createWave);

namespace {

// The track of the fight's build-up, then the boss fight's own.
constexpr int32_t PRELUDE_MUSIC = 6;
constexpr int32_t FIGHT_MUSIC = 5;
constexpr float MUSIC_FADE = 2.0f;
constexpr float FLIGHT_SPEED = 200.0f;
constexpr float TANGENT = 200.0f;
constexpr float CRY_SHAKE = 0.025f;
constexpr double CRY_SHAKE_SECONDS = 2.0;
// The zoom reaches its end in a quarter of a second.
constexpr float ZOOM_RATE = 4.0f;
constexpr float CRY_PITCH = -0.4f;
constexpr double SATELLITE_TIP_SECONDS = 5.0;

bool carriesSatellite(const PlayerObject& ship)
{
    bool bCarries = false;
    // The callback returns nothing, so it cannot stop the walk; once one dock has a satellite the
    // flag stays set and later docks are no longer asked.
    ship.forEachDock([&](const Dock& dock) { bCarries = bCarries || dock.getSatellite(); });
    return bCarries;
}

// The next state and its delay after each state's entry.
constexpr struct {
    // Rows are found by the state's own number, so a new state needs its row at the matching
    // index. Rows 0 and 1 are fillers: no state has number 0, and STATE_ASTRONAUT is left through
    // tick, not through a delay.
    int32_t next;
    // Counted from entry into the row's state, so the delays add up: with the field cleared at 0,
    // the remark comes at 3, the cry at 8.5, the boss at 11.5 and the fight music at 24.
    double delay;
} NEXT[] = {
    {0, 0},
    {0, 0},
    {WaveBossSuperChickA::STATE_REMARK, 3.0},
    {WaveBossSuperChickA::STATE_CRY, 5.5},
    {WaveBossSuperChickA::STATE_BOSS, 3.0},
    {WaveBossSuperChickA::STATE_MUSIC, 12.5},
    {WaveBossSuperChickA::STATE_FIGHT, 0},
};

}  // namespace

WaveBossSuperChickA::WaveBossSuperChickA()
{
    titleTextId = int32_t(TextId::WAVEBOSSSUPERCHICKA);
}

void WaveBossSuperChickA::local_preCreateWave()
{
    // The flag and the track are both set before the base call, so the base preparation already
    // finds them.
    bBossWave = true;
    music = PRELUDE_MUSIC;
    Wave::local_preCreateWave();
}

void WaveBossSuperChickA::local_createWave()
{
    // Nothing is spawned here; the astronaut comes from the state's entry in local_onStateChange.
    rpc_local_gotoState(STATE_ASTRONAUT, 0);
}

// The prelude ends when the player has cleared the field, whatever else
// was left in it.
void WaveBossSuperChickA::tick(double time, double dt)
{
    Wave::tick(time, dt);
    ServerOnlyGuard guard;
    // The state test makes this a single step. Without it, the empty field before the boss arrives
    // would start the fade again on later ticks.
    if (!guard.bSkip && state == STATE_ASTRONAUT && !GameController::current()->enemies->firstChild)
        rpc_local_gotoState(STATE_FADE, 0);
}

bool WaveBossSuperChickA::isFinished()
{
    // A boss destroyed within 12.5 seconds of its arrival does not end the wave at once; the
    // script must still run through STATE_MUSIC to STATE_FIGHT.
    return state == STATE_FIGHT && Wave::isFinished();
}

void WaveBossSuperChickA::local_onStateChange()
{
    GameController& game = *GameController::current();
    switch (state) {
    case STATE_ASTRONAUT:
        spawnAstronaut();
        break;
    case STATE_FADE:
        game.rpc_local_fadeOutMusic(MUSIC_FADE);
        break;
    case STATE_REMARK:
        game.showSpeech(int32_t(TextId::BUBBLEEASY), u"", 0.0);
        playGameStream(u"soundMinorWinFail");
        break;
    case STATE_CRY:
        bossPresentation::shakeScreen(CRY_SHAKE, CRY_SHAKE_SECONDS);
        game.local_setZoom(BOSS_ZOOM, ZOOM_RATE);
        playSoundAt(u"chickBossCry", {0, 0, 0}, CRY_PITCH, CRY_PITCH);
        remindOfSatellites();
        break;
    case STATE_BOSS:
        game.showSpeech(int32_t(TextId::BUBBLEGULP), u"", 0.0);
        spawnBoss();
        break;
    case STATE_MUSIC:
        game.rpc_local_setMusic(FIGHT_MUSIC);
        break;
    default:
        break;
    }
    // The range matches the rows that have a successor. STATE_FIGHT is 7 while the table ends at
    // index 6, so letting it through would read past the end. Entering STATE_CRY, for example,
    // reads row 4 and books STATE_BOSS 3 seconds later.
    if (state >= STATE_FADE && state < STATE_FIGHT)
        rpc_local_gotoState(NEXT[state].next, NEXT[state].delay);
}

// Down into the upper half of the field, then roaming it until destroyed.
void WaveBossSuperChickA::spawnAstronaut()
{
    GameController& game = *GameController::current();
    const auto rect = game.getPlayRect();
    const float halfHeight = (rect[1] - rect[3]) / 2;
    auto* astronaut = formation::spawn<Astronaut>(formation::inEnemyList());
    Navigator* navigator = astronaut->navigator;
    navigator->rpc_local_setAngleMode(int32_t(Navigator::ANGLE_BANK_QUARTER));
    navigator->rpc_local_setLoopFrom(2);
    auto* entry = formation::create<NavTargetBezier>(
        [](NavTargetBezier& flight) { flight.rpc_local_setSpeed(FLIGHT_SPEED, false); });
    // Both tangents point straight down and both points have x 0, so the entry is a vertical line.
    // With a half height of 300 it runs from 450, above the top edge, to 150, the middle of the
    // upper half.
    entry->rpc_local_addPoint(0.0f, 1.5f * halfHeight, Unsent(0), 0.0f, -TANGENT, Unsent(0));
    entry->rpc_local_addPoint(0.0f, 0.5f * halfHeight, Unsent(0), 0.0f, -TANGENT, Unsent(0));
    navigator->rpc_local_addTarget(entry);
    auto* roam = formation::create<NavTargetRandomPath>([](NavTargetRandomPath& flight) {
        flight.rpc_local_setArea(FLIGHT_SPEED, false, RawFloat{-0.8f}, RawFloat{0.8f}, RawFloat{0.8f}, RawFloat{-0.5f},
                                 TANGENT);
    });
    navigator->rpc_local_addTarget(roam);
}

// A solo player whose ship carries a satellite is reminded how to fire it.
void WaveBossSuperChickA::remindOfSatellites()
{
    // A network game left with one player is still no solo game.
    if (static_cast<NetRole*>(THEROLE)->gameType != NetRole::GAME_LOCAL)
        return;
    const auto* root = static_cast<MyRootObject*>(THEROLE->root);
    // Each lookup falls back to null when the one before it gives nothing, so the single test of
    // ship below also covers a player count other than one and a player without a ship.
    const PlayerInfo* player = root->countPlayers() == 1 ? root->findRuvaPlayerInfo() : nullptr;
    const PlayerObject* ship = player ? player->getShip() : nullptr;
    if (ship && carriesSatellite(*ship))
        GameController::current()->showSatelliteFireTip(int32_t(TextId::TIPSATELLITEFIREREMINDER),
                                                        SATELLITE_TIP_SECONDS);
}

void WaveBossSuperChickA::spawnBoss()
{
    formation::spawn<BossSuperChickA>(formation::inEnemyList());
}

void WaveBossSuperChickA::netSerializeContents(Packet& packet)
{
    // The base contents come first and the script state second; this order is part of the packet's
    // layout and must be the same for writing and reading.
    Wave::netSerializeContents(packet);
    formation::serializeScriptState(packet, *this);
}
