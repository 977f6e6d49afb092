/*
 * Sets the boss flag and the music before the base wave's preparation runs, and the view angle and
 * zoom after it.
 */
#include "game/waves/EggCannonStage.h"

#include "game/core/Wave.h"

namespace eggCannonStage {

namespace {

constexpr int32_t EGG_CANNON_MUSIC = 6;
constexpr float CANNON_ZOOM = 3.0f;

}  // namespace

void prepare(Wave& wave)
{
    wave.bBossWave = true;
    wave.music = EGG_CANNON_MUSIC;
    // Naming the class calls the base body directly, past any override.
    wave.Wave::local_preCreateWave();
    wave.viewAngle = 0;
    wave.zoom = CANNON_ZOOM;
}

}  // namespace eggCannonStage
