/*
 * Builds a tree of moving squares under one fixed anchor and sinks a bomb onto that anchor.
 * local_createWave places the anchor and calls helper, which makes four members, gives each a
 * cycle of four corners relative to its parent, and calls itself at half the size for each member
 * that is not a leaf. Sizes run 200, 100, 50, and 50 is below leafLimit, so 4 + 16 carriers move
 * 64 gromlets.
 */
#include "game/waves/WaveRecursiveSquare.h"

#include "engine/base/TextId.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/GromletMetal.h"
#include "game/records/GameUtil.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveRecursiveSquare, 0x9A33369C, Wave);
OXA_REGISTER_NAMED_RPC(WaveRecursiveSquare, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float topSize;
    // A square smaller than this holds gromlets rather than carriers.
    float leafLimit;
    // Flattens only the vertical offsets of the corners, so the squares are wider than they are
    // tall.
    float squash;
    float cornerOffset;
    int colourFrames;
    // Above the top edge, as a fraction of the half height.
    float entryHeight;
    float centreHeight;
    float bombBlast;
    Fade bombSink;
    // The rate times cornerSeconds is 1, so the move just fills its step; change the two together.
    Fade cornerMove;
    double cornerSeconds;
    double restSeconds;
} SQUARE = {
    .topSize = 200.0f,
    .leafLimit = 70.0f,
    .squash = 0.8f,
    .cornerOffset = 3 * PI_F / 4,
    .colourFrames = 48,
    .entryHeight = 1.15f,
    .centreHeight = 0.5f,
    .bombBlast = 300.0f,
    .bombSink = {CURVE_SINE_IN_OUT, 0.0625f},
    .cornerMove = {CURVE_SINE_IN_OUT, 0.25f},
    .cornerSeconds = 4.0,
    .restSeconds = 1.0,
};

}  // namespace

WaveRecursiveSquare::WaveRecursiveSquare()
{
    titleTextId = int32_t(TextId::WAVERECURSIVESQUARE);
}

void WaveRecursiveSquare::local_createWave()
{
    const float hh = playRect().halfHeight();
    auto* root = spawn<EnemyAnchor>(inEnemyList());
    move(root).jumpTo(0, SQUARE.centreHeight * hh, 0);
    auto* bomb = spawn<Bomb>(inEnemyList(), SQUARE.bombBlast);
    // Both points are taken relative to the anchor, which itself sits at half the half height, so
    // the bomb starts 1.65 half heights up.
    move(bomb).jumpTo(0, SQUARE.entryHeight * hh, 0, root).point(0, 0, 0, {.attach = root, .fade = SQUARE.bombSink});
    helper(0, 0, SQUARE.topSize, root, 1);
}

void WaveRecursiveSquare::helper(float x, float y, float size, Enemy* parent, int direction)
{
    const bool bLeaf = size < SQUARE.leafLimit;
    const float hh = playRect().halfHeight();
    for (int c = 0; c < 4; ++c) {
        const float cornerAngle = float(c) * PI_F / 2;
        // This position is neither squashed nor turned. It serves the skin frame and the
        // recursion, while the real movement uses alpha below.
        const float xc = x + size * std::cos(cornerAngle);
        const float yc = y + size * std::sin(cornerAngle);
        Enemy* member = nullptr;
        if (bLeaf) {
            Gromlet* gromlet = variant == 0 ? construct<Gromlet>() : construct<GromletMetal>();
            // Maps the direction from the origin to a frame, so the colours run round the whole
            // figure: straight right is angle 0 and gives 24 of 48.
            const int frame =
                int(float(SQUARE.colourFrames) * (std::atan2(yc, xc) + PI_F) / TWO_PI_F);
            gromlet->rpc_local_setSkinStyle(variant == 0 ? Gromlet::STYLE_STRIPES : Gromlet::STYLE_METAL, frame);
            gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
            // The entry point above the screen goes after the first step.
            move(gromlet).angleMode(Navigator::ANGLE_BANK_HALF).repeat(2).jumpTo(0, SQUARE.entryHeight * hh,
                                                                                  -PI_F / 2);
            member = gromlet;
        } else {
            member = construct<EnemyAnchor>();
            move(member).repeat(1);
        }
        place(*member, inEnemyList());
        Mover steps = move(member);
        for (int j = 0; j < 4; ++j) {
            // Member 0 starts at 135 degrees, the upper left; direction 1 takes it on to 225, 315
            // and 45, and -1 goes the other way round. Members stay 90 degrees apart, so no two
            // head for the same corner.
            const float alpha = cornerAngle + SQUARE.cornerOffset + float(j * direction) * PI_F / 2;
            // A carrier's angle turns the square it carries. Keeping it at 0 in the first variant
            // leaves the inner squares upright.
            const float angle = bLeaf || variant == 1 ? alpha : 0.0f;
            steps.point(size * std::cos(alpha), SQUARE.squash * size * std::sin(alpha), angle,
                        {.attach = parent, .fade = SQUARE.cornerMove, .lifetime = SQUARE.cornerSeconds});
            // The rest is attached as well, because the parent may itself be moving meanwhile.
            steps.wait(SQUARE.restSeconds, {.attach = parent});
        }
        // The member becomes the parent of the next square, so it must exist by now. In the first
        // variant the directions of the three levels run 1, -1, 1.
        if (!bLeaf)
            helper(xc, yc, size / 2, member, variant == 0 ? -direction : direction);
    }
}
