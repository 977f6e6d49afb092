/*
 * Builds a formation in three levels: a swaying master anchor, eight column anchors that ride it,
 * and three slots per column whose members attach to the column. A column can therefore leave for
 * the bottom edge and come back with its members while their own scripts stay the same. Anchors
 * and slots are spawned before whatever refers to them. Each slot is a GroupFirstN of one with
 * three candidates, which makes 72 enemies over the wave.
 */
#include "game/waves/WaveClassicAttack.h"

#include "engine/base/Lerp.h"
#include "engine/base/TextId.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/GromletMetal.h"
#include "game/waves/SlotGrid.h"

#include <array>

OXA_REGISTER_CLASS_ID(WaveClassicAttack, 0x909D80AD, Wave);
OXA_REGISTER_NAMED_RPC(WaveClassicAttack, local_createWave);

using namespace formation;

namespace {

// The values follow the order in which candidates are added to a slot; MEMBERS is the bound of
// that loop.
enum Member { CHICK, GROMLET, METAL_GROMLET, MEMBERS };

constexpr struct {
    float swayRate;
    float swayX;
    float swayTangent;
    // The order in which the columns make their first swoop.
    std::array<int, slotgrid::COLUMNS> swoopOrder;
    double swoopSpacing;
    // For the hold and the glide, fade rate times seconds makes 1 (1.0 * 1.0 and 0.5 * 2.0), so
    // each blend fills its step. Change rate and seconds together.
    Fade hold;
    double holdSeconds;
    Fade glide;
    double glideSeconds;
    double betweenSwoops;
    int rows;
    float topRow;
    float bottomRow;
    int32_t gromletSkinFrame;
    float flyInRate;
    float flyInHeight;
    float flyInTangent;
    int32_t flyInEasing;
} ATTACK = {
    .swayRate = 0.125f,
    .swayX = 100,
    .swayTangent = 10,
    .swoopOrder = {5, 2, 0, 4, 7, 3, 1, 6},
    .swoopSpacing = 3.0,
    .hold = {CURVE_SINE_IN_OUT, 1.0f},
    .holdSeconds = 1.0,
    .glide = {CURVE_SINE_IN_OUT, 0.5f},
    .glideSeconds = 2.0,
    .betweenSwoops = 24.0,
    .rows = 3,
    .topRow = 160,
    .bottomRow = 60,
    .gromletSkinFrame = 4,
    .flyInRate = 0.25f,
    .flyInHeight = 1.15f,
    .flyInTangent = 300,
    .flyInEasing = CURVE_QUADRATIC_OUT,
};

Enemy* slotMember(Member member, GroupFirstN* slot)
{
    switch (member) {
        case CHICK:
            return spawn<Chick>(inGroup(slot));
        case GROMLET: {
            auto* gromlet = spawn<Gromlet>(inGroup(slot));
            gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, ATTACK.gromletSkinFrame);
            gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
            return gromlet;
        }
        // Takes METAL_GROMLET, and would take any further value put before MEMBERS.
        default: {
            auto* gromlet = spawn<GromletMetal>(inGroup(slot));
            gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_METAL, 0);
            gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
            return gromlet;
        }
    }
}

}  // namespace

WaveClassicAttack::WaveClassicAttack()
{
    preTitleTextId = int32_t(TextId::WAVECLASSICATTACK1);
    titleTextId = int32_t(TextId::WAVECLASSICATTACK2);
    subtitleTextId = int32_t(TextId::WAVECLASSICATTACK3);
}

// The column anchors ride the swaying master anchor, except at the low point
// of a swoop, which is in the field's own coordinates. With repeat count 3
// the jump and the first, staggered wait go after one round; the rest of the
// cycle repeats every 29 s.
void WaveClassicAttack::local_createWave()
{
    const float h = playRect().height();
    auto* master = spawn<EnemyAnchor>(inEnemyList());
    move(master)
        .angleMode(Navigator::ANGLE_BANK_QUARTER)
        .repeat(1)
        .bezier({.rate = ATTACK.swayRate, .bClosed = true},
                {{ATTACK.swayX, 0, 0, ATTACK.swayTangent}, {-ATTACK.swayX, 0, 0, -ATTACK.swayTangent}});
    for (int k = 0; k < slotgrid::COLUMNS; ++k) {
        const float x = slotgrid::fromLeft(k);
        auto* column = spawn<EnemyAnchor>(inEnemyList());
        // swoopOrder is read by column and holds that column's rank: column 2 has rank 0 and waits
        // 1 * 3 = 3 s, column 4 has rank 7 and waits 24 s. The later cycles are equally long for
        // all columns, so this first stagger lasts.
        move(column)
            .angleMode(Navigator::ANGLE_FACE_MOTION)
            .repeat(3)
            .jumpTo(x, 0, 0, master)
            .wait(double(ATTACK.swoopOrder[size_t(k)] + 1) * ATTACK.swoopSpacing, {.attach = master})
            .point(x, 0, 0, {.attach = master, .fade = ATTACK.hold, .lifetime = ATTACK.holdSeconds})
            .point(x, -h / 2, 0, {.fade = ATTACK.glide, .lifetime = ATTACK.glideSeconds})
            .point(x, 0, 0, {.attach = master, .fade = ATTACK.glide, .lifetime = ATTACK.glideSeconds})
            .wait(ATTACK.betweenSwoops, {.attach = master});
        for (int j = 0; j < ATTACK.rows; ++j) {
            // Offsets from the column anchor: 160, 110 and 60. The input range 0 to rows - 1 needs
            // at least two rows to have any width.
            const float y = remap(ATTACK.topRow, ATTACK.bottomRow, 0, float(ATTACK.rows - 1), float(j));
            auto* slot = spawn<GroupFirstN>(inEnemyList(), int32_t(1));
            for (int m = CHICK; m < MEMBERS; ++m) {
                // The points are offsets from the column, so the path ends at x 0, in line with
                // its anchor. The start lies 2 * x to the side, which brings the outer columns in
                // from further out.
                move(slotMember(Member(m), slot))
                    .angleMode(Navigator::ANGLE_BANK_HALF)
                    .bezier({.rate = ATTACK.flyInRate, .easing = ATTACK.flyInEasing},
                            {{2 * x, ATTACK.flyInHeight * h / 2 + y, 0, -ATTACK.flyInTangent},
                             {0, y, x, ATTACK.flyInTangent}},
                            {.attach = column});
            }
        }
    }
}
