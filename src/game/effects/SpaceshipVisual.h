#pragma once

#include "engine/media/Renderable.h"
#include "game/effects/Exhaust.h"

#include <cstdint>

class Texture;

// The picture of a player ship: the frame of its bank, its flame behind it
// and, for the classic ship at High detail, two side flames while it banks.
class SpaceshipVisual : public Renderable {
public:
    enum ShipType { SHIP_CLASSIC = 1, SHIP_SECOND = 2 };

    SpaceshipVisual();

    void tick(double time, double dt) override;
    void render() override;

    // Another type is kept but changes no picture.
    void setShipType(int32_t type);
    // -1 full bank one way to 1 the other.
    void setBank(float b);
    // A colour index outside the flames' table is refused.
    void setExhaustColour(int32_t colourIndex, uint32_t playerColour);
    void setThrust(float strength);

    int32_t shipType = 0;
    Texture* shipFrames = nullptr;
    float bank = 0;
    // Places the flames; the visual itself when not set.
    Renderable* anchor = nullptr;
    ExhaustSpaceship exhaust;
    Renderable flames[2];

private:
    bool showsSideFlames() const;
    void placeSideFlames();
};
