#include "game/waves/WaveCyclone.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/GromletMetal.h"

#include <array>

OXA_REGISTER_CLASS_ID(WaveCyclone, 0x08D25E00, Wave);
OXA_REGISTER_NAMED_RPC(WaveCyclone, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    int streams;
    int perStream;
    double streamStagger;
    double releaseInterval;
    // Above the top edge, as a fraction of the half height.
    float entryHeight;
    // Whole paths per second, by variant.
    float flightRate[2];
    double restSeconds;
    // Shells on the small inner loops are the larger ones.
    float largestScale;
    float scaleFall;
    float scaleJitter;
    int32_t coinType;
    // The held enemies by place in the stream: chicks before this, then
    // gromlets, then metal gromlets.
    int firstGromlet;
    int firstMetal;
    int32_t gromletFrame;
    int32_t metalFrame;
    WanderSpec freed;
} CYCLONE = {
    .streams = 8,
    .perStream = 10,
    .streamStagger = 0.75,
    .releaseInterval = 0.25,
    .entryHeight = 1.15f,
    .flightRate = {0.25f, 0.125f},
    .restSeconds = 5.0,
    .largestScale = 0.9f,
    .scaleFall = 0.4f,
    .scaleJitter = 0.1f,
    .coinType = 0,
    .firstGromlet = 3,
    .firstMetal = 6,
    .gromletFrame = 12,
    .metalFrame = 0,
    .freed = {.speed = 100, .left = -0.8f, .top = 0.8f, .right = 0.8f, .bottom = -0.5f, .tangentLength = 200},
};

// Dive from above the top edge, one full turn round the centre through the
// point on the centre line and the point above the centre, and climb back
// out to the entry. The mirror sign v turns the whirl the other way.
SharedPath* whirlOf(int n, const PlayRect& field, float v)
{
    const float t = float(n) / float(CYCLONE.streams - 1);
    const float w = field.width();
    const float h = field.height();
    const float r = 400 - 300 * t;
    const float k = 100 + 100 * t;
    const PathPoint entry = {v * (t - 1) * w / 2, CYCLONE.entryHeight * h / 2, 0, -r};
    const PathPoint side = {v * (1 + t) * w / 4, 0, 0, -k};
    const PathPoint top = {0, (1 + t) * h / 4, v * k, 0};
    return sharedPath({}, {entry, side, top, side, {entry.x, entry.y, 0, r}});
}

// A held enemy waits in no list, still and out of reach, until its shell
// breaks.
Enemy* heldEnemyOf(int e)
{
    if (e < CYCLONE.firstGromlet)
        return construct<Chick>();
    Gromlet* gromlet = e < CYCLONE.firstMetal ? construct<Gromlet>() : construct<GromletMetal>();
    gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
    if (e < CYCLONE.firstMetal)
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, CYCLONE.gromletFrame);
    else
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_METAL, CYCLONE.metalFrame);
    return gromlet;
}

}  // namespace

WaveCyclone::WaveCyclone()
{
    titleTextId = int32_t(TextId::WAVECYCLONE);
}

void WaveCyclone::local_createWave()
{
    const PlayRect field = playRect();
    const bool bHolding = variant == 1;
    const float v = bHolding ? -1.0f : 1.0f;
    std::array<SharedPath*, 8> whirls{};
    for (int n = 0; n < CYCLONE.streams; ++n)
        whirls[size_t(n)] = whirlOf(n, field, v);
    const float rate = CYCLONE.flightRate[bHolding ? 1 : 0];
    for (int n = 0; n < CYCLONE.streams; ++n) {
        auto* release = spawn<GroupDelay>(inEnemyList(), CYCLONE.streamStagger * n, CYCLONE.releaseInterval,
                                          CYCLONE.releaseInterval);
        for (int e = 0; e < CYCLONE.perStream; ++e) {
            const float scale = CYCLONE.largestScale - CYCLONE.scaleFall * float(n) / float(CYCLONE.streams - 1) +
                                THEROLE->netRandom.getF(CYCLONE.scaleJitter);
            auto* shell = spawn<EggshellCoin>(inGroup(release), scale, CYCLONE.coinType);
            move(shell).repeat(1);
            if (bHolding) {
                Enemy* held = heldEnemyOf(e);
                move(held).angleMode(Navigator::ANGLE_BANK_HALF);
                shell->rpc_local_setHeldEnemy(held);
                // Freed, it wanders from point to point of the upper field.
                move(held).repeat(2).wander(CYCLONE.freed);
            }
            move(shell)
                .traverse(whirls[size_t(n)], 0, 1, CURVE_LINEAR, rate)
                .wait(CYCLONE.restSeconds);
        }
    }
}
