#pragma once

#include "engine/base/Angles.h"
#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"

#include <string>
#include <utility>

class Skin;
class Texture;

// What every effect shares: effects exist only where the game is shown,
// draw their choices from the engine's own generator (peers need not agree
// on them) and look their pictures up by name.
namespace effects {

using ::HALF_PI;
using ::PI;
using ::TWO_PI;

// Whether this peer shows the game: any client role, or no role at all (a
// screen outside a game). A pure host makes no effects.
bool displaysEffects();
// The Detail option is at High.
bool highDetail();
// One draw of the engine's own generator, in [0, 1): for a look each peer
// draws for itself, or for a host's decision that travels as a call. Never
// for what every peer must draw alike (the shared generator is for that).
float randomUnit();
// +1 or -1 from one draw.
float randomSign();
// The unit vector of an angle in the screen plane.
Vec3 direction(float angle);
// Makes the effect and appends it as the last child of the list, only on
// a peer that shows the game; elsewhere nothing is made and null returned.
template <class Effect, class... Args>
Effect* spawnEffect(OxaBase* list, Args&&... args)
{
    if (!displaysEffects())
        return nullptr;
    auto* effect = new Effect(std::forward<Args>(args)...);
    list->addChild(effect);
    return effect;
}

// A skin by its resource name ("texture:frame"); fatal when missing.
Skin* findSkin(const std::u16string& name);
Texture* findTexture(const std::u16string& name);

// The frames of a texture, played as an animation.
class FrameList {
public:
    FrameList() = default;
    explicit FrameList(Texture* texture) : texture(texture) {}
    // By the texture's resource name.
    explicit FrameList(const std::u16string& name);

    int count() const;
    bool isEmpty() const { return count() == 0; }
    // Frame trunc((n - 1) p): the last one shows only at p = 1.
    Skin* atProgress(float p) const;
    // Frame trunc(n phase), at most the last: an animation phase in [0, 1).
    Skin* atPhase(float phase) const;

    Texture* texture = nullptr;

private:
    Skin* at(int index) const;
};

}  // namespace effects
