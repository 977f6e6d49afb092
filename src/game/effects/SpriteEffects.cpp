/*
 * Moves and ages the small sprites of effects: feathers, chips, discs, beams and wedges. Sprites
 * that reshape or scroll their skin build one of their own and set bOwnsSkin, so that no other
 * sprite is affected. Beams and wedges share the ending rules of OwnedSprite, by lifetime or by
 * owner, while feathers and chips decide in their own tick when to die. The two warning helpers
 * set such sprites up for an announced attack.
 */
#include "game/effects/SpriteEffects.h"

#include "engine/base/Lerp.h"
#include "game/effects/DiscSkin.h"
#include "game/effects/StripSkin.h"

#include <algorithm>
#include <cmath>

using namespace effects;

namespace {

constexpr float GRAVITY = 256;
constexpr float SWAY = 16;
constexpr float SINK_SPEED = 64;
constexpr float SHRINK_FROM = 0.85f;
constexpr uint32_t GOLDEN = 0xFFFFDB6A;
constexpr uint32_t CHIP_GREY = 0xFFCCCCCC;
constexpr float MIN_CHIP_SPIN = PI / 4;
constexpr float CHIP_SPIN_RANGE = 11.780973f;
constexpr int WEDGE_PAIRS = 8;
// Keypad anchor of the left edge.
constexpr int LEFT_EDGE = 4;
// Texture lengths a second.
constexpr float WARNING_SCROLL = -0.25f;

}  // namespace

// Each feather gets its own life of 1 to 3 s, sway, size and tumbling speed, so that a burst does
// not move in step. A large one doubles its size and life; a golden one halves its size but keeps
// its life.
FeatherSprite::FeatherSprite(int kind, const Vec3& at, float angle, float radius)
    : start(at), end(at + direction(angle) * radius), lifetime(1 + 2 * double(randomUnit())),
      swayFrequency(2 + 2 * double(randomUnit())), swayPhase(double(TWO_PI * randomUnit())), featherScale(1 + 0.4f * randomUnit()),
      frames(u"feather"), animationSpeed(0.5f + 2.5f * randomUnit()), animationPhase(0)
{
    animationSpeed *= randomSign();
    animationPhase = randomUnit();
    if (kind == KIND_LARGE) {
        featherScale *= 2;
        lifetime *= 2;
    } else if (kind == KIND_GOLDEN) {
        color = GOLDEN;
        featherScale /= 2;
    }
    pSkin = frames.atPhase(animationPhase);
    position = start;
    scale = {featherScale, featherScale, 1};
    updateVisuals();
}

void FeatherSprite::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    const float t = float(timeInState);
    const float life = float(lifetime);
    if (t > life) {
        bDead = true;
        return;
    }
    // The drift outwards takes the first second whatever the lifetime, which is at least that
    // long; after it the feather just sways and sinks.
    const Vec3 base = Vec3::interpolate(start, end, std::min(t, 1.0f), CURVE_QUADRATIC_OUT);
    // The swing widens from 0 to SWAY over the life, so a random phase causes no jump at the
    // start.
    const float swing = SWAY * std::cos(t * float(swayFrequency) + float(swayPhase)) * std::clamp(t / life, 0.0f, 1.0f);
    position = base + Vec3(swing, -SINK_SPEED * t, 0);
    // With a life of 2 s the feather keeps its full size until 1.7 s and reaches 0 at 2 s.
    const float size = featherScale * remapClamped(1, 0, SHRINK_FROM * life, life, t);
    scale = {size, size, 1};
    animationPhase += animationSpeed * (1 - t / life) * float(dt);
    // Taking off the floor wraps the phase both ways, which backward tumbling needs: -0.1 becomes
    // 0.9.
    animationPhase -= std::floor(animationPhase);
    pSkin = frames.atPhase(animationPhase);
    updateVisuals();
}

void OwnedSprite::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    // The flag tells a sprite whose owner has gone from one that was never given an owner.
    if (bOwnerSet && !owner.target) {
        bDead = true;
        return;
    }
    // Zero means no limit, so the sprite has to be marked dead in the same tick in which the
    // countdown runs out.
    if (lifetime > 0) {
        lifetime -= float(dt);
        if (lifetime <= 0)
            bDead = true;
    }
}

void OwnedSprite::setOwner(OxaBase* object)
{
    owner.set(object);
    bOwnerSet = true;
}

StretchSprite::StretchSprite(const Skin* source, float scrollSpeed)
{
    pSkin = new StretchStripSkin(source, scrollSpeed);
    bOwnsSkin = true;
    updateVisuals();
}

void StretchSprite::tick(double time, double dt)
{
    pSkin->tick(time, dt);
    OwnedSprite::tick(time, dt);
}

void placeWarning(OwnedSprite& sprite, OxaBase* owner, const Vec3& at, float turn, uint32_t colour,
                  double seconds, float zoom)
{
    sprite.setOwner(owner);
    // With 0 seconds the warning has no time limit and ends with its owner.
    sprite.lifetime = float(seconds);
    sprite.position = at;
    sprite.rotation.z = turn;
    sprite.setScaleXY(zoom);
    sprite.color = colour;
    sprite.updateVisuals();
}

StretchSprite* spawnWarningLine(OxaBase* list, float length)
{
    auto* line = effects::spawnEffect<StretchSprite>(list, effects::findSkin(u"warningBeam:0"), WARNING_SCROLL);
    if (line) {
        // The cast holds because the constructor of StretchSprite gives it a skin of this type.
        auto* strip = static_cast<StretchStripSkin*>(line->pSkin);
        strip->setLength(length);
        strip->setAlignment(LEFT_EDGE);
    }
    return line;
}

StripSprite::StripSprite(const Skin* source, float length, float angle)
{
    auto* strip = new StripSkin(highDetail() ? 2 * WEDGE_PAIRS : WEDGE_PAIRS);
    // The flag and the source must be set before setShape(), which reads both to compute the
    // texture coordinates.
    strip->bWorldUV = true;
    strip->setSourceSkin(source);
    // The wedge starts at width 0 and ends at sin(angle) times its length: 200 long at PI / 6
    // opens to 100.
    strip->setShape(length, 0, std::sin(angle) * length);
    strip->setAlignment(LEFT_EDGE);
    pSkin = strip;
    bOwnsSkin = true;
    updateVisuals();
}

// The spin lies between PI / 4 and about 4 PI radians a second, in either direction.
ChipSprite::ChipSprite(const Vec3& at, const Vec3& velocity, Skin* skin)
    : velocity(velocity), spinRate(MIN_CHIP_SPIN + CHIP_SPIN_RANGE * randomUnit())
{
    spinRate *= randomSign();
    color = CHIP_GREY;
    pSkin = skin;
    position = at;
    updateVisuals();
}

void ChipSprite::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    velocity.y -= GRAVITY * float(dt);
    position = position + velocity * float(dt);
    rotation.z += float(dt) * spinRate;
    updateVisuals();
    // Visibility is tested at the new position, so a chip created outside the view ends in its
    // first tick.
    calcVisibility();
    if (!bVisible)
        bDead = true;
}

DiscSprite::DiscSprite(const Skin* source, float spinRate, double wobbleRate) : wobbleRate(wobbleRate), spinRate(spinRate)
{
    auto* disc = new DiscSkin;
    disc->build(source);
    pSkin = disc;
    bOwnsSkin = true;
    updateVisuals();
}

void DiscSprite::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    // The wobble follows from the total time, not from steps, so uneven frames add no drift.
    static_cast<DiscSkin*>(pSkin)->wobble(float(timeInState * wobbleRate));
    if (spinRate != 0)
        rotation.z += float(dt) * spinRate;
    updateVisuals();
}
