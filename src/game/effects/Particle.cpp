/*
 * Sets a sprite's whole transform in one call, and ages it until progress passes 1, when it is
 * marked dead.
 */
#include "game/effects/Particle.h"

void Particle::place(Skin* skin, const Vec3& at, float angle, float scaleX, float scaleY)
{
    if (skin)
        pSkin = skin;
    position = at;
    rotation = {0, 0, angle};
    scale = {scaleX, scaleY, 1};
    updateVisuals();
}

bool Particle::live(double time, double dt)
{
    Renderable::tick(time, dt);
    if (progress() <= 1)
        return true;
    bDead = true;
    return false;
}
