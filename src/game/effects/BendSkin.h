#pragma once

#include "game/effects/EffectSkin.h"

#include <cstdint>

// A textured strip that bends into a circular arc: its -x end stays put and
// keeps its direction, its centre line keeps its length, and a positive bend
// curls the +x end towards +y. Points map between the straight and the bent
// strip, also through the shape of the frame's first bend, for hit tests
// that sweep from the previous frame.
class BendSkin : public EffectSkin {
public:
    BendSkin();

    Vec3 getBoundsPoint() override;
    Vec3 deformPoint(float x, float y, float z) override;
    Vec3 undeformPoint(float x, float y, float z) override;
    Vec3 deformPointPrevious(float x, float y, float z) override;
    Vec3 undeformPointPrevious(float x, float y, float z) override;
    void updateVertices() override;

    void setSourceSkin(const Skin* frame);
    // 2 numSegments white vertices, then the shape.
    void allocate();
    void applyBend();
    // Below 0.001 either way the strip is straight.
    void setBend(float angle);
    // The keypad point of the straight strip, bent, becomes the origin.
    void setAnchor(int keypad);

    int32_t numSegments = 2;
    float bend = 0;
    float radius = 0;
    float halfWidth = 0;
    float halfHeight = 0;
    bool bVertical = false;
    int32_t bendFrame = -1;
    float prevBend = 0;
    float prevRadius = 0;

private:
    float along(int i) const;
    Vec3 toBent(float x, float y, float z, float withBend, float withRadius) const;
    static Vec3 bendPoint(const Vec3& point, float width, float withBend, float withRadius);
    Vec3 toStraight(float x, float y, float z, float withBend, float withRadius) const;
};
