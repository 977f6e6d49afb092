#include "game/waves/WaveRecursiveBall.h"

#include "engine/base/Lerp.h"
#include "engine/base/TextId.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/Chick.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/UfoSaucer.h"
#include "game/records/GameUtil.h"
#include "game/waves/RingLoops.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveRecursiveBall, 0x01BFEAA6, Wave);
OXA_REGISTER_NAMED_RPC(WaveRecursiveBall, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveRecursiveBall, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    // Sizes of the sub-ball and cluster rings in the smaller ball; the
    // larger has one more of each.
    int subBalls;
    int clusters;
    int chicks;
    // Radii of the three rings, times the zoom.
    float subBallRadius;
    float clusterRadius;
    float chickRadius;
    // Turns of the three spinners in their parents' frames.
    float subBallSpin;
    float clusterSpin;
    float chickSpin;
    float bombBlast;
    float barrierArc;
    // The sway: one lap of a flat oval round half the top edge's height.
    float swayRate;
    float swayHalfWidth;
    float swayTangent;
    Fade drop;
    int32_t dropRepeat;
} BALL = {
    .subBalls = 4,
    .clusters = 3,
    .chicks = 3,
    .subBallRadius = 150,
    .clusterRadius = 75,
    .chickRadius = 45,
    .subBallSpin = 0.5f,
    .clusterSpin = -1.0f,
    .chickSpin = 1.5f,
    .bombBlast = 300.0f,
    .barrierArc = PI_F / 4,
    .swayRate = 0.0625f,
    .swayHalfWidth = 100,
    .swayTangent = 25,
    .drop = {CURVE_QUADRATIC_OUT, 0.5f},
    .dropRepeat = 2,
};

float ringAngle(int i, int n)
{
    return TWO_PI_F * inverseLerp(0.0f, float(n), float(i));
}

// An invisible group that turns at the rate about the centre of its parent,
// in whose frame it is taken.
EnemyGroup* spinner(EnemyGroup* parent, float rate)
{
    auto* group = spawn<EnemyGroup>(inGroup(parent));
    move(group).spin(rate, {.attach = parent});
    return group;
}

// The cluster's centre enemy, then its three chicks on a turning ring.
void buildCluster(EnemyGroup* cluster, int variant, float z)
{
    EnemyGroup* ring = spinner(cluster, BALL.chickSpin);
    for (int k = 0; k < BALL.chicks; ++k) {
        const float c = ringAngle(k, BALL.chicks);
        move(spawn<Chick>(inGroup(ring)))
            .angleMode(Navigator::ANGLE_BANK_HALF)
            .jumpTo(BALL.chickRadius * z * std::cos(c), BALL.chickRadius * z * std::sin(c), 0, ring);
    }
    Enemy* centre = nullptr;
    if (variant == 0) {
        auto* gromlet = construct<Gromlet>();
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, 0);
        move(gromlet).angleMode(Navigator::ANGLE_BANK_HALF);
        centre = gromlet;
    } else {
        centre = construct<UfoSaucerGromlet>();
        move(centre).angleMode(Navigator::ANGLE_BANK_EIGHTH);
    }
    move(centre).jumpTo(0, 0, 0, cluster);
    place(*centre, inGroup(cluster));
}

// The sub-ball's centre enemy, then its clusters on a turning ring.
void buildSubBall(EnemyGroup* subBall, float phi, int clusters, int variant, float z)
{
    if (variant == 0) {
        auto* saucer = construct<UfoSaucerChick>();
        move(saucer).angleMode(Navigator::ANGLE_BANK_EIGHTH).jumpTo(0, 0, 0, subBall);
        place(*saucer, inGroup(subBall));
    } else {
        auto* barrier = construct<BarrierA3>(static_cast<OxaBase*>(nullptr), 1.0f, 1.0f, BALL.barrierArc, 0.0f);
        move(barrier).jumpTo(0, 0, phi, subBall);
        barrier->rpc_local_setSecondary();
        place(*barrier, inGroup(subBall));
    }
    EnemyGroup* ring = spinner(subBall, BALL.clusterSpin);
    for (int j = 0; j < clusters; ++j) {
        const float psi = ringAngle(j, clusters);
        auto* cluster = construct<EnemyGroup>();
        move(cluster).jumpTo(BALL.clusterRadius * z * std::cos(psi), BALL.clusterRadius * z * std::sin(psi), 0, ring);
        place(*cluster, inGroup(ring));
        buildCluster(cluster, variant, z);
    }
}

}  // namespace

WaveRecursiveBall::WaveRecursiveBall()
{
    titleTextId = int32_t(TextId::WAVERECURSIVEBALL);
    bCleanSweepEligible = true;
}

void WaveRecursiveBall::local_preCreateWave()
{
    if (variant == 1)
        ringloops::openWideView(*this);
    else
        Wave::local_preCreateWave();
}

void WaveRecursiveBall::local_createWave()
{
    const float hh = playRect().halfHeight();
    const float z = zoom;
    const int larger = variant == 1 ? 1 : 0;
    const int subBalls = BALL.subBalls + larger;
    const int clusters = BALL.clusters + larger;

    auto* root = spawn<EnemyGroup>(inEnemyList());
    // Clockwise from the right end: down and to the left, back along the top.
    move(root)
        .angleMode(Navigator::ANGLE_NONE)
        .repeat(BALL.dropRepeat)
        .jumpTo(0, 2 * hh, 0)
        .bezier({.rate = BALL.swayRate, .bClosed = true},
                {{BALL.swayHalfWidth * z, hh / 2, 0, -BALL.swayTangent * z},
                 {-BALL.swayHalfWidth * z, hh / 2, 0, BALL.swayTangent * z}},
                {.fade = BALL.drop});

    if (variant == 0) {
        auto* bomb = construct<Bomb>(BALL.bombBlast);
        place(*bomb, inGroup(root));
        move(bomb).jumpTo(0, 0, 0, root);
    } else {
        auto* astronaut = construct<Astronaut>();
        place(*astronaut, inGroup(root));
        move(astronaut).jumpTo(0, 0, 0, root).angleMode(Navigator::ANGLE_NONE);
    }

    EnemyGroup* ring = spinner(root, BALL.subBallSpin);
    for (int i = 0; i < subBalls; ++i) {
        const float phi = ringAngle(i, subBalls);
        auto* subBall = construct<EnemyGroup>();
        move(subBall).jumpTo(BALL.subBallRadius * z * std::cos(phi), BALL.subBallRadius * z * std::sin(phi), 0, ring);
        place(*subBall, inGroup(ring));
        buildSubBall(subBall, phi, clusters, variant, z);
    }
}
