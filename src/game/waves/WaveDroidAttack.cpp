/*
 * Sends each droid on a trip in and back along one straight line. A stop point is drawn in the
 * upper field, then a side, and the entry point is that stop point pushed out past the chosen
 * edge. Both legs use the same entry point and speed. Speeches and a danger label announce the
 * wave before and as the droids are created.
 */
#include "game/waves/WaveDroidAttack.h"

#include "engine/base/TextId.h"
#include "engine/media/OxaGraphics.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Droid.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(WaveDroidAttack, 0x2A8BDD7D, Wave);
OXA_REGISTER_NAMED_RPC(WaveDroidAttack, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveDroidAttack, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    double interval;
    float slowest;
    float speedRange;
    double hold;
    // The virtual screen's height, and how far down from its middle the
    // danger label stands, as a fraction of it.
    float screenHeight;
    float labelDepth;
    float labelRadius;
} PATROL = {
    .interval = 3.0,
    .slowest = 100,
    .speedRange = 100,
    .hold = 0.25,
    .screenHeight = float(OxaGraphics::VIRTUAL_HEIGHT),
    .labelDepth = 0.4f,
    .labelRadius = 100,
};

// SIDES is the number of sides and serves as the bound of the random draw, so it must stay last.
enum Side { RIGHT, TOP, LEFT, BOTTOM, SIDES };

// The stop point moved beyond the side's edge along one axis, so the droid
// crosses the edge straight toward it.
Vec3 entryOf(int32_t side, float x, float y)
{
    const PlayRect field = playRect();
    // Ends up at 0.605 of the width and 0.6325 of the height from the centre, past the edges at
    // 0.5.
    const float ex = 0.5f * 1.1f * 1.1f * field.width();
    const float ey = 0.5f * 1.15f * 1.1f * field.height();
    switch (side) {
    case RIGHT:
        return {ex, y, 0};
    case TOP:
        return {x, ey, 0};
    case LEFT:
        return {-ex, y, 0};
    // Takes BOTTOM, and gives every value a return.
    default:
        return {x, -ey, 0};
    }
}

}  // namespace

WaveDroidAttack::WaveDroidAttack()
{
    titleTextId = int32_t(TextId::WAVEDROIDATTACK1);
    subtitleTextId = int32_t(TextId::WAVEDROIDATTACK2);
    bCleanSweepEligible = true;
}

void WaveDroidAttack::local_preCreateWave()
{
    Wave::local_preCreateWave();
    GameController::current()->showSpeech(int32_t(TextId::BUBBLEGALAXY3), u"", 0.0);
    rpc_local_showZoneBanner(0.0f, -PATROL.labelDepth * PATROL.screenHeight * zoom, 0.0f, PATROL.labelRadius, false);
}

void WaveDroidAttack::local_createWave()
{
    GameController::current()->showSpeech(int32_t(TextId::BUBBLEUHOH), u"", 0.0);
    auto* pacing = spawn<GroupDelay>(inEnemyList(), 0.0, PATROL.interval, PATROL.interval);
    for (int32_t k = 0; k < DROIDS; ++k) {
        // One speed for both legs, so the way out is as fast as the way in.
        const float v = PATROL.slowest + THEROLE->netRandom.getF(PATROL.speedRange);
        auto* droid = spawn<DroidBPassive>(inGroup(pacing));
        const PlayRect field = playRect();
        // Stop points keep within 0.4 of the width either side of the centre and from the middle
        // up to 0.4 of the height, so they stay inside the entry distances.
        const float x = -0.4f * field.width() + THEROLE->netRandom.getF(0.8f * field.width());
        const float y = THEROLE->netRandom.getF(0.4f * field.height());
        const Vec3 entry = entryOf(THEROLE->netRandom.getI(SIDES), x, y);
        // The easing slows the droid toward its stop and speeds it up as it leaves. The jump must
        // come first, since the first line starts from wherever the droid stands.
        move(droid)
            .angleMode(Navigator::ANGLE_NONE)
            .jumpTo(entry.x, entry.y, 0)
            .line(v, x, y, CURVE_QUADRATIC_OUT)
            .attack(0, PATROL.hold)
            .line(v, entry.x, entry.y, CURVE_QUADRATIC_IN)
            .kill();
    }
}
