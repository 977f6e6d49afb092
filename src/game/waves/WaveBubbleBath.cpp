/*
 * Builds the formation as nested groups: the wheel holds the astronaut and the hub, the hub holds
 * the pods, and each pod holds a gromlet and a ring of chicks. Every part is positioned in the
 * frame of its parent, so three kinds of motion are enough: the wheel sways, the hub spins and the
 * rings spin. At the wheel and at each pod, a bubble is tied to the turning group and to the enemy
 * in the middle.
 */
#include "game/waves/WaveBubbleBath.h"

#include "engine/base/Lerp.h"
#include "engine/base/TextId.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/Chick.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/records/GameUtil.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveBubbleBath, 0x976538BE, Wave);
OXA_REGISTER_NAMED_RPC(WaveBubbleBath, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    int pods;
    int chicksPerPod;
    float podRadius;
    float chickRadius;
    float hubSpin;
    // The sign is opposite to the hub's and the rate five times as high, so the chicks circle
    // against the wheel's turn.
    float chickSpin;
    float hubBubble;
    float podBubble;
    // The bubbles in effect never pop by themselves.
    double firstPop;
    double shown;
    double popped;
    int32_t gromletSkinFrame;
    // The sway, one lap of a flat loop at a quarter of the field's height
    // in sixteen seconds, glided onto from far above.
    float swayRate;
    float swayHalfWidth;
    float swayTangent;
    Fade drop;
    int32_t dropRepeat;
} BATH = {
    .pods = 8,
    .chicksPerPod = 5,
    .podRadius = 170,
    .chickRadius = 70,
    .hubSpin = 0.5f,
    .chickSpin = -2.5f,
    .hubBubble = 75,
    .podBubble = 50,
    .firstPop = 999.0,
    .shown = 999.0,
    .popped = 1.0,
    .gromletSkinFrame = 16,
    .swayRate = 0.0625f,
    .swayHalfWidth = 100,
    .swayTangent = 10,
    .drop = {CURVE_QUADRATIC_OUT, 0.5f},
    .dropRepeat = 2,
};

float around(int i, int n)
{
    // The count n itself is never reached, so the last place does not fall on the first: with n =
    // 8, i = 2 gives a quarter turn and i = 7 seven eighths.
    return inverseLerp(0.0f, float(n), float(i)) * TWO_PI_F;
}

// A bubble at the group's centre, its child rather than its member, that
// bursts once either of the two it guards is gone.
void guard(EnemyGroup* group, Enemy* first, Enemy* second, float radius)
{
    auto* bubble = construct<BubbleShield>(static_cast<OxaBase*>(first), static_cast<OxaBase*>(second), radius,
                                           BATH.firstPop, BATH.shown, BATH.popped);
    move(bubble).jumpTo(0, 0, 0, group);
    group->rpc_local_addChild(bubble);
}

void buildPod(EnemyGroup* hub, int i)
{
    const float a = around(i, BATH.pods);
    auto* pod = construct<EnemyGroup>();
    // The place is fixed in the hub's frame and the hub's spin carries it round. Pod 0 starts at
    // (170, 0), pod 2 at (0, 170).
    move(pod).jumpTo(BATH.podRadius * std::cos(a), BATH.podRadius * std::sin(a), 0, hub);
    place(*pod, inGroup(hub));

    auto* gromlet = construct<Gromlet>();
    gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
    gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, BATH.gromletSkinFrame);
    // The gromlet belongs to the pod and not to the ring, so the chicks' spin does not carry it
    // along.
    move(gromlet).angleMode(Navigator::ANGLE_BANK_HALF).jumpTo(0, 0, 0, pod);
    place(*gromlet, inGroup(pod));

    auto* ring = spawn<EnemyGroup>(inGroup(pod));
    move(ring).spin(BATH.chickSpin, {.attach = pod});
    // The ring is still empty at this point; its chicks join it in the loop below, within the same
    // call.
    guard(pod, ring, gromlet, BATH.podBubble);

    for (int j = 0; j < BATH.chicksPerPod; ++j) {
        const float b = around(j, BATH.chicksPerPod);
        auto* chick = spawn<Chick>(inGroup(ring));
        // At radius 70 the chicks circle outside the pod's bubble of radius 50, where shots can
        // reach them. Five chicks stand 72 degrees apart, so the second starts near (22, 67).
        move(chick).angleMode(Navigator::ANGLE_BANK_HALF).jumpTo(BATH.chickRadius * std::cos(b),
                                                                BATH.chickRadius * std::sin(b), 0, ring);
    }
}

}  // namespace

WaveBubbleBath::WaveBubbleBath()
{
    titleTextId = int32_t(TextId::WAVEBUBBLEBATH);
}

void WaveBubbleBath::local_createWave()
{
    const float h = playRect().height();
    auto* wheel = spawn<EnemyGroup>(inEnemyList());
    // With a height of 600 the wheel starts at 600, well above the top edge at 300, and glides
    // down to a loop at 150. The loop's two ends are 100 to either side, and their short tangents
    // of 10 keep it nearly flat.
    move(wheel)
        .angleMode(Navigator::ANGLE_NONE)
        .repeat(BATH.dropRepeat)
        .jumpTo(0, h, 0)
        .bezier({.rate = BATH.swayRate, .bClosed = true},
                {{BATH.swayHalfWidth, h / 4, 0, -BATH.swayTangent}, {-BATH.swayHalfWidth, h / 4, 0, BATH.swayTangent}},
                {.fade = BATH.drop});

    auto* astronaut = construct<Astronaut>();
    // Attached to the wheel rather than the hub, so the astronaut shares the sway but not the
    // spin.
    move(astronaut).angleMode(Navigator::ANGLE_BANK_QUARTER).jumpTo(0, 0, 0, wheel);
    place(*astronaut, inGroup(wheel));

    auto* hub = spawn<EnemyGroup>(inGroup(wheel));
    move(hub).spin(BATH.hubSpin, {.attach = wheel});
    // The hub stands for all the pods: they are its members, so the big bubble is tied to the
    // whole rim through this one group.
    guard(wheel, hub, astronaut, BATH.hubBubble);

    for (int i = 0; i < BATH.pods; ++i)
        buildPod(hub, i);
}
