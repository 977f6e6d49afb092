#pragma once

#include "engine/media/Renderable.h"

#include <cstdint>
#include <string>

class TextLabel;

// A warning-strip ring round a point of the field with a word over it: it
// fades in, turns slowly and fades out again over a few seconds while the
// wave is announced.
class ZoneBanner : public Renderable {
public:
    static constexpr double LIFETIME = 3.0;
    static constexpr double FADE = 0.5;

    ZoneBanner(float x, float y, float z, float radius, uint32_t colour, std::u16string text);

    void tick(double time, double dt) override;
    // The ring, then its label over it.
    void render() override;

    // The alpha at an age: up over the first half second, down over the
    // last one.
    static float alphaAt(double age, double lifetime);
    // Whole quarters of the strip's texture round a ring of the radius.
    static float stripRepeat(float radius);

    double lifetime = LIFETIME;
    double age = 0;
    // Null where no font is loaded.
    TextLabel* label = nullptr;
};

// "SAFE ZONE" in green.
class SafeZoneBanner : public ZoneBanner {
public:
    SafeZoneBanner(float x, float y, float z, float radius);
};

// "DANGER ZONE!" in orange-red.
class DangerZoneBanner : public ZoneBanner {
public:
    DangerZoneBanner(float x, float y, float z, float radius);
};
