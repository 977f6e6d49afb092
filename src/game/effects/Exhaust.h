#pragma once

#include "engine/media/Renderable.h"

#include <array>
#include <cstdint>

class Texture;

// A particle stream out of a nozzle (rockets, supernova chunks). Its
// particles are made once and recycled: a particle that has burnt out
// starts again at the nozzle. The owner sets the nozzle every tick and
// ticks and draws the exhaust itself.
class ParticleExhaust : public OxaBase {
public:
    static constexpr int32_t PARTICLES = 20;

    struct Particle : Renderable {
        float age = 0;
        Vec3 velocity;
        float ageRate = 0;
    };

    ParticleExhaust();

    void tick(double time, double dt) override;
    void render() override;

    Vec3 nozzle;
    float heading = 0;
    // Spread across the nozzle.
    float width = 8.0f;
    float speed = 100.0f;
    uint32_t colour = 0xFFFFFFFF;
    std::array<Particle, PARTICLES> particles;
    int32_t count = PARTICLES;

private:
    void respawn(Particle& particle);
};

// A player ship's flame: a flickering sprite in the player's colour with a
// stream of particles behind it at High detail.
class ExhaustSpaceship : public Renderable {
public:
    static constexpr int32_t PARTICLES = 10;
    static constexpr int32_t COLOURS = 4;

    struct Particle : Renderable {
        float age = 0;
        uint32_t startAlpha = 0;
        Vec3 start;
        Vec3 end;
        float ageRate = 1.3f;
    };

    ExhaustSpaceship();

    void tick(double time, double dt) override;
    void render() override;

    // The flame's length, made longer by a strength above 1.
    void setThrust(float newLength, float newStrength);
    // The flame frame of the colour index; the particles take the colour
    // towards white.
    void colorizeExhaust(int32_t colourIndex, uint32_t colour);
    // Hides every particle, each to start again at a different time.
    void reset();

    std::array<Particle, PARTICLES> particles;
    int32_t count = PARTICLES;
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    float length = 16.0f;
    float travel = 100.0f;
    float strength = 1.0f;

private:
    void respawn(Particle& particle);
    float flameFrameHeight() const;

    Texture* flames;
};
