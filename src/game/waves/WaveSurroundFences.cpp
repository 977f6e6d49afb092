/*
 * Builds five rings of fenced creatures round one fixed oval. Three layers of motion are stacked:
 * an invisible rider laps the oval, a creature attached to it glides in and hovers round it, and
 * fences span neighbouring creatures. A ring's creatures must all exist before its fences are
 * made, hence the two inner loops. The outer group brings the rings on in the order of RING_TABLE.
 */
#include "game/waves/WaveSurroundFences.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Chick.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletMetal.h"
#include "game/enemies/UfoSaucer.h"
#include "game/records/GameUtil.h"
#include "game/waves/FenceBetween.h"

#include <array>
#include <vector>

OXA_REGISTER_CLASS_ID(WaveSurroundFences, 0x83D4E3C9, Wave);
OXA_REGISTER_NAMED_RPC(WaveSurroundFences, local_createWave);

using namespace formation;

namespace {

enum class Creature { CHICK, GROMLET, SAUCER_CHICK, METAL_GROMLET, SAUCER_GROMLET };

struct Ring {
    Creature creature;
    int32_t angleMode;
    // Handed to the ring's fences; the saucers' posts are wider than those of the other creatures.
    float postRadius;
};

// Ring k holds k + 2 creatures.
constexpr std::array<Ring, WaveSurroundFences::RINGS> RING_TABLE = {{
    {Creature::CHICK, Navigator::ANGLE_BANK_HALF, 35},
    {Creature::GROMLET, Navigator::ANGLE_BANK_HALF, 35},
    {Creature::SAUCER_CHICK, Navigator::ANGLE_BANK_QUARTER, 50},
    {Creature::METAL_GROMLET, Navigator::ANGLE_BANK_HALF, 35},
    {Creature::SAUCER_GROMLET, Navigator::ANGLE_BANK_QUARTER, 50},
}};

// The creatures start this far beyond the play field's edges.
constexpr float START_MARGIN = 50;
// The oval's points, in half widths and half heights, and its tangents.
constexpr float OVAL = 0.9f;
// In plain units, unlike the oval's points, so the curve's shape changes a little with the size of
// the field.
constexpr float OVAL_TANGENT = 150;
// A lap a rider takes, per second.
constexpr float LAP_RATE = 0.1f;
constexpr Fade GLIDE = {CURVE_SINE_IN_OUT, 1.0f};
// Equal to the time the GLIDE fade takes at its rate of 1, so the hover starts when the creature
// has reached its rider.
constexpr double GLIDE_SECONDS = 1.0;
constexpr float HOVER_RADIUS = 60;
constexpr float HOVER_RATE = 0.1f;

constexpr double FENCE_OFF = 0.5;
constexpr double FENCE_FIRST = 2.0;
constexpr double FENCE_STAGGER = 0.5;

// Counter-clockwise from the right-hand point; it stands still, its riders
// move along it.
SharedPath* spawnOval(const PlayRect& field)
{
    const float hw = field.halfWidth();
    const float hh = field.halfHeight();
    return sharedPath({.style = BezierPath::STYLE_BEZIER, .speed = 0, .end = PathEnd::CLOSED},
                      {{OVAL * hw, 0, 0, OVAL_TANGENT},
                       {0, OVAL * hh, -OVAL_TANGENT, 0},
                       {-OVAL * hw, 0, 0, -OVAL_TANGENT},
                       {0, -OVAL * hh, OVAL_TANGENT, 0}});
}

Gromlet* newGromlet(Gromlet* gromlet, int32_t style, int32_t frame)
{
    gromlet->rpc_local_setSkinStyle(style, frame);
    gromlet->rpc_local_setLookMode(int32_t(Gromlet::LOOK_AT_PLAYER));
    return gromlet;
}

// The result is in no list yet; the caller places it. For the gromlets, j also picks the skin
// frame.
Enemy* newCreature(Creature creature, int32_t j)
{
    switch (creature) {
    case Creature::CHICK:
        return construct<Chick>();
    case Creature::GROMLET:
        return newGromlet(construct<Gromlet>(), Gromlet::STYLE_STRIPES, j);
    case Creature::SAUCER_CHICK:
        return construct<UfoSaucerChick>();
    case Creature::METAL_GROMLET:
        return newGromlet(construct<GromletMetal>(), Gromlet::STYLE_METAL, j);
    case Creature::SAUCER_GROMLET:
        return construct<UfoSaucerGromlet>();
    }
    // Reached only by a value outside the enumerators. The caller dereferences the result, so a
    // new Creature needs its own case above.
    return nullptr;
}

}  // namespace

WaveSurroundFences::WaveSurroundFences()
{
    titleTextId = int32_t(TextId::WAVESURROUNDFENCES);
}

void WaveSurroundFences::local_createWave()
{
    const PlayRect field = playRect();
    // Scaled by the zoom, so the margin grows and shrinks with the view.
    const float margin = START_MARGIN * zoom;
    const BoundsRect start = {field.left - margin, field.top + margin, field.right + margin, field.bottom - margin};
    SharedPath* oval = spawnOval(field);
    auto* rings = spawn<GroupFirstN>(inEnemyList(), int32_t(1));
    for (int32_t k = 0; k < RINGS; ++k) {
        const Ring& ring = RING_TABLE[size_t(k)];
        const int32_t n = k + 2;
        auto* group = spawn<EnemyGroup>(inGroup(rings));
        std::vector<Enemy*> posts;
        for (int32_t j = 0; j < n; ++j) {
            const float t = float(j) / float(n);
            // A rider laps the oval for ever, a constant n-th of it from
            // the next; the creature glides onto it and hovers round it.
            auto* rider = spawn<EnemyGroup>(inGroup(group));
            // From t to t + 1 is one whole lap from the rider's own share of the oval, ten seconds
            // at LAP_RATE. In a ring of three the riders start at 0, 1/3 and 2/3.
            move(rider).angleMode(Navigator::ANGLE_NONE).repeat(1).traverse(oval, t, t + 1, CURVE_LINEAR, LAP_RATE);
            Enemy* creature = newCreature(ring.creature, j);
            move(creature).angleMode(ring.angleMode);
            place(*creature, inGroup(rider));
            // The creature starts where a ray from the centre, at the angle matching its share,
            // meets the widened bounds: with n = 4, j = 1 points straight up and starts above the
            // middle of the top edge.
            const Vec3 from = rayToBoundsEdge(0, 0, 0, TWO_PI_F * t, start);
            move(creature)
                .jumpTo(from.x, from.y, 0)
                .point(0, 0, 0, {.attach = rider, .fade = GLIDE, .lifetime = GLIDE_SECONDS})
                .lissajous(HOVER_RADIUS, HOVER_RATE, 0, t, {.attach = rider, .fade = GLIDE});
            posts.push_back(creature);
        }
        // Two chicks share one fence; more close the polygon.
        for (int32_t i = 0; i < n; ++i) {
            if (n == 2 && i == 1)
                continue;
            // A full cycle is 0.5 * n + 0.5 seconds, and the fences start half a second apart, so
            // their gaps follow one another without overlapping. With n = 4, fence 0 is on from 2
            // to 4 and off until 4.5, fence 1 is off from 4.5 to 5, fence 3 from 5.5 to 6, and
            // fence 0 again from 6.5.
            const fencing::Rhythm rhythm = {.postRadius = ring.postRadius,
                                            .onTime = 0.5 * n,
                                            .offTime = FENCE_OFF,
                                            .firstDelay = FENCE_FIRST + FENCE_STAGGER * i};
            // The remainder joins the last creature to the first, which closes the ring.
            group->rpc_local_addChild(fencing::between(*posts[size_t(i)], *posts[size_t((i + 1) % n)], rhythm));
        }
    }
}
