/*
 * Sets up the whole fortress at once from LAYER_TABLE, one entry per layer. Each layer gets a
 * wall, released barrier by barrier through its own GroupDelay, and a patrol whose members share
 * one SharedPath and are released by a second GroupDelay. Walls and paths lie round a common
 * centre, and a smaller radius puts them higher up. Patrollers are built and given their targets
 * by hand, through newPatroller(), newWalk() and patrol(), and the safebox is added last.
 */
#include "game/waves/WaveFortification.h"

#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/GromletMetal.h"
#include "game/enemies/Safebox.h"
#include "game/enemies/UfoSaucer.h"
#include "game/records/GameUtil.h"
#include "game/waves/BarrierArc.h"
#include "game/enemies/FormationScript.h"

#include <array>
#include <cmath>

OXA_REGISTER_CLASS_ID(WaveFortification, 0xBAFA8B04, Wave);
OXA_REGISTER_NAMED_RPC(WaveFortification, local_createWave);

using namespace formation;

namespace {

enum class Patroller { STRIPED, METAL, SAUCER_CHICK, SAUCER_GROMLET };

// LAYER_TABLE fills this by position, so a new or moved field needs the same change in each of its
// entries.
struct Layer {
    // The wall.
    void (*spawnWall)(const BarrierArc&, GroupDelay&);
    double wallDelay;
    int32_t barriers;
    // Below 1.25 field heights, as is the patrol path's radius.
    float wallStep;
    float wallSpread;
    bool bLeftToRight;
    float bend;
    // The patrol.
    float pathStep;
    float pathSpread;
    // Times patrollers this makes about 8 s in each layer: 8 x 1.0, 6 x 1.333 and 4 x 2.0.
    double patrolInterval;
    int32_t patrollers;
    // Indexed by whether the variant is 1; the first entry serves the other variants.
    std::array<Patroller, 2> kind;
    int32_t frame;
};

constexpr double BARRIER_INTERVAL = 0.25;
constexpr double PATROL_DELAY = 2.0;
constexpr float WALK_RATE = 0.25f;
constexpr Fade WALK_BLEND = {CURVE_SINE_IN_OUT, 0.5f};

// The number of entries must match LAYERS: one left out would be zero filled, and
// local_createWave() would call its null spawnWall. Each path step is 50 more than the wall step,
// which puts the patrol just behind its own wall.
constexpr std::array<Layer, WaveFortification::LAYERS> LAYER_TABLE = {{
    {&barrierarc::spawn<BarrierA1>, 0.0, 11, 0, 0.1875f * PI_F, true, 0, 50, 0.15f * PI_F, 1.0, 8, {Patroller::STRIPED, Patroller::METAL}, 4},
    {&barrierarc::spawn<BarrierA2>, 0.125, 7, 100, 0.175f * PI_F, false, PI_F / 32, 150, 0.1375f * PI_F, 1.333, 6,
     {Patroller::STRIPED, Patroller::SAUCER_CHICK}, 12},
    {&barrierarc::spawn<BarrierA3>, 0.25, 6, 200, 0.175f * PI_F, true, PI_F / 16, 250, 0.1375f * PI_F, 2.0, 4,
     {Patroller::STRIPED, Patroller::SAUCER_GROMLET}, 20},
}};

// Two segments roughly on the circle round the arcs' centre, from the
// right end through the bottom to the left end.
SharedPath* spawnPatrolPath(float radius, float spread)
{
    const Vec3 c = barrierarc::centre();
    std::vector<PathPoint> points;
    for (int j = 0; j < 3; ++j) {
        // The angle falls from the right end to the left, so the tangents point a quarter turn
        // back from it, the way of travel. A spread of 0.15 pi gives 297, 270 and 243 degrees; at
        // 270 the tangent points to 180, due left.
        const float a = 1.5f * PI_F + spread * float(1 - j);
        const float tangent = radius / 10;
        points.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a), tangent * std::cos(a - PI_F / 2),
                          tangent * std::sin(a - PI_F / 2)});
    }
    return sharedPath({}, points);
}

template <class T>
T* built()
{
    // The enemy comes from registered() and not from spawn(), so it is constructed and replicated
    // by hand here, before the caller sets its skin or its angle mode.
    T* enemy = registered<T>();
    enemy->rpc_local_construct();
    postReplicate(*enemy);
    return enemy;
}

Enemy* newPatroller(Patroller kind, int32_t frame)
{
    // Saucers make no use of the frame and do not turn with their walk, while gromlets bank along
    // it.
    if (kind == Patroller::SAUCER_CHICK || kind == Patroller::SAUCER_GROMLET) {
        Enemy* saucer = kind == Patroller::SAUCER_CHICK ? static_cast<Enemy*>(built<UfoSaucerChick>())
                                                        : static_cast<Enemy*>(built<UfoSaucerGromlet>());
        move(saucer).angleMode(Navigator::ANGLE_NONE);
        return saucer;
    }
    Gromlet* gromlet = kind == Patroller::METAL ? built<GromletMetal>() : built<Gromlet>();
    gromlet->rpc_local_setSkinStyle(
        int32_t(kind == Patroller::METAL ? Gromlet::STYLE_METAL : Gromlet::STYLE_STRIPES), frame);
    move(gromlet).angleMode(Navigator::ANGLE_BANK_HALF);
    return gromlet;
}

NavTargetPathTraverse* newWalk(SharedPath* path, float from, float to, bool bReversed)
{
    auto* walk = registered<NavTargetPathTraverse>();
    walk->rpc_local_setPath(path, from, to, int32_t(CURVE_SINE_IN_OUT), WALK_RATE);
    postReplicate(*walk);
    walk->rpc_local_setFade(WALK_BLEND.curve, WALK_BLEND.rate);
    // Turned to face the way it walks back.
    if (bReversed)
        walk->rpc_local_setReversed(true);
    return walk;
}

// To the left end and back for ever, each walk blended in from where the
// last one left it.
void patrol(Enemy& patroller, SharedPath* path, GroupDelay& group)
{
    group.rpc_local_addMember(&patroller);
    const Vec3 start = barrierarc::start();
    move(&patroller).repeat(2).jumpTo(start.x, start.y, -PI_F / 2);
    // The two walks meet at the path's ends: the first stops at share 1, where the second begins.
    patroller.navigator->rpc_local_addTarget(static_cast<NavTarget*>(newWalk(path, 0, 1, false)));
    patroller.navigator->rpc_local_addTarget(static_cast<NavTarget*>(newWalk(path, 1, 0, true)));
}

// With h the field height, the box starts at 0.69 h, above the top edge at 0.5 h, and glides to
// 0.4 h. That target lasts 8 s, after which the hover figure added behind it takes over.
void spawnSafebox(float h)
{
    auto* safebox = spawn<Safebox>(inEnemyList());
    safebox->rpc_local_setSecondary();
    // Glides down into the keep, then hovers round it.
    move(safebox)
        .jumpTo(0, 1.2f * 0.5f * 1.15f * h, 0)
        .point(0, 0.5f * 0.8f * h, 0, {.fade = {CURVE_SINE_IN_OUT, 0.125f}, .lifetime = 8.0});
    auto* hover = registered<NavTargetLissajous>();
    hover->rpc_local_setFigure(60.0f, 0.1f, 0.0f, 0.0f);
    postReplicate(*hover);
    hover->rpc_local_setFade(int32_t(CURVE_LINEAR), 0.125f);
    safebox->navigator->rpc_local_addTarget(static_cast<NavTarget*>(hover));
}

}  // namespace

WaveFortification::WaveFortification()
{
    titleTextId = int32_t(TextId::WAVEFORTIFICATION1);
    subtitleTextId = int32_t(TextId::WAVEFORTIFICATION2);
    bCleanSweepEligible = true;
}

void WaveFortification::local_createWave()
{
    const float h = playRect().height();
    const float outer = 1.25f * h;
    for (const Layer& layer : LAYER_TABLE) {
        auto* wall = spawn<GroupDelay>(inEnemyList(), layer.wallDelay, BARRIER_INTERVAL, BARRIER_INTERVAL);
        const BarrierArc arc = {.count = layer.barriers,
                                .radius = outer - layer.wallStep,
                                .halfSpread = layer.wallSpread,
                                .bLeftToRight = layer.bLeftToRight,
                                .bend = layer.bend};
        layer.spawnWall(arc, *wall);
        SharedPath* path = spawnPatrolPath(outer - layer.pathStep, layer.pathSpread);
        auto* patrolGroup = spawn<GroupDelay>(inEnemyList(), PATROL_DELAY, layer.patrolInterval, layer.patrolInterval);
        for (int32_t p = 0; p < layer.patrollers; ++p)
            patrol(*newPatroller(layer.kind[size_t(variant == 1)], layer.frame), path, *patrolGroup);
    }
    spawnSafebox(h);
}
