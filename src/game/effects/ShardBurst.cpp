/*
 * Throws streaks that turn as they fly. The burst draws each shard's angle and size once; the
 * shard then advances its own position and rotation step by step, so its path depends on the ticks
 * before and cannot be computed from progress alone.
 */
#include "game/effects/ShardBurst.h"

#include "engine/base/Angles.h"
#include "engine/media/Skin.h"
#include "game/effects/InterpolatedValue.h"

#include <algorithm>
#include <cmath>

using namespace effects;

namespace {

constexpr float THREE_HALF_PI = 3 * HALF_PI;
constexpr float DOWN_TURN = PI / 8;
constexpr float MAX_LENGTH = 50;

// Shards that would fly almost straight down are turned aside.
float avoidDown(float angle)
{
    // Opens a gap of PI / 4 round 1.5 PI: 1.4 PI becomes 1.275 PI and 1.6 PI becomes 1.725 PI.
    const float a = normaliseAngle(angle);
    if (a > PI && a <= THREE_HALF_PI)
        return angle - DOWN_TURN;
    if (a > THREE_HALF_PI)
        return angle + DOWN_TURN;
    return angle;
}

}  // namespace

ShardBurst::ShardBurst(Skin* skin, int count, const Vec3& at, const Spray& spray, double rate)
{
    for (int i = 0; i < count; ++i) {
        float angle = spray.angle + spray.spread * (randomUnit() - 0.5f);
        if (spray.spread < TWO_PI)
            angle = avoidDown(angle);
        const float r = randomUnit();
        // Squaring favours the A values: r = 0.5 gives only 0.25. Speed, height and rate share f,
        // so shards near the B values also live up to twice as long.
        const float f = r * r;
        const float speed = spray.speedA + (spray.speedB - spray.speedA) * f;
        const float height = spray.sizeA + (spray.sizeB - spray.sizeA) * f;
        const double shardRate = rate + (rate / 2 - rate) * double(f);
        addChild(new ShardParticle(skin, at, angle, speed, height, shardRate));
    }
}

ShardParticle::ShardParticle(Skin* skin, const Vec3& at, float angle, float speed, float height, double rate)
    : Particle(rate), heightScale(height), speed(speed), spin(-std::cos(angle)), length(std::min(speed / 2, MAX_LENGTH))
{
    place(skin, at, angle, 0, 0);
}

void ShardParticle::tick(double time, double dt)
{
    Particle::tick(time, dt);
    const float p = progress();
    // The progress made in this tick; over a whole life the path is thus about speed units long,
    // whatever the rate.
    const float s = float(dt * rate);
    const float angle = rotation.z + s * spin;
    const float width = pSkin && pSkin->width > 0 ? pSkin->width : 1;
    place(nullptr, position + direction(angle) * (s * speed), angle, std::sin(p * PI) * length / width,
          heightScale);
    if (p > 1)
        bDead = true;
}
