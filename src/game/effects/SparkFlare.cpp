/*
 * Throws a fan of sparks from a point under a shrinking flash. The flare draws each spark's
 * direction and reach from the cone and adds the spark as its child; from then on the spark works
 * out its own head and tail from its progress. The flare stays alive after its flash has gone
 * until its child list is empty.
 */
#include "game/effects/SparkFlare.h"

#include "engine/media/Skin.h"

#include <algorithm>

using namespace effects;

namespace {

constexpr uint32_t DEFAULT_FLARE = 0xFFFF4000;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr float TAIL_DELAY = 0.25f;
constexpr float TAIL_REACH = 1.25f;
constexpr float MIN_THICKNESS = 0.25f;
// The flash is gone after 1 / this seconds.
constexpr float FLASH_RATE = 4;

float easeOut(float q)
{
    return 1 - (1 - q) * (1 - q);
}

}  // namespace

SparkParticle::SparkParticle(Skin* skin, const Vec3& start, float angle, float distance, double rate)
    : Particle(rate), start(start), angle(angle), distance(distance), heading(direction(angle))
{
    place(skin, start, angle, 0, MIN_THICKNESS);
}

void SparkParticle::tick(double time, double dt)
{
    Particle::tick(time, dt);
    const float p = progress();
    const float head = distance * easeOut(std::clamp(p, 0.0f, 1.0f));
    // The tail starts late but aims further, so it catches the head at three quarters of the life:
    // for a distance of 100 both are then at 93.75, and the next step past that ends the spark.
    // Halfway through, the head is at 75 and the tail at about 54.7.
    const float tail = TAIL_REACH * distance * easeOut(std::clamp(p - TAIL_DELAY, 0.0f, 1.0f));
    if (tail > head) {
        bDead = true;
        return;
    }
    // The length is a scale factor, hence the division by the skin's width; a missing or
    // zero-width skin gives 0.
    const float length = pSkin && pSkin->width > 0 ? (head - tail) / pSkin->width : 0;
    place(nullptr, start + heading * head, angle, length, std::max(length / 2, MIN_THICKNESS));
}

SparkFlare::SparkFlare(int count, const Vec3& at, const Cone& cone, uint32_t sparkColor, float flareScale,
                       double rate)
    : startScale(flareScale)
{
    color = sparkColor ? sparkColor : DEFAULT_FLARE;
    pSkin = findSkin(u"flareBig:0");
    position = at;
    scale = {flareScale, flareScale, 1};
    updateVisuals();
    Skin* sparkSkin = findSkin(sparkColor ? u"spark:0" : u"spark:1");
    for (int i = 0; i < count; ++i) {
        const ConeThrow thrown = ConeThrow::draw(cone.angle, cone.spread, cone.minDistance, cone.maxDistance);
        auto* spark = new SparkParticle(sparkSkin, at, thrown.direction, thrown.distance, rate);
        spark->color = sparkColor ? sparkColor : WHITE;
        addChild(spark);
    }
}

void SparkFlare::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    // The shrink is linear: a start scale of 2 is down to 1 after 0.125 s and to 0 after 0.25 s.
    const float size = startScale * (1 - std::min(1.0f, FLASH_RATE * float(timeInState)));
    scale = {size, size, 1};
    updateVisuals();
    if (size <= 0 && !firstChild)
        bDead = true;
}

void SparkFlare::render()
{
    OxaBase::render();
    Renderable::render();
}
