/*
 * Draws the entries, sizes and coins of a drifting belt and sets its objects moving. An Entries
 * object works out the entry line and the grown field once, when it is built, and its draw() then
 * gives one start point per call for spawnFeather or sendAlong. The random draws all advance
 * THEROLE->netRandom, so adding, dropping or reordering one changes the values that later draws
 * get.
 */
#include "game/waves/DriftingBelt.h"

#include "engine/base/Lerp.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/Wave.h"
#include "game/enemies/CollectibleGift.h"
#include "game/enemies/Feather.h"
#include "game/enemies/FormationScript.h"

#include <cmath>

using namespace formation;

namespace belt {

namespace {

constexpr float ZOOM = 2.0f;
// Fractions of the field's width in which the gift may fall.
constexpr float GIFT_SPREAD = 0.9f;
constexpr float GIFT_ABOVE = 50;
constexpr float SLOWEST = 150;
constexpr float SPEED_GAIN = 100;
constexpr float FASTEST_VARIANT = 8;
constexpr float MARGIN = 128;
// Turned away from straight back, so that the belt is wide enough to
// cover the field's corners.
constexpr float WIDTH_TURN = 2.0f;
constexpr float SMALLEST = 0.25f;
constexpr float SIZE_RANGE = 0.75f;
constexpr uint32_t COIN_ODDS = 3;
constexpr float FOLLOWER_SPEEDUP = 1.25f;

// The coin of a feather by its size: small ones the cheapest.
int32_t coinOfSize(float size)
{
    if (size < 0.5f)
        return 1;
    return size < 0.75f ? 2 : 3;
}

}  // namespace

void enterView(Wave& wave)
{
    wave.viewAngle = THEROLE->netRandom.getF(TWO_PI_F);
    wave.zoom = ZOOM;
}

void dropGift()
{
    const PlayRect field = playRect();
    const float x = GIFT_SPREAD * field.left + THEROLE->netRandom.getF(GIFT_SPREAD * field.width());
    const int32_t type = Enemy::randomGiftType(true);
    auto* gift = create<CollectibleGift>(
        [&](CollectibleGift& g) { g.rpc_local_spawn(type, x, field.top + GIFT_ABOVE, Unsent(0)); });
    GameController::current()->collectibles->rpc_local_addChild(gift);
}

float speedOf(int32_t variant)
{
    // Variant 4 is halfway and gives 150 + 100 * 0.5 = 200; from variant 8 on the clamp holds the
    // speed at 250.
    return SLOWEST + SPEED_GAIN * inverseLerpClamped(0, FASTEST_VARIANT, float(variant));
}

Entries::Entries(float newTravel, float zoom) : travel(newTravel)
{
    const PlayRect field = playRect();
    const float m = MARGIN * zoom;
    grown = {field.left - m, field.top + m, field.right + m, field.bottom - m};
    const BoundsRect plain{field.left, field.top, field.right, field.bottom};
    // Twice the distance from the middle to the plain field's edge, since draw() spreads its
    // offsets to both sides of the middle.
    width = 2 * rayToBoundsEdge(0, 0, 0, travel + PI_F + WIDTH_TURN, plain).length();
    const float across = travel + PI_F / 2;
    acrossX = std::cos(across);
    acrossY = std::sin(across);
}

Vec3 Entries::draw() const
{
    const float o = -width / 2 + THEROLE->netRandom.getF(width);
    const Vec3 q{o * acrossX, o * acrossY, 0};
    // A point already outside the grown field is used as it stands; one inside is traced back
    // against the travel to the grown edge. y0 is the top and y1 the bottom, so the y test runs
    // the other way round from the x test.
    const bool bInside = grown.x0 <= q.x && q.x < grown.x1 && grown.y1 < q.y && q.y <= grown.y0;
    return bInside ? rayToBoundsEdge(q.x, q.y, q.z, travel + PI_F, grown) : q;
}

// Skewed toward the large sizes; one feather in three carries a coin.
Cargo drawCargo()
{
    NetRandom& random = THEROLE->netRandom;
    const float r = random.getF(1.0f);
    // An r of 0.5 gives 0.25 + 0.75 * 0.75 = 0.8125, so half the range of r lands above that size.
    const float size = SMALLEST + SIZE_RANGE * (1 - (1 - r) * (1 - r));
    const int32_t coin = random.getI(COIN_ODDS) == 0 ? coinOfSize(size) : 0;
    return {size, coin};
}

void spawnFeather(EnemyGroup* group, const Vec3& at, float speed, float travel, const Cargo& cargo)
{
    // Only the spawned size takes the zoom; the coin was chosen from the unscaled one, so a 0.5
    // cargo spawns at 1.0 under zoom 2 and still carries at most coin 2.
    spawn<Feather>(inGroup(group), at.x, at.y, Unsent(at.z), speed, travel,
                   cargo.size * GameController::current()->zoom, cargo.coin);
}

void sendAlong(GameObject* object, const Vec3& at, float speed, float travel)
{
    const float v = FOLLOWER_SPEEDUP * speed;
    move(object).jumpTo(at.x, at.y, travel).velocity(v * std::cos(travel), v * std::sin(travel), true);
}

}  // namespace belt
