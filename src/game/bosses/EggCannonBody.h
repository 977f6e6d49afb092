#pragma once

#include "engine/media/Renderable.h"

// The egg cannon's great drawn body. It lies in the boss-extras list, apart
// from the cannon's own object, so that it is drawn beneath the fight; the
// cannon places it every frame and it does nothing by itself.
class EggCannonBody : public Renderable {
public:
    OXA_DECLARE_CLASS()

    static constexpr float BODY_SCALE = 3.0f;

    EggCannonBody();

    void tick(double, double) override {}
    void netSerializeContents(Packet& packet) override;
};
