#pragma once

#include "engine/media/Renderable.h"

#include <cstdint>

class OxaBase;
class RingSkin;

// A shockwave: a textured ring whose outer edge grows to its size while the
// inner edge follows once the outer one has covered the fraction f; it
// fades as it grows. Reversed it contracts and fades in.
class ExpandingRing : public Renderable {
public:
    ExpandingRing(const Skin* source, const Vec3& at, uint32_t color, float size, double fraction, double rate);

    void tick(double time, double dt) override;

    bool bReversed = false;
    bool bEased = false;
    float size;
    double fraction;
    double rate;

private:
    RingSkin* ring();
};

namespace effects {

// A shockwave of the shared ring texture whose inner edge follows halfway,
// turned at random so that the rings of one blast do not line up; null on
// a peer that shows no effects.
ExpandingRing* spawnTurnedRing(OxaBase* list, const Vec3& at, uint32_t color, float size, double rate);

}  // namespace effects
