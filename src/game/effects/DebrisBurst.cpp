/*
 * Throws wreckage out of a point. DebrisBurst makes every piece in its constructor and adds it as
 * a child, drawing speed, size and direction from the ranges in the spray. From then on each
 * DebrisPiece moves itself: its tick applies gravity, steps through the frames, shrinks the piece
 * if asked to and marks it dead once it is out of view or has no size left.
 */
#include "game/effects/DebrisBurst.h"

#include "engine/base/EngineCore.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace effects;

namespace {

constexpr float GRAVITY = 256;
// With the shrink flag a piece keeps its size until shrink progress 1 and
// is gone at 1.5.
constexpr float SHRINK_START = 1.0f;
constexpr float SHRINK_END = 1.5f;

// Indexed by plain kind. Kind 6 shows the same panel as kind 2 and is reached only when asked for
// by number: the picks give 0 to 2 for metal, 3 or 4 for glass and 0 to 5 for any.
constexpr std::array<const char16_t*, 7> KIND_FRAMES = {u"debrisNut",   u"debrisScrew",  u"debrisPanel",
                                                        u"debrisGlass", u"debrisGlass2", u"debrisEggshell",
                                                        u"debrisPanel"};
constexpr int PICK_METAL = 7;
constexpr int PICK_GLASS = 8;
constexpr int PICK_ANY = 9;

// Kinds 7 to 9 stand for one of the plain kinds, chosen by one draw.
int plainKind(int kind)
{
    if (kind < PICK_METAL)
        return kind;
    const int x = oxaRandom();
    if (kind == PICK_METAL)
        return x % 3;
    if (kind == PICK_GLASS)
        return 3 + (x & 1);
    return x % 6;
}

}  // namespace

FrameList DebrisBurst::framesOfKind(int kind)
{
    if (kind < 0 || kind > PICK_ANY)
        return {};
    return FrameList(KIND_FRAMES[size_t(plainKind(kind))]);
}

DebrisBurst::DebrisBurst(int kind, int count, const Vec3& at, const Spray& spray, bool bShrink, double rate,
                         double leadTime)
{
    for (int i = 0; i < count; ++i) {
        // One draw for both: the larger pieces fly the slower.
        const float r = randomUnit();
        // The ends are crossed on purpose of the shared draw: r = 0 pairs speedB with sizeA, r = 1
        // pairs speedA with sizeB.
        const float speed = spray.speedB + (spray.speedA - spray.speedB) * r;
        const float size = spray.sizeA + (spray.sizeB - spray.sizeA) * r;
        // The spread is the full width of the fan, so a piece leaves at most half of it to either
        // side.
        const float angle = spray.angle + spray.spread * (randomUnit() - 0.5f);
        addChild(new DebrisPiece(framesOfKind(kind), at, angle, speed, size, bShrink, rate, leadTime));
    }
}

// The piece starts leadTime along its straight path, before gravity has acted. The shrink rate is
// 1 to 1.5 times the rate, so at rate 1 a shrinking piece is gone at a timeInState between 1 and
// 1.5.
DebrisPiece::DebrisPiece(const FrameList& frames, const Vec3& at, float angle, float speed, float size,
                         bool bShrink, double rate, double leadTime)
    : Particle(rate), frames(frames), velocity(direction(angle) * speed), baseScale(size), bShrink(bShrink),
      shrinkRate(rate * (1 + 0.5 * double(randomUnit()))), phase(randomUnit()), animationSpeed(0.25f + 0.75f * randomUnit())
{
    animationSpeed *= randomSign();
    place(frames.atPhase(phase), at + velocity * float(leadTime), TWO_PI * randomUnit(), size, size);
}

void DebrisPiece::tick(double time, double dt)
{
    Particle::tick(time, dt);
    const float s = float(dt * rate);
    velocity.y -= GRAVITY * s;
    const Vec3 at = position + velocity * s;
    float size = baseScale;
    if (bShrink) {
        const float x = float(shrinkRate * timeInState);
        // Falls from 1 to 0 between the two limits: x = 1.25 gives (1.25 - 1.5) / (1 - 1.5) = 0.5.
        size *= std::clamp((x - SHRINK_END) / (SHRINK_START - SHRINK_END), 0.0f, 1.0f);
    }
    phase += animationSpeed * float(dt);
    // Pieces may animate backwards; floor wraps a negative phase too, so -0.1 becomes 0.9 and
    // stays in the range atPhase expects.
    phase -= std::floor(phase);
    place(frames.atPhase(phase), at, rotation.z, size, size);
    calcVisibility();
    if (!bVisible || size <= 0)
        bDead = true;
}
