/*
 * Gives waves their common behaviour: passing on state changes, announcing the wave, telling when
 * it is over and clearing it. The fight itself has to come from a derived class, as creating a
 * plain wave is a fatal error. Announcing, the end test and clearing work on the current
 * GameController, so one must exist by then.
 */
#include "game/core/Wave.h"

#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ZoneBanner.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(Wave, 0x00316133, OxaBase);
OXA_REGISTER_NAMED_RPC(Wave, local_setVariant);
OXA_REGISTER_NAMED_RPC(Wave, local_onStateChange);
OXA_REGISTER_NAMED_RPC(Wave, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(Wave, local_createWave);
OXA_REGISTER_NAMED_RPC(Wave, local_clearWave);
OXA_REGISTER_NAMED_RPC(Wave, local_showZoneBanner);

void Wave::onStateChange()
{
    // The state is sent ahead of the reaction; the other way round, a reaction that reads the
    // state would still find the old one.
    rpc_local_setState(state);
    send_local_onStateChange();
}

// Texts and eligibility come from every peer's own constructor.
void Wave::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doBool(bCleanSweepSpoiled);
    packet.doBool(bBossWave);
    packet.doFloat(zoom);
    packet.doFloat(viewAngle);
    packet.doInt(music);
    packet.doInt(variant);
    // Reading holds the variant to the same 0 to 7 as the setter's call, so 8 or -1 fails the
    // packet.
    if (!packet.bWriting && !isValidVariant(variant))
        packet.fail();
}

bool Wave::isFinished()
{
    const GameController* controller = GameController::current();
    return controller->primaryEnemyCount == 0 && controller->secondaryEnemyCount == 0;
}

void Wave::local_setVariant(int32_t newVariant)
{
    variant = newVariant;
}

void Wave::local_preCreateWave()
{
    GameController* controller = GameController::current();
    if (bBossWave) {
        starfieldSpeed = 0;
        // Zero means that no music was chosen, so a track set before this point stays.
        if (music == 0)
            music = BOSS_MUSIC;
    } else {
        // Later waves of a planet scroll faster: waveInPlanet 0 gives 25, 3 gives 100.
        starfieldSpeed = 25.0f * float(controller->waveInPlanet + 1);
    }
    // The numbered line stands in only when there is no pre-title. The index counts from 0, so
    // wave index 4 is announced as 5.
    const std::u16string banner =
        preTitleTextId != 0 ? u"" : formatString(OXA->language->getText(TextId::WAVEX), controller->waveIndex + 1);
    controller->rpc_local_setMessage(GameController::MESSENGER_LINE1, preTitleTextId, banner, BANNER_SECONDS);
    if (titleTextId != 0)
        controller->rpc_local_setMessage(GameController::MESSENGER_LINE2, titleTextId, u"", BANNER_SECONDS);
    if (subtitleTextId != 0)
        controller->rpc_local_setMessage(GameController::MESSENGER_LINE3, subtitleTextId, u"", BANNER_SECONDS);
}

void Wave::local_createWave()
{
    OXA_FATAL(u"Attempt to create abstract wave.");
}

void Wave::local_clearWave()
{
    GameController* controller = GameController::current();
    controller->enemies->rpc_local_deleteAllChildren();
    controller->sharedPaths->rpc_local_deleteAllChildren();
}

void Wave::local_showZoneBanner(Half x, Half y, Unsent z, Half radius, bool bSafe)
{
    OxaBase* list = GameController::current()->lowerEffects;
    // Drops the fraction toward zero, -3.7 to -3, so the banner sits on whole coordinates.
    x = std::trunc(x);
    y = std::trunc(y);
    if (bSafe)
        effects::spawnEffect<SafeZoneBanner>(list, x, y, z, radius);
    else
        effects::spawnEffect<DangerZoneBanner>(list, x, y, z, radius);
}
