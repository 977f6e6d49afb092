/*
 * Hangs the chicks on eight column anchors, and those on one flag anchor. The flag anchor carries
 * the formation round its loop, the columns add a swing up and down, and the chicks just fly to a
 * fixed offset in their column. The ripple comes from the columns' start delays alone.
 */
#include "game/waves/WaveClassicFlag.h"

#include "engine/base/Lerp.h"
#include "engine/base/TextId.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(WaveClassicFlag, 0x475F212F, Wave);
OXA_REGISTER_NAMED_RPC(WaveClassicFlag, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float loopRate;
    int columns;
    float left;
    float width;
    int rows;
    float topRow;
    float bottomRow;
    float swing;
    double columnDelay;
    Fade swingBlend;
    double halfSwing;
    float diveRate;
    int32_t diveEasing;
    float diveHeight;
    float diveTangent;
} FLAG = {
    .loopRate = 0.0625f,
    .columns = 8,
    .left = -250,
    .width = 500,
    .rows = 3,
    .topRow = 160,
    .bottomRow = 60,
    .swing = 25,
    .columnDelay = 0.25,
    .swingBlend = {CURVE_SINE_IN_OUT, 1.0f},
    .halfSwing = 1.0,
    .diveRate = 0.25f,
    .diveEasing = CURVE_QUADRATIC_OUT,
    .diveHeight = 1.15f,
    .diveTangent = 300,
};

}  // namespace

WaveClassicFlag::WaveClassicFlag()
{
    titleTextId = int32_t(TextId::WAVECLASSICFLAG);
}

void WaveClassicFlag::local_createWave()
{
    GameController::current()->showSpeech(int32_t(TextId::BUBBLEFEATHERSFLY), u"", 0.0);
    const PlayRect field = playRect();
    auto* flag = spawn<EnemyAnchor>(inEnemyList());
    move(flag)
        .angleMode(Navigator::ANGLE_BANK_QUARTER)
        .repeat(1)
        .bezier({.rate = FLAG.loopRate, .bClosed = true}, {{100, -10, 0, 75}, {-100, -10, 0, -75}});
    for (int i = 0; i < FLAG.columns; ++i) {
        const float x = FLAG.left + FLAG.width * float(i) / float(FLAG.columns - 1);
        auto* column = spawn<EnemyAnchor>(inEnemyList());
        // Both halves of the swing share these options. A fade rate of 1.0 takes 1 s, as long as
        // the half swing, so one half is complete when the next begins.
        const StepOptions halfSwing{.attach = flag, .fade = FLAG.swingBlend, .lifetime = FLAG.halfSwing};
        // Repeating from the third step leaves out the jump and the delay, so each column stays
        // shifted for good. A full swing lasts 2 s and the delays rise by 0.25 s, an eighth of it:
        // columns 0 and 4 are 1 s apart and swing in opposite directions.
        move(column)
            .angleMode(Navigator::ANGLE_FACE_MOTION)
            .repeat(3)
            .jumpTo(x, FLAG.swing, 0, flag)
            .wait(double(i + 1) * FLAG.columnDelay)
            .point(x, -FLAG.swing, 0, halfSwing)
            .point(x, FLAG.swing, 0, halfSwing);
        for (int j = 0; j < FLAG.rows; ++j) {
            const float y = remap(FLAG.topRow, FLAG.bottomRow, 0, float(FLAG.rows - 1), float(j));
            auto* chick = spawn<Chick>(inEnemyList());
            move(chick)
                .angleMode(Navigator::ANGLE_BANK_HALF)
                .bezier({.rate = FLAG.diveRate, .easing = FLAG.diveEasing},
                        {{2 * x, field.height() * 0.5f * FLAG.diveHeight + y, 0, -FLAG.diveTangent},
                         {0, y, x, FLAG.diveTangent}},
                        {.attach = column});
        }
    }
}
