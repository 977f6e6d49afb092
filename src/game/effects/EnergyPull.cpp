/*
 * Shows energy being drawn into a point. EnergyPull grows two glows that turn in opposite
 * directions and adds EnergyMote children at random angles, faster as time goes on. Each mote runs
 * on its own clock from its start distance to the centre and marks itself dead when its tail
 * arrives. The pull never ends itself.
 */
#include "game/effects/EnergyPull.h"

#include "engine/media/Skin.h"
#include "game/effects/EffectSupport.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace effects;

namespace {

struct PullKind {
    uint32_t color;
    uint32_t glow;
    const char16_t* mote;
};

constexpr std::array<PullKind, 3> KINDS = {{
    {0xFF00C0FF, 0xFF0080FF, u"energyPull:0"},
    {0xFFFF0000, 0xFFFF4000, u"energyPull:1"},
    {0xFF000000, 0xFF000000, u"energyPull:2"},
}};

// The head needs a quarter of a second to reach the centre, and the whole mote lasts half a
// second.
constexpr float MOTE_SPEED = 4;
constexpr float MOTE_MIN_DISTANCE = 75;

float square(float x)
{
    return x * x;
}

}  // namespace

EnergyMote::EnergyMote(Skin* skin, const Vec3& centre, float distance, float angle)
    : centre(centre), angle(angle), distance(distance)
{
    pSkin = skin;
    position = centre + direction(angle) * distance;
    rotation = {0, 0, angle + PI};
    // With no size, the mote shows nothing until its first tick has worked out its length.
    scale = {0, 0, 1};
    updateVisuals();
}

void EnergyMote::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    const float u = MOTE_SPEED * float(timeInState);
    // The squared term makes the head start slowly and speed up: at u = 0.5 it still has 0.75 of
    // the distance to go. The tail follows the same curve one unit of u later.
    const float head = distance * (1 - square(std::clamp(u, 0.0f, 1.0f)));
    const float tail = distance * (1 - square(std::clamp(u - 1, 0.0f, 1.0f)));
    if (tail <= 0) {
        bDead = true;
        return;
    }
    // Divided by the skin's width so that the drawn streak spans head to tail; without a usable
    // skin the length is 0.
    const float length = pSkin && pSkin->width > 0 ? (tail - head) / pSkin->width : 0;
    position = centre + direction(angle) * head;
    scale = {length, length / 2, 1};
    updateVisuals();
}

EnergyPull::EnergyPull(const Vec3& at, float size, int kind, double spawnRate, double growRate)
    : centre(at), spawnRate(spawnRate), growRate(growRate), pullScale(size)
{
    pSkin = findSkin(u"flareBig:0");
    innerGlow.pSkin = pSkin;
    // Any other kind keeps the default colours and has no mote skin, so its motes have no length.
    if (kind >= 0 && kind < int(KINDS.size())) {
        color = KINDS[size_t(kind)].color;
        innerGlow.color = KINDS[size_t(kind)].glow;
        moteSkin = findSkin(KINDS[size_t(kind)].mote);
    }
    position = innerGlow.position = at;
    scale = innerGlow.scale = {0, 0, 1};
    updateVisuals();
    innerGlow.updateVisuals();
}

void EnergyPull::tick(double time, double dt)
{
    // The target is a square: at a spawn rate of 2 it is 1 at the start, 4 after half a second and
    // 9 after one, up to the cap. At most one mote is added per tick, so the count may lag behind
    // it.
    const float target = std::min(float(MAX_MOTES), std::trunc(square(float(spawnRate * timeInState) + 1)));
    if (countChildren() < int(target)) {
        // Motes start 75 to 150 units out, scaled with the pull.
        const float distance = (MOTE_MIN_DISTANCE + MOTE_MIN_DISTANCE * randomUnit()) * pullScale;
        addChild(new EnergyMote(moteSkin, centre, distance, TWO_PI * randomUnit()));
    }
    Renderable::tick(time, dt);
    // Full size is reached after 1 / growRate seconds, then held.
    const float size = std::min(1.0f, float(growRate * timeInState)) * pullScale;
    rotation.z = float(time);
    innerGlow.rotation.z = -float(time);
    scale = innerGlow.scale = {size, size, 1};
    updateVisuals();
    innerGlow.updateVisuals();
}

void EnergyPull::render()
{
    // The inner glow is a member and not a child, so it has to be drawn here by hand.
    innerGlow.render();
    OxaBase::render();
    Renderable::render();
}
