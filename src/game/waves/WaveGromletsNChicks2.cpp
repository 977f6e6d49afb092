/*
 * Reuses the three carriers of WaveGromletsNChicks and hangs three kinds of traffic on them. One
 * stream of chicks serves the whole wave and visits the ring centres in turn on the outer circle,
 * while each column has its own chains of gromlets on the inner circle and its own saucers on the
 * wanderer. Pacing groups that allow one member at a time make a group, or a saucer, wait for the
 * one before to go. The carriers are spawned before the riders, whose targets point at them.
 */
#include "game/waves/WaveGromletsNChicks2.h"

#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/UfoSaucer.h"
#include "game/records/GameUtil.h"
#include "game/waves/RingLoops.h"

OXA_REGISTER_CLASS_ID(WaveGromletsNChicks2, 0x2FD0B055, Wave);
OXA_REGISTER_NAMED_RPC(WaveGromletsNChicks2, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveGromletsNChicks2, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float innerRadius;
    float innerSpeed;
    float outerRadius;
    // Negative, so this ring turns against the inner one; the sign of the chicks' spacing depends
    // on it.
    float outerSpeed;
    float boxBottom;
    int chickGroups;
    int chicksPerGroup;
    float chickSpacing;
    Fade chickBlend;
    double chickStep;
    int gromletChains;
    int gromletsPerChain;
    // Ten gromlets at a tenth of a lap fill the inner ring exactly once round.
    float gromletSpacing;
    Fade gromletBlend;
    double gromletStep;
    float gromletEntryRise;
    int saucers;
    Fade saucerBlend;
    double firstDelay;
    double interval;
    float entryHeight;
} STREAM = {
    .innerRadius = 100,
    .innerSpeed = 0.25f,
    .outerRadius = 150,
    .outerSpeed = -0.25f,
    .boxBottom = -0.2f,
    .chickGroups = 3,
    .chicksPerGroup = 32,
    .chickSpacing = 0.1f,
    .chickBlend = {CURVE_LINEAR, 0.25f},
    .chickStep = 5.0,
    .gromletChains = 3,
    .gromletsPerChain = 10,
    .gromletSpacing = 0.1f,
    .gromletBlend = {CURVE_LINEAR, 0.5f},
    .gromletStep = 6.0,
    .gromletEntryRise = 1.1f,
    .saucers = 3,
    .saucerBlend = {CURVE_SINE_IN_OUT, 0.5f},
    .firstDelay = 1.0,
    .interval = 0.25,
    .entryHeight = 1.15f,
};

// Released one after another: the next group starts once the one before is
// gone.
GroupDelay* nextReleaseGroup(GroupFirstN* pacing)
{
    // The first member comes out 1 s after the group's turn begins and the rest 0.25 s apart, so
    // the last of 32 chicks follows at 8.75 s.
    return spawn<GroupDelay>(inGroup(pacing), STREAM.firstDelay, STREAM.interval, STREAM.interval);
}

}  // namespace

WaveGromletsNChicks2::WaveGromletsNChicks2()
{
    titleTextId = int32_t(TextId::WAVEGROMLETSNCHICKS);
}

void WaveGromletsNChicks2::local_preCreateWave()
{
    ringloops::openWideView(*this);
}

void WaveGromletsNChicks2::local_createWave()
{
    const PlayRect field = playRect();
    SharedPath* inner = sharedPath({.speed = STREAM.innerSpeed, .end = PathEnd::CLOSED},
                                   ringloops::circle(STREAM.innerRadius));
    // The outer ring runs backwards, its riders facing the way they go.
    SharedPath* outer = sharedPath({.speed = STREAM.outerSpeed, .headingOffset = PI_F, .end = PathEnd::CLOSED},
                                   ringloops::circle(STREAM.outerRadius));
    const WaveGromletsNChicks::Carriers carriers = WaveGromletsNChicks::spawnCarriers(STREAM.boxBottom);
    const float entryY = STREAM.entryHeight * field.top;

    auto* chickPacing = spawn<GroupFirstN>(inEnemyList(), 1);
    for (int g = 0; g < STREAM.chickGroups; ++g) {
        GroupDelay* chicks = nextReleaseGroup(chickPacing);
        for (int k = 0; k < STREAM.chicksPerGroup; ++k) {
            // The Mover is kept in a variable so that the loop below can add one target per ring
            // centre to the same chick.
            Mover chick = move(spawn<Chick>(inGroup(chicks)));
            chick.jumpTo(0, entryY, 0).repeat(2);
            for (EnemyAnchor* centre : carriers.ringCentres) {
                // The share grows with k because the ring runs backwards, where a later chick
                // trails at a higher share. Shares go past a full lap, up to 3.1 for the last
                // chick, so chick 10 at 1.0 has the same place on the circle as chick 0.
                chick.follow(outer, STREAM.chickSpacing * float(k),
                             {.attach = centre, .fade = STREAM.chickBlend, .lifetime = STREAM.chickStep});
            }
        }
    }

    for (int c = 0; c < WaveGromletsNChicks::COLUMNS; ++c) {
        const float entryX = -field.right + field.right * float(c);
        auto* chainPacing = spawn<GroupFirstN>(inEnemyList(), 1);
        for (int g = 0; g < STREAM.gromletChains; ++g) {
            GroupDelay* chain = nextReleaseGroup(chainPacing);
            for (int k = 0; k < STREAM.gromletsPerChain; ++k) {
                auto* gromlet = spawn<Gromlet>(inGroup(chain));
                // Frames count down along a chain, and each further chain or column starts lower:
                // k = 3, g = 1, c = 2 gives -13. The range is 0 to -21.
                gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, -(k + 2 * g + 4 * c));
                gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
                // The start is at 1.1 x 1.15 = 1.265 times field.top, higher than the saucers of
                // the same column. The inner ring runs forwards, so here the trailing shares are
                // negative.
                move(gromlet)
                    .jumpTo(entryX, STREAM.gromletEntryRise * entryY, 0)
                    .follow(inner, -STREAM.gromletSpacing * float(k),
                            {.attach = carriers.ringCentres[size_t(c)],
                             .fade = STREAM.gromletBlend,
                             .lifetime = STREAM.gromletStep});
            }
        }
        auto* saucerPacing = spawn<GroupFirstN>(inEnemyList(), 1);
        for (int s = 0; s < STREAM.saucers; ++s) {
            move(spawn<UfoSaucerChick>(inGroup(saucerPacing)))
                .angleMode(Navigator::ANGLE_BANK_HALF)
                .jumpTo(entryX, entryY, PI_F / 2)
                .point(0, 0, PI_F / 2, {.attach = carriers.wanderers[size_t(c)], .fade = STREAM.saucerBlend});
        }
    }
}
