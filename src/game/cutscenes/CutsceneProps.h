#pragma once

#include "engine/media/Renderable.h"

#include <string>

class DiscSprite;
class Texture;

// The smaller props of the story scenes. Each is drawn by the scene camera
// and moved by its scene through its position and its own fields; random
// looks come from the engine's generator, as effects do.

// A sun with its corona turning slowly behind it.
class CutsceneSun : public Renderable {
public:
    CutsceneSun(const Vec3& at, float sunScale, uint32_t colour, const std::u16string& coronaSkin, float coronaScale,
                uint32_t coronaColour);
    ~CutsceneSun() override;

    void tick(double time, double dt) override;
    void render() override;

    // Null in a game without its data.
    DiscSprite* corona = nullptr;
};

// A gromlet puppet that flaps through its frames and bobs up and down once
// a second around its base position.
class CutscenePuppet : public Renderable {
public:
    explicit CutscenePuppet(const Vec3& at);

    void tick(double time, double dt) override;

    Vec3 home;
    Vec3 basePosition;
    // For the scenes that move puppets from their home towards a target.
    double approachSpeed = 1.0;
    float approachProgress = 0;
    Texture* frames;
    float phase;
};

// A fragment of the egg city, drifting and spinning.
class CutsceneEggCityFragments : public Renderable {
public:
    CutsceneEggCityFragments();

    void tick(double time, double dt) override;

    Vec3 velocity;
    float spinRate;
};

// A shard of light that stretches out, flares and fades in 1 / rate s.
class CutsceneLightShard : public Renderable {
public:
    CutsceneLightShard(const Vec3& at, float size, double rate);

    void tick(double time, double dt) override;

    // Opacity 0 to 255 at a progress: in over the first quarter, out over
    // the last.
    static float alphaAt(float progress);

    float size;
    double rate;
    float progress = 0;
};

// The planet about to go supernova: a wobbling sphere in a spinning halo
// that throws out light shards.
class CutsceneSupernovaPlanet : public Renderable {
public:
    explicit CutsceneSupernovaPlanet(const Vec3& at);

    void tick(double time, double dt) override;
    void render() override;

    void emitShard(float size);
};

// A droid that dips and rises once a second, with its engine flickering.
class CutsceneDroid : public Renderable {
public:
    CutsceneDroid();

    void tick(double time, double dt) override;
    void render() override;

    Vec3 basePosition;
    Renderable engine;
    Texture* engineFrames;
    float enginePhase;
    float bobPhase;
    float bobAmplitude = 1.0f;
};

// A piece of food floating in a bubble.
class CutsceneFoodBubble : public Renderable {
public:
    CutsceneFoodBubble();

    void tick(double time, double dt) override;
    void render() override;

    Vec3 basePosition;
    Renderable bubble;
    float phase;
};

// The space burger, its lights running through three frames.
class SpaceBurgerSprite : public Renderable {
public:
    SpaceBurgerSprite();

    void tick(double time, double dt) override;

    Texture* frames;
};

// A picture of two layers of which the scene shows one.
class CutsceneLayerSprite : public Renderable {
public:
    CutsceneLayerSprite(const std::u16string& frameSet, int layer);

    void tick(double time, double dt) override;

    Texture* frames;
    int layer;
};
