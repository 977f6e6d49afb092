/*
 * Sends 107 enemies in from beyond the screen edge to places on four spinning levels round one
 * rolling centre. local_createWave nests the groups: the centre holds one GroupFirstN per level,
 * which holds that level's rings, and each ring is a GroupDelay that paces its enemies.
 * helper_createEnemy supplies an enemy with its look and angle mode; the caller then places it in
 * its ring and adds the flight in.
 */
#include "game/waves/WaveRollingBall.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/Lerp.h"
#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Chick.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/UfoSaucer.h"
#include "game/records/GameUtil.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveRollingBall, 0xB9A2EB05, Wave);
OXA_REGISTER_NAMED_RPC(WaveRollingBall, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float radius;
    int perRing;
    float spin;
    // Rings of one level share its radius and take their turns there, so this sets how many waves
    // of enemies fill the same places.
    int rings;
    int32_t type;
} LEVELS[] = {
    {80, 3, 0.25f, 1, WaveRollingBall::ASTRONAUT},
    {180, 8, 0.5f, 1, WaveRollingBall::SAUCER},
    {250, 12, 1.0f, 2, WaveRollingBall::GROMLET},
    {300, 24, 1.5f, 3, WaveRollingBall::CHICK},
};

constexpr struct {
    // The roll: a flat loop at three quarters of the half height, one lap
    // in four seconds.
    float rollRate;
    float rollHalfWidth;
    float rollHeight;
    float rollTangent;
    double releaseInterval;
    // Enemies enter from the play field grown by this margin, times the
    // zoom.
    float entryMargin;
    // At this rate entrySeconds covers half the entry curve, so the settling move takes over on
    // the way to the middle.
    float entryRate;
    float entryTangent;
    double entrySeconds;
    Fade settle;
    int32_t gromletSkinFrame;
} BALL = {
    .rollRate = 0.25f,
    .rollHalfWidth = 100,
    .rollHeight = 0.75f,
    .rollTangent = 10,
    .releaseInterval = 0.25,
    .entryMargin = 128,
    .entryRate = 0.25f,
    .entryTangent = 100,
    .entrySeconds = 2.0,
    .settle = {CURVE_SINE_IN_OUT, 0.5f},
    .gromletSkinFrame = 24,
};

}  // namespace

WaveRollingBall::WaveRollingBall()
{
    titleTextId = int32_t(TextId::WAVEROLLINGBALL);
}

// The angle mode differs by kind and is set here, before the caller adds any movement steps.
Enemy* WaveRollingBall::helper_createEnemy(int32_t type)
{
    switch (type) {
    case ASTRONAUT: {
        auto* astronaut = construct<Astronaut>();
        move(astronaut).angleMode(Navigator::ANGLE_BANK_EIGHTH);
        return astronaut;
    }
    case SAUCER: {
        auto* saucer = construct<UfoSaucerChick>();
        move(saucer).angleMode(Navigator::ANGLE_BANK_QUARTER);
        return saucer;
    }
    case GROMLET: {
        auto* gromlet = construct<Gromlet>();
        move(gromlet).angleMode(Navigator::ANGLE_BANK_HALF);
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, BALL.gromletSkinFrame);
        gromlet->rpc_local_setLookMode(Gromlet::LOOK_AROUND);
        return gromlet;
    }
    case CHICK: {
        auto* chick = construct<Chick>();
        move(chick).angleMode(Navigator::ANGLE_BANK_HALF);
        return chick;
    }
    default:
        OXA_FATAL(u"Unhandled enemy type.");
    }
}

void WaveRollingBall::local_createWave()
{
    const PlayRect field = playRect();
    const float hh = field.halfHeight();
    const float margin = BALL.entryMargin * zoom;
    // The margin is added at the top and taken off at the bottom because y grows upwards.
    const BoundsRect entry{field.left - margin, field.top + margin, field.right + margin, field.bottom - margin};

    auto* centre = spawn<EnemyGroup>(inEnemyList());
    // Both tangents point down, so the two halves of the loop cross in the middle and form a very
    // flat figure-of-eight.
    move(centre).angleMode(Navigator::ANGLE_NONE).repeat(1).bezier(
        {.rate = BALL.rollRate, .bClosed = true},
        {{BALL.rollHalfWidth, BALL.rollHeight * hh, 0, -BALL.rollTangent},
         {-BALL.rollHalfWidth, BALL.rollHeight * hh, 0, -BALL.rollTangent}});

    for (const auto& level : LEVELS) {
        // Each level has a group of its own, so the limit of one ring at a time holds within a
        // level and the four levels fill side by side.
        auto* rings = spawn<GroupFirstN>(inGroup(centre), int32_t(1));
        for (int r = 0; r < level.rings; ++r) {
            // The first enemy goes at once and the rest a quarter of a second apart: the last of
            // 24 chicks sets out after 5.75 seconds.
            auto* ring = spawn<GroupDelay>(inGroup(rings), 0.0, BALL.releaseInterval, BALL.releaseInterval);
            move(ring).jumpTo(0, 0, 0).spin(level.spin, {.attach = centre});
            for (int j = 0; j < level.perRing; ++j) {
                // Eight saucers stand 45 degrees apart. The index never reaches perRing, so the
                // full turn does not double the place at angle 0.
                const float theta = TWO_PI_F * inverseLerp(0.0f, float(level.perRing), float(j));
                // Directions below the middle are mirrored upwards: every
                // enemy enters over the upper half of the border.
                Vec3 from = rayToBoundsEdge(0, 0, 0, theta, entry);
                // Saucer 6 aims straight down at 270 degrees and so enters at the top, at the same
                // point as saucer 2.
                from.y = std::abs(from.y);
                Enemy* enemy = helper_createEnemy(level.type);
                place(*enemy, inGroup(ring));
                // The curve heads for the middle of the field without being attached; only the
                // last point is tied to the ring. There theta is the place that was never
                // mirrored, so enemies that shared an entry point still part to opposite sides.
                move(enemy)
                    .bezier({.rate = BALL.entryRate},
                            {{from.x, from.y, 0, 0}, {0, 0, 0, BALL.entryTangent}},
                            {.lifetime = BALL.entrySeconds})
                    .point(level.radius * std::cos(theta), level.radius * std::sin(theta), theta,
                           {.attach = ring, .fade = BALL.settle});
            }
        }
    }
}
