/*
 * Runs a scripted lesson whose progress is held in the wave's state. Creating the wave requests
 * the container step; from then on local_onStateChange does the work of a step on entry, and the
 * pause and practice steps request their own successor. The container and dock steps wait for the
 * players instead: tick polls server_advance, which leaves them once the enemy list, then the free
 * satellite list, is empty. The wave can finish only in the fight step.
 */
#include "game/waves/WaveSafeboxIntroduction.h"

#include "engine/base/Angles.h"
#include "engine/base/TextId.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/Safebox.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveSafeboxIntroduction, 0x3E909CFD, Wave);
OXA_REGISTER_NAMED_RPC(WaveSafeboxIntroduction, local_onStateChange);
OXA_REGISTER_NAMED_RPC(WaveSafeboxIntroduction, local_createWave);

using namespace formation;

namespace {

constexpr int32_t EASE_OUT = 3;
constexpr double TIP_SECONDS = 5.0;
constexpr double FIRE_TIP_SECONDS = 8.0;
constexpr int32_t LAST_SKIN_FRAME = 44;

void showTip(TextId text)
{
    GameController::current()->showTip(int32_t(text), u"", TIP_SECONDS);
}

}  // namespace

WaveSafeboxIntroduction::WaveSafeboxIntroduction()
{
    preTitleTextId = int32_t(TextId::WAVESAFEBOX1);
    titleTextId = int32_t(TextId::WAVESAFEBOX2);
}

void WaveSafeboxIntroduction::local_createWave()
{
    rpc_local_gotoState(STEP_CONTAINER, 0);
}

void WaveSafeboxIntroduction::local_onStateChange()
{
    switch (state) {
        case STEP_CONTAINER:
            createContainer();
            showTip(TextId::TIPSAFEBOX);
            break;
        case STEP_DOCK:
            showTip(TextId::TIPSATELLITEDOCK);
            break;
        case STEP_PAUSE:
            rpc_local_gotoState(STEP_PRACTICE, PAUSE_SECONDS);
            break;
        case STEP_PRACTICE:
            GameController::current()->showSpeech(int32_t(TextId::BUBBLETARGETPRACTICE), u"", 0.0);
            GameController::current()->showSatelliteFireTip(int32_t(TextId::TIPSATELLITEFIRE), FIRE_TIP_SECONDS);
            createGromlets();
            // The gromlets are spawned before the fight step is requested, so the base class's
            // finish test starts to count only when they are already there.
            rpc_local_gotoState(STEP_FIGHT, 0);
            break;
        default:
            break;
    }
}

// From beyond the left edge to the middle, over eight seconds.
void WaveSafeboxIntroduction::createContainer()
{
    auto* box = spawn<Safebox>(inEnemyList());
    // The start lies at 1.1 * 1.1 = 1.21 half widths left of the centre, clear of the edge.
    const PlayRect field = playRect();
    move(box)
        .jumpTo(-1.1f * 1.1f * field.halfWidth(), 0.9f * field.halfHeight(), 0.0f)
        .point(0, 0, 0, {.fade = {EASE_OUT, 0.125f}});
}

// Evenly across the top, each dropping in and then roaming until shot.
void WaveSafeboxIntroduction::createGromlets()
{
    for (int i = 0; i < GROMLETS; ++i) {
        const float t = float(i) / float(GROMLETS - 1);
        const PlayRect field = playRect();
        // The eight places run from -0.6 to 0.6 half widths, about 0.17 apart.
        const float x = (-0.6f + 1.2f * t) * field.halfWidth();
        auto* gromlet = spawn<Gromlet>(inEnemyList());
        // Truncation spreads the skins over frames 0, 6, 12, 18, 25, 31, 37 and 44 from left to
        // right.
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, int32_t(float(LAST_SKIN_FRAME) * t));
        gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
        move(gromlet)
            .angleMode(Navigator::ANGLE_BANK_HALF)
            .repeat(3)
            .jumpTo(x, 1.15f * field.halfHeight(), HALF_PI)
            .point(x, 0.6f * field.halfHeight(), HALF_PI, {.fade = {EASE_OUT, 1.0f}, .lifetime = 2.0})
            .wander({.speed = 150, .left = -0.8f, .top = 0.8f, .right = 0.8f, .bottom = 0, .tangentLength = 150});
    }
}

void WaveSafeboxIntroduction::tick(double time, double dt)
{
    Wave::tick(time, dt);
    server_advance();
}

// The host waits for the players: the container broken, then every
// satellite docked.
void WaveSafeboxIntroduction::server_advance()
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const GameController& game = *GameController::current();
    // An empty enemy list means a broken container only because the container is spawned on
    // entering this step. If no satellite is free when the dock step begins, the next check passes
    // straight on to the pause.
    if (state == STEP_CONTAINER && !game.enemies->firstChild)
        rpc_local_gotoState(STEP_DOCK, 0);
    else if (state == STEP_DOCK && !game.freeSatellites->firstChild)
        rpc_local_gotoState(STEP_PAUSE, 0);
}

bool WaveSafeboxIntroduction::isFinished()
{
    // The enemy list is empty through the dock and pause steps, so the base test alone must not
    // decide there.
    return state == STEP_FIGHT && Wave::isFinished();
}

// A copy made from the contents resumes the script where it stands.
void WaveSafeboxIntroduction::netSerializeContents(Packet& packet)
{
    Wave::netSerializeContents(packet);
    formation::serializeScriptState(packet, *this);
    // Checked on reading only: the current and the requested step must lie in 0 to 5, and 0 passes
    // although no Step has that value. A number beyond that would leave the wave in a step that
    // nothing here moves on from.
    if (!packet.bWriting && (state < 0 || state > STEP_FIGHT || stateGoto < 0 || stateGoto > STEP_FIGHT))
        packet.fail();
}
