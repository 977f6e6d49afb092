#pragma once

#include "game/effects/EffectSkin.h"

#include <array>
#include <cstdint>

// A textured ribbon along a straight line through a few knots, each of
// which wobbles sideways: mode 0 crackles (knots circle at random speeds),
// mode 1 carries one travelling sine wave, mode 2 stays straight (only
// bowed). The arc runs from +length/2 (knot 0) to -length/2.
class ElectricityArcSkin : public EffectSkin {
public:
    enum Mode : int32_t { JITTER = 0, WAVE = 1, STRAIGHT = 2 };
    static constexpr int32_t MAXKNOTS = 32;

    struct Knot {
        float bow = 0;
        float x = 0;
        float u = 0;
        float amplitude = 0;
        float phase = 0;
        float phaseSpeed = 0;
    };

    ElectricityArcSkin(int32_t mode, int32_t numKnots);

    // Animates the knots and writes the vertices.
    void tick(double time, double dt) override;
    // Resets the vertices and, by mode, the knots' phases.
    void updateVertices() override;

    void setSourceSkin(const Skin* frame);
    void setArc(float length, float amplitudeFactor, float bowFactor);

    float taper = 0;
    float widthScale = 1.0f;
    float uOffset = 0;
    int32_t mode;
    const Skin* source = nullptr;
    int32_t numKnots;
    std::array<Knot, MAXKNOTS> knots{};

private:
    // Knot i's place along the arc, 0 at knot 0 and 1 at the last.
    float along(int i) const;
};
