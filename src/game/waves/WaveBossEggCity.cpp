#include "game/waves/WaveBossEggCity.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/bosses/BossEggCity.h"
#include "game/enemies/FormationScript.h"

#include <numbers>

OXA_REGISTER_CLASS_ID(WaveBossEggCity, 0x25878816, Wave);
OXA_REGISTER_NAMED_RPC(WaveBossEggCity, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveBossEggCity, local_createWave);

namespace {

// A quarter turn from the usual: the field's -x side is the top of the
// screen, and the city is built at this zoom.
constexpr float VIEW_ANGLE = std::numbers::pi_v<float>;
constexpr float ZOOM = 3.0f;

}  // namespace

WaveBossEggCity::WaveBossEggCity()
{
    titleTextId = int32_t(TextId::WAVEBOSSEGGCITY);
}

void WaveBossEggCity::local_preCreateWave()
{
    bBossWave = true;
    Wave::local_preCreateWave();
    viewAngle = VIEW_ANGLE;
    zoom = ZOOM;
}

// The city places itself: in from beyond the -x edge to its strip.
void WaveBossEggCity::local_createWave()
{
    formation::spawn<BossEggCity>(formation::inEnemyList());
}
