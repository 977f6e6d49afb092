#include "game/waves/WaveRoulette.h"

#include "engine/base/Lerp.h"
#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/records/GameUtil.h"

#include <cmath>
#include <iterator>

OXA_REGISTER_CLASS_ID(WaveRoulette, 0x232AB307, Wave);
OXA_REGISTER_NAMED_RPC(WaveRoulette, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveRoulette, local_createWave);

using namespace formation;

namespace {

constexpr int SPOKES = 10;
constexpr int BOMBS = 3;

constexpr struct {
    float labelRadius;
    // Every piece starts this many half widths out from the hub.
    float entryDistance;
    Fade flyIn;
    // The hub's figure-of-eight, one lap in eight seconds.
    float hubRate;
    float hubHalfWidth;
    float hubTangent;
    float wheelSpin;
    float ballSpin;
    float ballRadius;
    float bombBlast;
    double firstBombDelay;
    double bombDelay;
    int32_t oddSpokeSkinFrame;
    int32_t lonerSkinFrame;
    float lonerRadius;
} WHEEL = {
    .labelRadius = 100.0f,
    .entryDistance = 1.5f,
    .flyIn = {CURVE_SINE_IN_OUT, 0.25f},
    .hubRate = 0.125f,
    .hubHalfWidth = 100,
    .hubTangent = 100,
    .wheelSpin = 0.5f,
    .ballSpin = -3.0f,
    .ballRadius = 130,
    .bombBlast = 200.0f,
    .firstBombDelay = 1.0,
    .bombDelay = 3.0,
    .oddSpokeSkinFrame = 32,
    .lonerSkinFrame = 4,
    .lonerRadius = 250,
};

// The first variant's arrowhead of gromlets on a spoke, pointing outwards:
// radius and turn from the spoke's line.
constexpr struct {
    float radius;
    float turn;
} ARROWHEAD[] = {{200, 0}, {250, PI_F / 20}, {250, -PI_F / 20}, {300, 0}};

// The walls of a spoke's pocket: the two dividers on the line halfway to
// the next spoke and the rims towards the hub and the outside.
enum class Wall { B1, A1, A2 };
constexpr struct {
    Wall wall;
    float arc;
    float angleOffset;
    float radius;
    float turn;
    float facing;
} WALLS[] = {
    {Wall::B1, 0, PI_F / 2, 200, PI_F / 10, PI_F / 10},
    {Wall::B1, 0, PI_F / 2, 300, PI_F / 10, PI_F / 10},
    {Wall::A1, -PI_F / 8, PI_F, 150, 0, 0},
    {Wall::A2, PI_F / 16, 0, 350, PI_F / 20, PI_F / 15},
    {Wall::A2, PI_F / 16, 0, 350, -PI_F / 20, -PI_F / 15},
};

Barrier* constructWall(Wall wall, float arc, float angleOffset)
{
    auto* link = static_cast<OxaBase*>(nullptr);
    if (wall == Wall::B1)
        return construct<BarrierB1>(link, 1.0f, 1.0f, arc, angleOffset);
    if (wall == Wall::A1)
        return construct<BarrierA1>(link, 1.0f, 1.0f, arc, angleOffset);
    return construct<BarrierA2>(link, 1.0f, 1.0f, arc, angleOffset);
}

// From its start beyond the edge, out along the direction given, to its
// place in the carrier's turning frame: both points turn with the carrier,
// so the piece spirals in and then holds its place.
void flyIn(Enemy* piece, float from, float startAngle, float x, float y, float angle, GameObject* carrier)
{
    const float out = WHEEL.entryDistance * playRect().halfWidth();
    move(piece)
        .jumpTo(out * std::cos(from), out * std::sin(from), startAngle, carrier)
        .point(x, y, angle, {.attach = carrier, .fade = WHEEL.flyIn});
}

Enemy* spokeEnemy(int i, int variant)
{
    if (variant == 1 && i % 2 == 0)
        return construct<Astronaut>();
    auto* gromlet = construct<Gromlet>();
    gromlet->rpc_local_setLookMode(Gromlet::LOOK_AROUND);
    gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES,
                                    variant == 0 ? WHEEL.oddSpokeSkinFrame * (i % 2) : WHEEL.lonerSkinFrame);
    return gromlet;
}

void buildSpoke(int i, int variant, EnemyGroup* wheel)
{
    const float a = inverseLerp(0.0f, float(SPOKES), float(i)) * TWO_PI_F;
    const int enemies = variant == 0 ? int(std::size(ARROWHEAD)) : 1;
    for (int k = 0; k < enemies; ++k) {
        const float radius = variant == 0 ? ARROWHEAD[k].radius : WHEEL.lonerRadius;
        const float turn = variant == 0 ? ARROWHEAD[k].turn : 0.0f;
        Enemy* enemy = spokeEnemy(i, variant);
        place(*enemy, inGroup(wheel));
        move(enemy).angleMode(Navigator::ANGLE_BANK_HALF);
        flyIn(enemy, a, 0, radius * std::cos(a + turn), radius * std::sin(a + turn), 0, wheel);
    }
    for (const auto& wall : WALLS) {
        Barrier* barrier = constructWall(wall.wall, wall.arc, wall.angleOffset);
        place(*barrier, inGroup(wheel));
        barrier->rpc_local_setSecondary();
        flyIn(barrier, a, a, wall.radius * std::cos(a + wall.turn), wall.radius * std::sin(a + wall.turn),
              a + wall.facing, wheel);
    }
}

}  // namespace

WaveRoulette::WaveRoulette()
{
    titleTextId = int32_t(TextId::WAVEROULETTE);
    bCleanSweepEligible = true;
}

void WaveRoulette::local_preCreateWave()
{
    Wave::local_preCreateWave();
    rpc_local_showZoneBanner(0.0f, 0.0f, 0.0f, WHEEL.labelRadius, true);
}

void WaveRoulette::local_createWave()
{
    auto* hub = spawn<EnemyAnchor>(inEnemyList());
    // Both ends run downwards and both halves cross the middle: a
    // figure-of-eight through the centre.
    move(hub).angleMode(Navigator::ANGLE_NONE).repeat(1).bezier(
        {.rate = WHEEL.hubRate, .bClosed = true},
        {{WHEEL.hubHalfWidth, 0, 0, -WHEEL.hubTangent}, {-WHEEL.hubHalfWidth, 0, 0, -WHEEL.hubTangent}});

    auto* wheel = spawn<EnemyGroup>(inEnemyList());
    move(wheel).spin(WHEEL.wheelSpin, {.attach = hub});
    for (int i = 0; i < SPOKES; ++i)
        buildSpoke(i, variant, wheel);

    auto* ball = spawn<GroupFirstN>(inEnemyList(), int32_t(1));
    move(ball).spin(WHEEL.ballSpin, {.attach = hub});
    for (int b = 0; b < BOMBS; ++b) {
        auto* pacer = spawn<GroupDelay>(inGroup(ball), WHEEL.firstBombDelay, WHEEL.bombDelay, WHEEL.bombDelay);
        auto* bomb = spawn<Bomb>(inGroup(pacer), WHEEL.bombBlast);
        flyIn(bomb, 0, 0, WHEEL.ballRadius, 0, PI_F / 2, ball);
    }
}
