/*
 * Lays out two closed loops that turn at opposite speeds and seats twelve objects on each.
 * fillLoop does this for both loops; the parity and the skin function passed to it make them
 * differ. The objects go straight into the enemy list with no pacing group, jump to a point
 * outside the view and blend from there onto their moving loop. Chicks inside shells get their
 * movement orders while still held.
 */
#include "game/waves/WaveEggshellIntroduction.h"

#include "engine/base/Angles.h"
#include "engine/base/TextId.h"
#include "game/core/SharedPath.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/HatchingShell.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveEggshellIntroduction, 0x6245C760, Wave);
OXA_REGISTER_NAMED_RPC(WaveEggshellIntroduction, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveEggshellIntroduction, local_createWave);

using namespace formation;

namespace {

constexpr float LOOP_SPEED = 0.05f;
// The field is wide: the loops are stretched across it.
constexpr float STRETCH_X = 1.4f;
constexpr int32_t BLEND_CURVE = 6;
constexpr float BLEND_RATE = 0.2f;
constexpr double BLEND_SECONDS = 5.0;
constexpr float SHELL_SCALE = 0.6f;

int32_t innerSkin(int i)
{
    return i;
}

// Counted back from the end of the gromlet's frames.
int32_t outerSkin(int i)
{
    // Gromlets on the outer loop have odd indices, so the frames asked for are -3, -5 and so on
    // down to -13.
    return -(i + 2);
}

}  // namespace

WaveEggshellIntroduction::WaveEggshellIntroduction()
{
    titleTextId = int32_t(TextId::WAVEEGGSHELLINTRODUCTION);
}

void WaveEggshellIntroduction::local_preCreateWave()
{
    Wave::local_preCreateWave();
    rpc_local_showZoneBanner(0.0f, 0.0f, 0.0f, 100.0f, true);
}

void WaveEggshellIntroduction::local_createWave()
{
    const float h = playRect().height();
    // The inner loop swings between 0.45 h and 0.315 h from the centre, the outer one between 0.55
    // h and 0.44 h, before the sideways stretch.
    SharedPath* inner = createLoop(LOOP_SPEED, 0.5f * 0.9f * h, 0.7f);
    SharedPath* outer = createLoop(-LOOP_SPEED, 0.5f * 1.1f * h, 0.8f);
    // The parities are opposite: index 0 is a gromlet on the inner loop and a shell on the outer
    // one. Each loop carries six of both.
    fillLoop(inner, 1, innerSkin);
    fillLoop(outer, 0, outerSkin);
}

SharedPath* WaveEggshellIntroduction::createLoop(float speed, float outer, float innerShare)
{
    std::vector<PathPoint> points;
    // LOOP_POINTS has to stay even. With an odd count the last point and the first would both be
    // outer ones, and the closed loop would lose a dip.
    for (int k = 0; k < LOOP_POINTS; ++k) {
        const float a = 2 * PI * float(k) / float(LOOP_POINTS);
        const float r = outer * (k % 2 == 0 ? 1.0f : innerShare);
        // The tangent is the radius turned by a quarter and cut to a third, stretched in x like
        // the point itself. At k = 0 the point is (1.4 r, 0) and the tangent (0, r / 3).
        points.push_back({STRETCH_X * r * std::cos(a), r * std::sin(a), STRETCH_X * (r / 3) * std::cos(a + PI / 2),
                          (r / 3) * std::sin(a + PI / 2)});
    }
    return sharedPath({.style = 0, .speed = speed, .end = PathEnd::CLOSED}, points);
}

void WaveEggshellIntroduction::fillLoop(SharedPath* loop, int shellParity, int32_t (*skinFrame)(int))
{
    for (int i = 0; i < PER_LOOP; ++i) {
        const float t = float(i) / float(PER_LOOP);
        Enemy* object = nullptr;
        if (i % 2 == shellParity) {
            object = createHatchingEggshell();
        } else {
            auto* gromlet = construct<Gromlet>();
            gromlet->navigator->rpc_local_setAngleMode(Navigator::ANGLE_BANK_HALF);
            gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, skinFrame(i));
            gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
            object = gromlet;
        }
        place(*object, inEnemyList());
        // From outside the visible field onto the loop.
        const float theta = 2 * PI * (t + 1.0f / 8);
        // An ellipse with half axes of 0.75 of the field's size passes outside its corners too: at
        // 45 degrees it is at 0.53 of the width and height, where the edges are at 0.5.
        const PlayRect field = playRect();
        move(object)
            .jumpTo(0.75f * field.width() * std::cos(theta), 0.75f * field.height() * std::sin(theta), PI / 2)
            .follow(loop, t, {.fade = {BLEND_CURVE, BLEND_RATE}, .lifetime = BLEND_SECONDS});
    }
}

Enemy* WaveEggshellIntroduction::createHatchingEggshell()
{
    auto* shell = construct<EggshellCoin>(SHELL_SCALE, int32_t(0));
    auto* chick = construct<Chick>();
    shell->rpc_local_setHeldEnemy(chick);
    // These orders go to the chick; the jump and the ride that fillLoop adds later go to the
    // shell.
    move(chick)
        .angleMode(Navigator::ANGLE_BANK_HALF)
        .repeat(2)
        .wander(hatching::HATCHED_WANDER);
    return shell;
}
