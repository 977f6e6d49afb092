/*
 * Sends a file of 65 enemies down one shared path that swings round the middle of the field.
 * spiralPath computes the path once from the field's size; the members then differ only in type,
 * skin and the moment the delayed group releases them. Whoever reaches the end of the path is
 * removed by the last step of the script.
 */
#include "game/waves/WaveSpiral.h"

#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(WaveSpiral, 0x9192A5BE, Wave);
OXA_REGISTER_NAMED_RPC(WaveSpiral, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveSpiral, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float entryX;
    int swings;
    float widestSwing;
    float swingShrink;
    float widestLoop;
    float loopShrink;
    float exitX;
    float exitDepth;
    float exitTangent;
    double releaseInterval;
    int enemies;
    int gromletEvery;
    float traverseRate;
} SPIRAL = {
    .entryX = -0.9f,
    .swings = 11,
    .widestSwing = 0.9f,
    .swingShrink = 0.8f,
    .widestLoop = 400,
    .loopShrink = 350,
    .exitX = -0.1f,
    .exitDepth = -1.15f,
    .exitTangent = -50,
    .releaseInterval = 0.25,
    .enemies = 65,
    .gromletEvery = 8,
    .traverseRate = 0.05f,
};

// From above the left side to the centre line, then alternately left and
// right of the centre, closer and in smaller loops each time, and out
// below the bottom edge.
SharedPath* spiralPath()
{
    const PlayRect field = playRect();
    const float halfWidth = field.width() / 2;
    // The start is a full field height above the centre line, twice as far up as the top edge.
    std::vector<PathPoint> points{{SPIRAL.entryX * halfWidth, field.height(), 0, -1}};
    for (int i = 0; i < SPIRAL.swings; ++i) {
        // Runs from 0 at the first swing to 1 at the last, so there must be at least two swings.
        const float u = float(i) / float(SPIRAL.swings - 1);
        const float s = i % 2 == 0 ? -1.0f : 1.0f;
        // The first swing is at -0.9 half widths with tangent -400, the second at 0.82 with 365,
        // the eleventh at -0.1 with -50. The path thus goes down on the left and up on the right.
        // An odd number of swings ends on the left, exactly above the exit point and with the same
        // tangent, so the file drops out in a straight line.
        points.push_back({(SPIRAL.widestSwing - SPIRAL.swingShrink * u) * s * halfWidth, 0, 0,
                          (SPIRAL.widestLoop - SPIRAL.loopShrink * u) * s});
    }
    points.push_back({SPIRAL.exitX * halfWidth, SPIRAL.exitDepth * field.height() / 2, 0, SPIRAL.exitTangent});
    return sharedPath({}, points);
}

Enemy* spawnMember(int i, EnemyGroup* file)
{
    // Gromlets take places 0, 8 and so on up to 64, so nine of them, one at either end of the
    // file, travel with 56 chicks.
    if (i % SPIRAL.gromletEvery != 0)
        return spawn<Chick>(inGroup(file));
    auto* gromlet = spawn<Gromlet>(inGroup(file));
    gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, i);
    gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
    return gromlet;
}

}  // namespace

WaveSpiral::WaveSpiral()
{
    titleTextId = int32_t(TextId::WAVESPIRAL);
    bCleanSweepEligible = true;
}

// The spiral winds round the middle of the field, which stays safe.
void WaveSpiral::local_preCreateWave()
{
    Wave::local_preCreateWave();
    rpc_local_showZoneBanner(0.0f, 0.0f, 0.0f, 100.0f, true);
}

void WaveSpiral::local_createWave()
{
    SharedPath* path = spiralPath();
    auto* file = spawn<GroupDelay>(inEnemyList(), 0.0, SPIRAL.releaseInterval, SPIRAL.releaseInterval);
    // The last enemy is released 64 * 0.25 = 16 seconds after the first, and a traverse takes 1 /
    // 0.05 = 20, so for a while the whole file is on the path.
    for (int i = 0; i < SPIRAL.enemies; ++i)
        move(spawnMember(i, file)).repeat(2).traverse(path, 0, 1, CURVE_LINEAR, SPIRAL.traverseRate).kill();
}
