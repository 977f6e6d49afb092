/*
 * Looks up the story scenes' pictures and fonts by name in the shared resource manager, and picks
 * single frames out of a texture without running past either end.
 */
#include "game/cutscenes/CutsceneResources.h"

#include "engine/app/Oxa.h"
#include "engine/media/Texture.h"
#include "engine/media/Skin.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"

#include <algorithm>

namespace cutscene {

bool hasGameData()
{
    return GLOBAL && GLOBAL->hasGameData();
}

OxaBase* findResource(const std::u16string& name)
{
    return OXA_OBJECTS->resourceManager->find(true, name);
}

// The cast is unchecked, so the name must belong to a Texture.
Texture* findTexture(const std::u16string& name)
{
    return static_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, name));
}

Skin* findSkin(const std::u16string& name)
{
    return static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, name));
}

Skin* frameOf(const Texture* texture, int frame)
{
    const int count = frameCount(texture);
    if (count == 0)
        return nullptr;
    // With 4 frames, -1 gives frame 0 and 9 gives frame 3.
    return texture->skins[size_t(std::clamp(frame, 0, count - 1))];
}

int frameCount(const Texture* texture)
{
    return texture ? int(texture->skins.size()) : 0;
}

}  // namespace cutscene
