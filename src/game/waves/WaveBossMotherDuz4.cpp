/*
 * Runs a two-boss fight as a chain of timed states. Creation spawns the cannon and books the first
 * state change; each handler then does its part and books the next, until STATE_FIGHT lets the
 * wave end. The state is also serialized, since both the script and the finish test depend on it.
 */
#include "game/waves/WaveBossMotherDuz4.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/bosses/BossEggCannon.h"
#include "game/bosses/BossMotherDuz4.h"
#include "game/core/GameController.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/EggCannonStage.h"

OXA_REGISTER_CLASS_ID(WaveBossMotherDuz4, 0x30ED5EC0, Wave);
OXA_REGISTER_NAMED_RPC(WaveBossMotherDuz4, local_onStateChange);
OXA_REGISTER_NAMED_RPC(WaveBossMotherDuz4, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveBossMotherDuz4, local_createWave);

namespace {

// The mother hen comes as the cannon starts to leave, and the field opens
// up once she is on her way in.
constexpr double MOTHER_HEN_AFTER = 9.5;
constexpr double ANNOUNCE_AFTER = 3.0;
constexpr float MESSAGE_SECONDS = 3.0f;
constexpr float FIGHT_ZOOM = 2.0f;
constexpr float ZOOM_RATE = 1.0f;

}  // namespace

WaveBossMotherDuz4::WaveBossMotherDuz4()
{
    titleTextId = int32_t(TextId::WAVEBOSSMOTHERHEN4);
}

void WaveBossMotherDuz4::local_preCreateWave()
{
    eggCannonStage::prepare(*this);
}

void WaveBossMotherDuz4::local_createWave()
{
    GameController::current()->showSpeech(int32_t(TextId::BUBBLEEGGCANNONA), u"", 0.0);
    formation::spawn<BossEggCannonA>(formation::inEnemyList());
    // Counted from the wave's creation: the hen comes at 9.5 s, and the announcement and the wider
    // zoom follow at 9.5 + 3.0 = 12.5 s.
    rpc_local_gotoState(STATE_MOTHER_HEN, MOTHER_HEN_AFTER);
}

void WaveBossMotherDuz4::local_onStateChange()
{
    GameController& game = *GameController::current();
    switch (state) {
    case STATE_MOTHER_HEN:
        game.showSpeech(int32_t(TextId::BUBBLECOMEBACK), u"", 0.0);
        formation::spawn<BossMotherDuz4A>(formation::inEnemyList());
        rpc_local_gotoState(STATE_ANNOUNCED, ANNOUNCE_AFTER);
        break;
    case STATE_ANNOUNCED:
        game.rpc_local_setMessage(GameController::MESSENGER_LINE1, int32_t(TextId::WAVEBOSSMOTHERHEN4REVISION1),
                                  u"", MESSAGE_SECONDS);
        game.rpc_local_setMessage(GameController::MESSENGER_LINE2, int32_t(TextId::WAVEBOSSMOTHERHEN4REVISION2),
                                  u"", MESSAGE_SECONDS);
        game.local_setZoom(FIGHT_ZOOM, ZOOM_RATE);
        // No delay is needed, as STATE_FIGHT has no work in this switch and serves to open the
        // gate in isFinished.
        rpc_local_gotoState(STATE_FIGHT, 0);
        break;
    default:
        break;
    }
}

// The cannon leaves while the script still runs: the wave lasts until the
// mother hen is there and her yolk is gone.
bool WaveBossMotherDuz4::isFinished()
{
    // Without the state test, the wave could end in the gap between the two bosses, when the base
    // check may find no enemies left.
    return state == STATE_FIGHT && Wave::isFinished();
}

void WaveBossMotherDuz4::netSerializeContents(Packet& packet)
{
    // The base contents go first and the script state second; reading and writing must keep the
    // same order.
    Wave::netSerializeContents(packet);
    formation::serializeScriptState(packet, *this);
}
