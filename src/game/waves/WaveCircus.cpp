/*
 * Builds the whole show in advance: two mirrored sets of standing anchors, a shared circular path
 * for each side, and chains whose members each carry a complete route. A route enters at one edge,
 * rides the circle round the side's three anchors in turn, leaves at the far edge and ends there.
 * Timing is left to the groups: the outer one limits how many chains fly, the inner ones space out
 * the members of a chain.
 */
#include "game/waves/WaveCircus.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/records/GameUtil.h"
#include "game/core/GroupDelay.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/FormationScript.h"

#include <array>
#include <cmath>

OXA_REGISTER_CLASS_ID(WaveCircus, 0x6BC6225C, Wave);
OXA_REGISTER_NAMED_RPC(WaveCircus, local_createWave);

using namespace formation;

namespace {

constexpr int SIDES = 2;
constexpr int RINGS_PER_SIDE = 3;
constexpr int PASSES = 3;

constexpr struct {
    float ringSpeed;
    int flyingChains;
    double memberInterval;
    int shortestChain;
    uint32_t extraMembers;
    float memberSpacing;
    Fade blend;
    // At 0.4 laps a second, a step of 4 seconds covers 1.6 laps of a ring, the blend included.
    double stepSeconds;
    float entryX;
    float entryY;
} CIRCUS = {
    .ringSpeed = 0.4f,
    .flyingChains = 2,
    .memberInterval = 0.25,
    .shortestChain = 8,
    .extraMembers = 13,
    .memberSpacing = 0.1f,
    .blend = {CURVE_LINEAR, 0.3f},
    .stepSeconds = 4.0,
    .entryX = 1.1f,
    .entryY = 100,
};

// A circle of radius 100 round the frame it is ridden in.
const std::vector<PathPoint> RING = {{100, 0, 0, 50}, {0, 100, -50, 0}, {-100, 0, 0, -50}, {0, -100, 50, 0}};

float sideSign(int side)
{
    // This sign mirrors everything that differs between the sides: anchor order, entry and exit,
    // direction of the ride and spacing along it.
    return side == 0 ? 1.0f : -1.0f;
}

Enemy* spawnMember(int m, EnemyGroup* chain)
{
    // Member 0 is made first and so leads the chain.
    if (m > 0)
        return spawn<Chick>(inGroup(chain));
    auto* leader = spawn<Gromlet>(inGroup(chain));
    leader->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, 0);
    leader->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
    return leader;
}

}  // namespace

WaveCircus::WaveCircus()
{
    titleTextId = int32_t(TextId::WAVECIRCUS);
    bCleanSweepEligible = true;
}

void WaveCircus::local_createWave()
{
    const PlayRect field = playRect();
    std::array<SharedPath*, SIDES> rings{};
    for (int c = 0; c < SIDES; ++c) {
        // The second side rides the circle backwards through its negative speed, so its heading is
        // turned by half a turn to keep the members facing the way they fly.
        rings[size_t(c)] = sharedPath({.speed = CIRCUS.ringSpeed * sideSign(c), .headingOffset = c == 0 ? 0 : PI_F,
                                       .end = PathEnd::CLOSED},
                                      RING);
    }
    std::array<std::array<EnemyAnchor*, RINGS_PER_SIDE>, SIDES> carriers{};
    for (int c = 0; c < SIDES; ++c) {
        for (int k = 0; k < RINGS_PER_SIDE; ++k) {
            // Anchors are listed in the order their chains visit them. Side 0 goes from -0.5
            // through 0 to 0.5 of the right edge, and side 1 the other way.
            const float x = sideSign(c) * (-0.5f * field.right + 0.5f * field.right * float(k));
            // The cosine is 1 for even and -1 for odd sums, so heights alternate by 60 up and
            // down. At each x the two sides get opposite signs, which keeps their anchors 120
            // apart.
            const float y = 0.25f * field.top + 60 * std::cos(float(c + k) * PI_F);
            carriers[size_t(c)][size_t(k)] = spawn<EnemyAnchor>(inEnemyList());
            move(carriers[size_t(c)][size_t(k)]).jumpTo(x, y, 0);
        }
    }
    auto* pacing = spawn<GroupFirstN>(inEnemyList(), CIRCUS.flyingChains);
    for (int w = 0; w < PASSES; ++w) {
        // The sides alternate within a pass, so the first two chains come from opposite edges.
        for (int c = 0; c < SIDES; ++c) {
            const float s = sideSign(c);
            auto* chain = spawn<GroupDelay>(inGroup(pacing), 0.0, CIRCUS.memberInterval, CIRCUS.memberInterval);
            // Drawn from the synchronised generator, once per chain; the number and order of draws
            // must be the same on every peer.
            const int n = CIRCUS.shortestChain + int(THEROLE->netRandom.getI(CIRCUS.extraMembers));
            for (int m = 0; m < n; ++m) {
                Mover member = move(spawnMember(m, chain));
                // With the right edge at 400, side 0 enters at (-440, -100) and side 1 at (440,
                // 100), both outside the field.
                member.jumpTo(-s * CIRCUS.entryX * field.right, -s * CIRCUS.entryY, 0);
                for (EnemyAnchor* carrier : carriers[size_t(c)]) {
                    // Each member rides a tenth of a lap behind the one before it, which is what
                    // the ring covers in one release interval: 0.4 * 0.25. The sign follows the
                    // side because behind means a larger parameter on a path run backwards.
                    member.follow(rings[size_t(c)], -s * CIRCUS.memberSpacing * float(m),
                                  {.attach = carrier, .fade = CIRCUS.blend, .lifetime = CIRCUS.stepSeconds});
                }
                // The exit lies at the height of the entry, past the opposite edge. The route ends
                // with kill, so members that were not shot are removed there and do not come back.
                member
                    .point(s * CIRCUS.entryX * field.right, -s * CIRCUS.entryY, 0,
                           {.fade = CIRCUS.blend, .lifetime = CIRCUS.stepSeconds})
                    .kill();
            }
        }
    }
}
