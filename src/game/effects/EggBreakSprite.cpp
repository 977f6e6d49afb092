/*
 * Plays the frames of one sheet once and then marks the sprite dead. The constructor picks a
 * random speed and shows the first frame; tick advances the progress and swaps the skin when the
 * frame changes.
 */
#include "game/effects/EggBreakSprite.h"

#include "engine/media/EngineMedia.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/EffectSupport.h"

#include <algorithm>

namespace {

constexpr float MIN_RATE = 0.75f;

}  // namespace

EggBreakSprite::EggBreakSprite(float x, float y, float z)
    : sheet(static_cast<Texture*>(OXA_MEDIA->resourceManager->find(true, u"eggBreak"))),
      rate(MIN_RATE + MIN_RATE * effects::randomUnit())
{
    pSkin = sheet->skins.empty() ? nullptr : sheet->skins.front();
    position = {x, y, z};
    updateVisuals();
}

void EggBreakSprite::tick(double, double dt)
{
    progress += rate * float(dt);
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const size_t frames = sheet->skins.size();
    if (frames > 0) {
        // Truncation keeps the last frame for p = 1, which is also the tick that ends the sprite.
        const size_t frame = size_t(p * float(frames - 1));
        if (sheet->skins[frame] != pSkin) {
            pSkin = sheet->skins[frame];
            updateVisuals();
        }
    }
    if (progress >= 1)
        bDead = true;
}
