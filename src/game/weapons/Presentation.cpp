/*
 * Gives the weapons their pictures, sounds and small effects by name, so that most callers need
 * not ask whether this peer shows the game. The skin lookup, the sound player and the flash do
 * nothing on a peer that does not; the texture and sound lookups work everywhere.
 */
#include "game/weapons/Presentation.h"

#include "engine/media/Skin.h"
#include "engine/base/Vec3.h"
#include "engine/media/Sound.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/SoundAt.h"

#include <algorithm>
#include <string>

bool weaponsPresented()
{
    return isFieldPresented();
}

Skin* findWeaponSkin(std::u16string_view name)
{
    if (!weaponsPresented())
        return nullptr;
    // The cast also turns a resource of another class under this name into null, so callers must
    // test the result.
    return dynamic_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, std::u16string(name)));
}

Texture* findWeaponTexture(std::u16string_view name)
{
    return dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, std::u16string(name)));
}

Sound* findWeaponSound(std::u16string_view name)
{
    return dynamic_cast<Sound*>(OXA_OBJECTS->resourceManager->find(true, std::u16string(name)));
}

void playWeaponSound(std::u16string_view name, float frequencyRatio)
{
    if (!weaponsPresented())
        return;
    if (Sound* sound = findWeaponSound(name))
        sound->playAtFrequency(frequencyRatio);
}

void showMachineGunFlash(const Vec3& at, bool bAlternativeShip)
{
    if (!weaponsPresented())
        return;
    effects::spawnEffect<FlashSprite>(GameController::current()->upperEffects, effects::findSkin(u"flareMy:0"), at,
                                      bAlternativeShip ? 0xFFFF4000 : 0xFFFFFF80, bAlternativeShip ? 2.0f : 1.0f,
                                      12.0);
}

float shotPitchOffset(int32_t level)
{
    // Level 5 gives -0.25 + 0.5 * 0.5 = 0; levels below 0 or above 10 are held at the ends.
    return -0.25f + 0.5f * std::clamp(float(level) / 10.0f, 0.0f, 1.0f);
}
