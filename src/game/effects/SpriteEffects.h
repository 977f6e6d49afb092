#pragma once

#include "engine/media/Renderable.h"
#include "engine/object/OxaBaseRef.h"
#include "game/effects/EffectSupport.h"

// A feather that drifts out, sways, sinks and tumbles, shrinking away over
// the last 15 % of its life.
class FeatherSprite : public Renderable {
public:
    static constexpr int KIND_LARGE = 0;
    static constexpr int KIND_GOLDEN = 6;

    FeatherSprite(int kind, const Vec3& at, float angle, float radius);

    void tick(double time, double dt) override;

    Vec3 start;
    Vec3 end;
    double lifetime;
    double swayFrequency;
    double swayPhase;
    float featherScale;
    effects::FrameList frames;
    float animationSpeed;
    float animationPhase;
};

// A sprite that lasts a lifetime (0: until its parent removes it) or as
// long as its owner, once one is set.
class OwnedSprite : public Renderable {
public:
    OwnedSprite() : owner(this) {}

    void tick(double time, double dt) override;
    void setOwner(OxaBase* object);

    float lifetime = 0;
    OxaBaseRef owner;
    bool bOwnerSet = false;
};

// A beam of a scrolling texture stretched to a length set through its skin.
class StretchSprite : public OwnedSprite {
public:
    StretchSprite(const Skin* source, float scrollSpeed);

    void tick(double time, double dt) override;
};

// A wedge pointed at the sprite's position that widens along its +x axis.
class StripSprite : public OwnedSprite {
public:
    StripSprite(const Skin* source, float length, float angle);
};

// The announcement of an attack: the sprite points the turn's way from where
// the attack starts, in the warning's colour, scaled by the field's zoom, for
// the seconds given or until its owner goes.
void placeWarning(OwnedSprite& sprite, OxaBase* owner, const Vec3& at, float turn, uint32_t colour,
                  double seconds, float zoom);
// The scrolling line of an announced beam, of the given length, in the list;
// null where effects are not shown.
StretchSprite* spawnWarningLine(OxaBase* list, float length);

// A chip that spins as it falls, until it leaves the view.
class ChipSprite : public Renderable {
public:
    ChipSprite(const Vec3& at, const Vec3& velocity, Skin* skin);

    void tick(double time, double dt) override;

    Vec3 velocity;
    float spinRate;
};

// A disc whose rim wobbles and which may spin.
class DiscSprite : public Renderable {
public:
    DiscSprite(const Skin* source, float spinRate, double wobbleRate);

    void tick(double time, double dt) override;

    double wobbleRate;
    float spinRate;
};
