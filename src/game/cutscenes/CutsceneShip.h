#pragma once

#include "engine/media/Renderable.h"
#include "engine/object/OxaBaseRef.h"
#include "game/effects/InterpolatedValue.h"

#include <memory>

class ExhaustSpaceship;
class Texture;

// A ship that acts in a story scene: a body turned to its heading by
// choosing one of its frames, an engine flame behind it as strong as its
// thrust, and the speech bubble it carries along. The scene sets position,
// scale, heading and thrust; the ship itself draws only flame and body.
class CutsceneShip : public Renderable {
public:
    // The frame of a heading in [0, 2 pi), and whether it is drawn mirrored.
    struct Frame {
        int index;
        bool bMirrored;
    };

    explicit CutsceneShip(const char16_t* frameSet);
    ~CutsceneShip() override;

    void tick(double time, double dt) override;
    void render() override;

    virtual Frame chooseFrame(float heading, int frames) const = 0;

    InterpolatedValue thrust{CURVE_LINEAR, 4.0f};
    // Radians, 0 towards +x; the tick keeps it in [0, 2 pi).
    float heading = 0;
    Renderable body;
    // Null in a game without its data.
    std::unique_ptr<ExhaustSpaceship> exhaust;
    OxaBaseRef bubble{this};
    Vec3 bubbleOffset;
    Texture* frames;

private:
    void placeExhaust(double time, double dt);
};

// The hero's ship, whose frames cover half a turn: the other half is drawn
// mirrored.
class CutsceneHeroShip : public CutsceneShip {
public:
    CutsceneHeroShip();

    Frame chooseFrame(float heading, int frames) const override { return chooseHeroFrame(heading, frames); }
    static Frame chooseHeroFrame(float heading, int frames);
};

// The rival's ship, with a frame for every direction and an orange flame.
class CutsceneZadIzavShip : public CutsceneShip {
public:
    CutsceneZadIzavShip();

    Frame chooseFrame(float heading, int frames) const override;
};
