#include "game/effects/CrazyBeam.h"

#include "engine/base/Lerp.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/object/ObjectRegistry.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/TrailSkin.h"

#include <cmath>

using namespace effects;

namespace {

constexpr int POINTS = 16;
constexpr float TAPER = 0.5f;
constexpr float TEXTURE_SPEED = 4;

void retarget(InterpolatedValue& wobble)
{
    if (wobble.progress >= 1)
        wobble.setTarget(TWO_PI * randomUnit(), 0);
}

}  // namespace

CrazyBeam::CrazyBeam()
{
    auto* skin = new TrailSkin(highDetail() ? 2 * POINTS : POINTS);
    skin->setSourceSkin(findSkin(u"crazyBeam:0"));
    skin->bTileU = true;
    skin->taper = TAPER;
    skin->path = &path;
    pSkin = skin;
    bOwnsSkin = true;
    updateVisuals();
}

TrailSkin* CrazyBeam::trail() const
{
    return static_cast<TrailSkin*>(pSkin);
}

void CrazyBeam::tick(double time, double dt)
{
    if (bHidden)
        return;
    WeaponBeam::tick(time, dt);
    wobbleMid.tick(time, dt);
    wobbleEnd.tick(time, dt);
    retarget(wobbleMid);
    retarget(wobbleEnd);
    if (!THEROLE || !THEROLE->isServer())
        trail()->uOffset = -(TEXTURE_SPEED * float(time) - std::floor(TEXTURE_SPEED * float(time)));
}

void CrazyBeam::setLength(float length, float, bool)
{
    path.clear();
    // Short beams curve more.
    const float screenHeight = float(OXA_MEDIA->pOxaGraphics->virtualHeight);
    const float tangent = remapClamped(length / 2, length / 8, 0, screenHeight, length);
    // The middle tangent points wherever its wobble has wandered, so the
    // ribbon may loop round; the end's swings within an eighth of a turn
    // either side of the beam's way, so the beam always arrives ahead.
    const float b = wobbleMid.value;
    const float c = (std::cos(wobbleEnd.value) + 1) / 2 * HALF_PI - PI / 4;
    path.addPoint({0, 0, 0}, {tangent, 0, 0});
    path.addPoint({length / 2, 0, 0}, direction(b) * tangent);
    path.addPoint({length, 0, 0}, direction(c) * tangent);
    trail()->buildAlongPath(0, path.length, 0, path.length);
    updateVisuals();
}
