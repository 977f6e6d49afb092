/*
 * Builds a ship's picture from a bank frame, a main flame and two side flames. The setters choose
 * frames, colours and flame length. Each tick then places the flames in world space through the
 * anchor, or through the visual itself, and render() draws them before the ship. The side flames
 * reuse the rotation given to the exhaust, so the exhaust has to be placed first.
 */
#include "game/effects/SpaceshipVisual.h"

#include "engine/base/Lerp.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/Texture.h"
#include "engine/net/NetRole.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/EffectUtil.h"

#include <cmath>

namespace {

constexpr uint32_t SIDE_FLAME_COLOUR = 0x80FFFFFF;
constexpr uint32_t WHITE = 0xFFFFFFFF;
// How far a networked ship's picture is whitened from its player's colour.
constexpr float SHIP_WHITENING = 0.65f;
// Where the flames sit in the anchor's own space.
const Vec3 NOZZLE(-14, 0, 0);
// The flame lengths of the two ships.
constexpr float CLASSIC_FLAME = 32;
constexpr float SECOND_FLAME = 64;
constexpr float SIDE_FLAME_HEIGHT = 0.1f;

Texture* findTexture(const char16_t* name)
{
    return static_cast<Texture*>(OXA_MEDIA->resourceManager->find(true, name));
}

bool isNetworkGame()
{
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    return role && role->gameType != NetRole::GAME_LOCAL;
}

}  // namespace

SpaceshipVisual::SpaceshipVisual()
{
    for (Renderable& flame : flames)
        flame.color = SIDE_FLAME_COLOUR;
    // The type comes before the bank because setBank() takes its frame from shipFrames.
    setShipType(SHIP_CLASSIC);
    setBank(0);
}

void SpaceshipVisual::setShipType(int32_t type)
{
    // The picture does not change here: pSkin keeps its frame until the next setBank() reads the
    // new shipFrames.
    shipType = type;
    if (type == SHIP_CLASSIC)
        shipFrames = findTexture(u"spaceshipClassic");
    else if (type == SHIP_SECOND)
        shipFrames = findTexture(u"spaceshipZadizav");
}

void SpaceshipVisual::setBank(float b)
{
    bank = b;
    if (!shipFrames || shipFrames->skins.empty())
        return;
    const float last = float(shipFrames->skins.size() - 1);
    // Truncation keeps the last frame for full bank. With nine frames, bank 0 gives index 4, 0.9
    // gives 7.6 and so 7, and 1 gives 8.
    pSkin = shipFrames->skins[size_t(std::trunc(remapClamped(0, last, -1, 1, b)))];
    updateVisuals();
}

void SpaceshipVisual::setExhaustColour(int32_t colourIndex, uint32_t playerColour)
{
    // The check precedes every change, so a refused index leaves the ship and its flames as they
    // were.
    if (colourIndex < 0 || colourIndex >= ExhaustSpaceship::COLOURS) {
        oxaLog(u"SpaceshipVisual::setExhaustColour", u"Refused colour index %d.", colourIndex);
        return;
    }
    if (isNetworkGame())
        lerpColor(color, playerColour, WHITE, SHIP_WHITENING);
    exhaust.colorizeExhaust(colourIndex, playerColour);
    Texture* flameFrames = findTexture(u"exhaustSpaceship");
    for (Renderable& flame : flames)
        flame.setPlacement(flameFrames->skins.at(size_t(colourIndex)), nullptr, nullptr, nullptr, nullptr);
}

void SpaceshipVisual::setThrust(float strength)
{
    // The length is chosen from the type at the time of the call; after a change of type, call
    // this again to apply the other length.
    exhaust.setThrust(shipType == SHIP_SECOND ? SECOND_FLAME : CLASSIC_FLAME, strength);
}

bool SpaceshipVisual::showsSideFlames() const
{
    return shipType == SHIP_CLASSIC && isHighDetail();
}

void SpaceshipVisual::tick(double time, double dt)
{
    Renderable& placer = anchor ? *anchor : *this;
    exhaust.position = placer.local2world(NOZZLE.x, NOZZLE.y, NOZZLE.z);
    // The angle is the visual's own even when an anchor supplies the position.
    exhaust.rotation.z = rotation.z;
    exhaust.tick(time, dt);
    if (showsSideFlames())
        placeSideFlames();
}

void SpaceshipVisual::placeSideFlames()
{
    Renderable& placer = anchor ? *anchor : *this;
    const float f = (bank + 1) / 2;
    // The flame points slide as the ship rolls: level flight (f = 0.5) puts them at (-21, -23) and
    // (-21, 23), bank 1 at (-21, -28) and (-19, 18).
    const Vec3 points[2] = {{-21, -18 - 10 * f, 0}, {4 * f - 23, 28 - 10 * f, 0}};
    // The length follows the amount of bank in either direction, so the side flames shrink to
    // nothing in level flight.
    const Vec3 size(std::fabs(bank), SIDE_FLAME_HEIGHT, 1);
    for (int i = 0; i < 2; ++i) {
        const Vec3 at = placer.local2world(points[i].x, points[i].y, points[i].z);
        flames[i].setPlacement(nullptr, &at, &exhaust.rotation, &size, nullptr);
    }
}

void SpaceshipVisual::render()
{
    exhaust.render();
    if (showsSideFlames())
        for (Renderable& flame : flames)
            flame.render();
    Renderable::render();
}
