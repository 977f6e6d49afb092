/*
 * Spawns rings and flares on the upper effects list, then plays the explosion and shakes the
 * field; the scale changes the sizes, while rates, sound and shake stay fixed.
 */
#include "game/bosses/BossBlast.h"

#include "game/core/GameController.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/SoundAt.h"

void showCoreBlast(const Vec3& at, float scale)
{
    OxaBase* list = GameController::current()->upperEffects;
    const struct {
        uint32_t colour;
        float size;
        double rate;
    } rings[] = {{0xFFFF8000u, 1000, 1.0}, {0xFFFFCC00u, 750, 0.75}, {0xFFFFFF00u, 500, 0.5}};
    // At scale 0.5 the rings are sized 500, 375 and 250.
    for (const auto& ring : rings)
        effects::spawnTurnedRing(list, at, ring.colour, ring.size * scale, ring.rate);
    Skin* flare = effects::findSkin(u"flareBig:0");
    effects::spawnEffect<FlashSprite>(list, flare, at, 0xFFFF0000u, 16 * scale, 2.0);
    effects::spawnEffect<FlashSprite>(list, flare, at, 0xFFFFFF00u, 12 * scale, 2.0);
    playSoundAt(u"explosionBoss", at, 0, 0);
    shakeField(0.12f, 2.5);
}
