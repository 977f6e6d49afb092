/*
 * Draws two kinds of engine exhaust from fixed sets of particles that are reused: one whose age
 * reaches 1 is sent out again by respawn. ParticleExhaust consists of particles alone and reads
 * its nozzle, heading, width, speed and colour at each respawn, so a change affects only particles
 * that start later. ExhaustSpaceship stretches and flickers a flame by the values from setThrust
 * and, at High detail, adds particles that fade along a line behind it.
 */
#include "game/effects/Exhaust.h"

#include "engine/base/Angles.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/StringUtil.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/EffectUtil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr float PARTICLE_WHITENING = 0.25f;
// Each ship particle lasts about 0.77 seconds.
constexpr float SHIP_PARTICLE_AGE_RATE = 1.3f;
// In radians per second, so roughly ten flickers a second.
constexpr float FLICKER_FREQUENCY = 64;

OxaBase* findResource(const char16_t* name)
{
    return OXA_MEDIA->resourceManager->find(true, name);
}

// Full size in the middle of the nozzle, half at its edges.
float nozzleScale(float c)
{
    return 0.5f + 0.5f * std::cos(c * PI / 2);
}

}  // namespace

ParticleExhaust::ParticleExhaust()
{
    Skin* skin = static_cast<Skin*>(findResource(u"particleExhaust:0"));
    for (Particle& particle : particles) {
        particle.pSkin = skin;
        respawn(particle);
    }
    // Hidden at first, each with its own age, so that the stream builds up
    // over a quarter second instead of starting all at once.
    for (Particle& particle : particles) {
        particle.bHidden = true;
        particle.age = effects::randomUnit();
    }
}

void ParticleExhaust::respawn(Particle& particle)
{
    // One draw from -1 to 1 places the particle across the nozzle and also sets its size and
    // lifetime, so these always agree.
    const float c = 2 * effects::randomUnit() - 1;
    particle.age = 0;
    // A particle in the middle lives a quarter of a second, one at the edge only an eighth, which
    // draws the stream to a point.
    particle.ageRate = 4 + 4 * std::fabs(c);
    particle.setScaleXY(nozzleScale(c));
    particle.velocity = Vec3(std::cos(heading), std::sin(heading), 0) * speed;
    const float across = heading + PI / 2;
    const float d = width / 2 * c;
    particle.position = {nozzle.x + d * std::cos(across), nozzle.y + d * std::sin(across), 0};
    particle.color = colour;
    particle.bHidden = false;
    particle.updateVisuals();
}

void ParticleExhaust::tick(double, double dt)
{
    const float step = float(dt);
    for (Particle& particle : particles) {
        particle.position = particle.position + particle.velocity * step;
        // The alpha is set before the age advances, so the age is still below 1 here and a
        // particle fresh from respawn starts at the full 255.
        setAlpha(particle, 255 * (1 - particle.age));
        particle.updateVisuals();
        particle.age += step * particle.ageRate;
        if (particle.age >= 1)
            respawn(particle);
    }
}

void ParticleExhaust::render()
{
    for (Particle& particle : particles)
        particle.render();
}

ExhaustSpaceship::ExhaustSpaceship() : flames(static_cast<Texture*>(findResource(u"exhaustSpaceship")))
{
    Skin* skin = static_cast<Skin*>(findResource(u"particleExhaust:0"));
    for (Particle& particle : particles) {
        particle.pSkin = skin;
        // The age comes before respawn, which reads it and keeps its fraction.
        particle.age = effects::randomUnit();
        respawn(particle);
    }
    colorizeExhaust(0, WHITE);
    heightScale = length / flameFrameHeight();
    reset();
}

float ExhaustSpaceship::flameFrameHeight() const
{
    // The texture must have at least one frame, as front has no meaning on an empty list.
    return flames->skins.front()->height;
}

void ExhaustSpaceship::setThrust(float newLength, float newStrength)
{
    // Strength above 1 lengthens the flame, while below 1 it only narrows it: a length of 40
    // becomes 60 at strength 1.5 but stays 40 at 0.5.
    length = newStrength > 1 ? newLength * newStrength : newLength;
    widthScale = newStrength;
    heightScale = length / flameFrameHeight();
    // Read by respawn, so particles already under way keep their old distance.
    travel = 100 * newStrength;
    strength = newStrength;
}

void ExhaustSpaceship::colorizeExhaust(int32_t colourIndex, uint32_t colour)
{
    OXA_ASSERT(colourIndex < 4);
    OXA_ASSERT(colourIndex >= 0);
    // The index chooses the flame's frame; the colour passed in tints only the particles.
    pSkin = flames->skins.at(size_t(colourIndex));
    uint32_t particleColour = 0;
    lerpColor(particleColour, colour, WHITE, PARTICLE_WHITENING);
    // The top byte is kept because it holds the fade that tick writes.
    for (Particle& particle : particles)
        particle.color = (particle.color & 0xFF000000u) | (particleColour & 0x00FFFFFFu);
    updateVisuals();
}

void ExhaustSpaceship::reset()
{
    for (Particle& particle : particles) {
        particle.bHidden = true;
        particle.age = effects::randomUnit();
    }
}

void ExhaustSpaceship::respawn(Particle& particle)
{
    const float c = 2 * effects::randomUnit() - 1;
    // Keeps the overshoot, so 1.05 becomes 0.05; resetting to 0 would slowly disturb the spacing
    // between particles.
    particle.age -= std::trunc(particle.age);
    particle.ageRate = SHIP_PARTICLE_AGE_RATE;
    particle.setScaleXY(nozzleScale(c) * 0.5f);
    // Backwards, within a sixteenth of a turn either way.
    const float g = (rotation.z + PI) + (PI / 8 * (c + 1) / 2 - PI / 16);
    // The same c shifts the start sideways and turns the path to that side, so the paths fan out
    // instead of crossing.
    const float d = length / 4 * c;
    // Start and end are fixed here, so a particle keeps its line even if the exhaust moves or
    // turns afterwards.
    particle.start = position + Vec3(d * std::cos(g + PI / 2), d * std::sin(g + PI / 2), 0);
    particle.end = particle.start + Vec3(std::cos(g), std::sin(g), 0) * travel;
    // From 255 in the middle down to 32 at the edges.
    particle.startAlpha = uint32_t(std::trunc(255 - 223 * std::fabs(c)));
    particle.bHidden = false;
}

void ExhaustSpaceship::tick(double time, double dt)
{
    // The flicker grows with strength and stops growing at strength 2: a strength of 1 gives
    // 0.125.
    const float k = std::min(strength / 8, 0.25f);
    const float h = k * std::sin(FLICKER_FREQUENCY * float(time));
    // The flame gets a little shorter as it widens: h = 0.125 makes it 12.5 percent wider and
    // about 3 percent shorter.
    scale = {(1 + h) * widthScale, heightScale / (1 + h / 4), 1};
    updateVisuals();
    if (isHighDetail()) {
        for (Particle& particle : particles) {
            particle.age += float(dt) * SHIP_PARTICLE_AGE_RATE;
            if (particle.age >= 1)
                respawn(particle);
            // Placed from the age, not by adding up steps, so it has to follow the respawn, which
            // may have replaced both start and end.
            particle.position = particle.start + (particle.end - particle.start) * particle.age;
            setAlpha(particle, float(particle.startAlpha) * (1 - particle.age));
            particle.updateVisuals();
        }
    }
    OxaBase::tick(time, dt);
}

void ExhaustSpaceship::render()
{
    // The flame is drawn first so that the particles lie over it.
    Renderable::render();
    for (Particle& particle : particles)
        particle.render();
}
