#include "game/waves/WaveBossInfiniChick.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/bosses/BossInfiniChickA.h"
#include "game/core/GameController.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/FenceBetween.h"

OXA_REGISTER_CLASS_ID(WaveBossInfiniChick, 0x6243B149, Wave);
OXA_REGISTER_NAMED_RPC(WaveBossInfiniChick, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveBossInfiniChick, local_createWave);

namespace {

// The fence first comes on about when the twins reach the centre line and
// start their lap.
constexpr fencing::Rhythm TWIN_FENCE = {
    .postRadius = 60, .onTime = 1.0, .offTime = 1.0, .firstDelay = 5.0, .scale = 2.0f};

}  // namespace

WaveBossInfiniChick::WaveBossInfiniChick()
{
    titleTextId = int32_t(TextId::WAVEBOSSINFINICHICK);
}

void WaveBossInfiniChick::local_preCreateWave()
{
    bBossWave = true;
    Wave::local_preCreateWave();
    zoom = ZOOMED_OUT;
}

// The left twin first, so the fence's first post is the same object on
// every peer.
void WaveBossInfiniChick::local_createWave()
{
    BossInfiniChickA* twins[2] = {};
    for (int32_t pattern : {0, 1}) {
        twins[pattern] = formation::create<BossInfiniChickA>(
            [&](BossInfiniChickA& boss) { boss.rpc_local_setPattern(pattern); });
        formation::place(*twins[pattern], formation::inEnemyList());
    }
    formation::place(*fencing::between(*twins[0], *twins[1], TWIN_FENCE), formation::inEnemyList());
}
