/*
 * Puts one group holding one boss chick into the enemy list and adds nothing to the fight
 * afterwards. Preparation marks the wave and sets its view, creation builds the group, and
 * clearing finishes with a spoken line.
 */
#include "game/waves/WaveBossMultiplicity.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/bosses/BossSuperChickB.h"
#include "game/core/GameController.h"
#include "game/core/GroupMultiplicity.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(WaveBossMultiplicity, 0x0AE97293, Wave);
OXA_REGISTER_NAMED_RPC(WaveBossMultiplicity, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveBossMultiplicity, local_createWave);
OXA_REGISTER_NAMED_RPC(WaveBossMultiplicity, local_clearWave);

WaveBossMultiplicity::WaveBossMultiplicity()
{
    titleTextId = int32_t(TextId::WAVEBOSSMULTIPLICITY);
}

void WaveBossMultiplicity::local_preCreateWave()
{
    bBossWave = true;
    Wave::local_preCreateWave();
    // Set after the base call, so this zoom stands whatever the base preparation does to the
    // field.
    zoom = ZOOMED_OUT;
}

// The group alone is in the enemy list; the chick, which flies in by
// itself, is its first member.
void WaveBossMultiplicity::local_createWave()
{
    auto* group = formation::construct<GroupMultiplicity>();
    // The group joins the list before its first member joins the group.
    formation::place(*group, formation::inEnemyList());
    formation::spawn<BossSuperChickB>(formation::inGroup(group));
}

void WaveBossMultiplicity::local_clearWave()
{
    Wave::local_clearWave();
    GameController::current()->showSpeech(int32_t(TextId::BUBBLEHARD), u"", 0.0);
}
