/*
 * Holds the helpers that effects share: whether to show them, random draws, resource lookup and
 * picking an animation frame. FrameList turns a progress or a phase into an index, and both ways
 * end in at, which clamps the index and copes with an empty list.
 */
#include "game/effects/EffectSupport.h"

#include "engine/base/EngineCore.h"
#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"

#include <algorithm>
#include <cmath>

namespace effects {

bool displaysEffects()
{
    return THEROLE == nullptr || THEROLE->isClient();
}

bool highDetail()
{
    return GLOBAL && GLOBAL->configuration.detail >= 1;
}

float randomUnit()
{
    return float(oxaRandom()) / 65536.0f;
}

float randomSign()
{
    return (oxaRandom() & 1) ? 1.0f : -1.0f;
}

Vec3 direction(float angle)
{
    return {std::cos(angle), std::sin(angle), 0};
}

Skin* findSkin(const std::u16string& name)
{
    // The cast is unchecked, so the name has to be that of a skin.
    return static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, name));
}

Texture* findTexture(const std::u16string& name)
{
    return static_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, name));
}

FrameList::FrameList(const std::u16string& name) : texture(findTexture(name))
{
}

int FrameList::count() const
{
    return texture ? int(texture->skins.size()) : 0;
}

Skin* FrameList::at(int index) const
{
    // An empty list must leave early, because clamp needs its upper bound, here n - 1, to be no
    // less than 0.
    const int n = count();
    if (n == 0)
        return nullptr;
    return texture->skins[size_t(std::clamp(index, 0, n - 1))];
}

Skin* FrameList::atProgress(float p) const
{
    // With 5 frames p = 0.5 gives frame 2, and p = 0.9 still gives frame 3.
    return at(int(float(count() - 1) * p));
}

Skin* FrameList::atPhase(float phase) const
{
    // With 5 frames a phase of 0.9 gives frame 4, and a phase of exactly 1 is held there as well.
    return at(std::min(int(float(count()) * phase), count() - 1));
}

}  // namespace effects
