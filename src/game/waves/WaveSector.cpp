/*
 * Builds a swaying fan of 32 enemies from one anchor, eight shared paths and eight groups. The
 * anchor is made first because the members' path steps attach to it, which is how the sway reaches
 * them while the paths themselves stay put. Each member gets the same script: appear above the
 * field, wait, then glide between a wide and a narrow spacing on its spoke.
 */
#include "game/waves/WaveSector.h"

#include "engine/base/TextId.h"
#include "game/records/GameUtil.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/FormationScript.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveSector, 0x90C85843, Wave);
OXA_REGISTER_NAMED_RPC(WaveSector, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float loopRate;
    int spokes;
    float firstAngle;
    float angleStep;
    float arcRadius;
    float arcCentreHeight;
    float tangentLength;
    float endLineHeight;
    int members;
    int32_t topSkinFrame;
    double settleWait;
    float farPlace;
    float nearPlace;
    Fade blend;
    double stepSeconds;
} SECTOR = {
    .loopRate = 0.125f,
    .spokes = 8,
    .firstAngle = 5 * PI_F / 4,
    .angleStep = PI_F / 14,
    .arcRadius = 450,
    .arcCentreHeight = 1.15f,
    .tangentLength = 100,
    .endLineHeight = 0.8f,
    .members = 4,
    .topSkinFrame = 14,
    .settleWait = 1.0,
    .farPlace = 1.0f / 3,
    .nearPlace = 1.0f / 6,
    .blend = {CURVE_SINE_IN_OUT, 0.5f},
    .stepSeconds = 2.0,
};

// Gromlets and chicks alternate along a spoke and from spoke to spoke.
Enemy* spawnMember(int p, int m, EnemyGroup* spoke)
{
    // The parity of p + m decides: spoke 0 has gromlets at places 0 and 2, spoke 1 at places 1 and
    // 3.
    if ((p + m) % 2 != 0)
        return spawn<Chick>(inGroup(spoke));
    auto* gromlet = spawn<Gromlet>(inGroup(spoke));
    gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, SECTOR.topSkinFrame - m);
    gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
    return gromlet;
}

}  // namespace

WaveSector::WaveSector()
{
    titleTextId = int32_t(TextId::WAVESECTOR);
}

void WaveSector::local_createWave()
{
    const PlayRect field = playRect();
    auto* fan = spawn<EnemyAnchor>(inEnemyList());
    move(fan)
        .angleMode(Navigator::ANGLE_BANK_HALF)
        .repeat(1)
        .bezier({.rate = SECTOR.loopRate, .bClosed = true}, {{100, 150, 0, -100}, {-100, 150, 0, -100}});
    // The place across the fan is p / last, so there must be at least two spokes.
    const float last = float(SECTOR.spokes - 1);
    for (int p = 0; p < SECTOR.spokes; ++p) {
        // The angles run from 225 to 315 degrees in steps of 180 / 14, a quarter circle centred on
        // straight down.
        const float a = SECTOR.firstAngle + float(p) * SECTOR.angleStep;
        // The path starts on the arc, with its tangent turned back towards the arc's centre, and
        // ends on a level line at 0.8 of the top, where the spokes stand evenly between a third of
        // the field's right edge on either side.
        SharedPath* spoke = sharedPath(
            {}, {{SECTOR.arcRadius * std::cos(a), SECTOR.arcRadius * std::sin(a) + SECTOR.arcCentreHeight * field.top,
                  SECTOR.tangentLength * std::cos(a + PI_F), SECTOR.tangentLength * std::sin(a + PI_F)},
                 {-field.right / 3 + (2 * field.right / 3) * float(p) / last, SECTOR.endLineHeight * field.top, 0,
                  SECTOR.tangentLength}});
        auto* group = spawn<GroupFirstN>(inEnemyList(), SECTOR.members);
        // A blend rate of 0.5 takes two seconds, the same as the step's lifetime, so one glide is
        // complete just as the next begins. Change the two together.
        const StepOptions onSpoke{.attach = fan, .fade = SECTOR.blend, .lifetime = SECTOR.stepSeconds};
        for (int m = 0; m < SECTOR.members; ++m) {
            move(spawnMember(p, m, group))
                .angleMode(Navigator::ANGLE_BANK_HALF)
                .repeat(3)
                .jumpTo(-0.25f * field.right + 0.5f * field.right * float(p) / last,
                        SECTOR.arcCentreHeight * field.top, -PI_F / 2)
                .wait(SECTOR.settleWait)
                .followIndexed(spoke, 0, SECTOR.farPlace, onSpoke)
                .followIndexed(spoke, 0, SECTOR.nearPlace, onSpoke);
        }
    }
}
