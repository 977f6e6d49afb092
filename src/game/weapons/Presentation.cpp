#include "game/weapons/Presentation.h"

#include "engine/media/Skin.h"
#include "engine/media/Sound.h"
#include "engine/media/Texture.h"
#include "engine/net/NetRole.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"

#include <algorithm>
#include <string>

bool weaponsPresented()
{
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    return role && role->isClient() && !role->bHeadless;
}

Skin* findWeaponSkin(std::u16string_view name)
{
    if (!weaponsPresented())
        return nullptr;
    return dynamic_cast<Skin*>(OXA_OBJECTS->resourceManager->find(false, std::u16string(name)));
}

Texture* findWeaponTexture(std::u16string_view name)
{
    if (!weaponsPresented())
        return nullptr;
    return dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(false, std::u16string(name)));
}

Sound* findWeaponSound(std::u16string_view name)
{
    return dynamic_cast<Sound*>(OXA_OBJECTS->resourceManager->find(false, std::u16string(name)));
}

void playWeaponSound(std::u16string_view name, float frequencyRatio)
{
    if (!weaponsPresented())
        return;
    if (Sound* sound = findWeaponSound(name))
        sound->playAtFrequency(frequencyRatio);
}

float shotPitch(int32_t level)
{
    return 1.0f - 0.25f + 0.5f * std::clamp(float(level) / 10.0f, 0.0f, 1.0f);
}
