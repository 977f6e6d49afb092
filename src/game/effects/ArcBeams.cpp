/*
 * Draws two weapon beams as electric arcs over a common base. The base creates the arc skin, and
 * shape sets its thickness before laying it out for a new length. The lightning beam takes a
 * random texture offset on each visible tick, while the plasma beam scrolls steadily and changes
 * texture with the hit flag. Both set the offset before ticking the skin, and neither ticks while
 * hidden.
 */
#include "game/effects/ArcBeams.h"

#include "engine/media/Texture.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ElectricityArcSkin.h"

#include <cmath>

using namespace effects;

namespace {

constexpr float NATURAL_LENGTH = 256;
constexpr float TAPER = 0.5f;
constexpr int LEFT_EDGE = 4;
constexpr int LIGHTNING_KNOTS = 7;
constexpr int PLASMA_KNOTS = 16;
constexpr float PLASMA_TEXTURE_SPEED = 2;

}  // namespace

ArcBeam::ArcBeam(int mode, int knots, const Skin* source)
{
    auto* skin = new ElectricityArcSkin(mode, knots);
    skin->setSourceSkin(source);
    skin->setArc(NATURAL_LENGTH, 1, 0);
    skin->taper = TAPER;
    pSkin = skin;
    bOwnsSkin = true;
    bSkipVisibility = true;
    updateVisuals();
}

ElectricityArcSkin* ArcBeam::arc() const
{
    return static_cast<ElectricityArcSkin*>(pSkin);
}

void ArcBeam::shape(float length, float bowFactor)
{
    // Thickness grows at a quarter of the rate of the length: 512 units is twice the natural
    // length and gives a scale of 1.25.
    arc()->widthScale = (length / NATURAL_LENGTH - 1) * 0.25f + 1;
    arc()->setArc(length, 1, bowFactor);
    arc()->setAlignment(LEFT_EDGE);
    updateVisuals();
}

LightningBeam::LightningBeam() : ArcBeam(ElectricityArcSkin::JITTER, LIGHTNING_KNOTS, findSkin(u"lightning:0"))
{
}

void LightningBeam::tick(double time, double dt)
{
    if (bHidden)
        return;
    ArcBeam::tick(time, dt);
    arc()->uOffset = randomUnit();
    arc()->tick(time, dt);
}

void LightningBeam::setLength(float length, float bow, bool)
{
    shape(length, bow);
}

PlasmaBeam::PlasmaBeam()
    : ArcBeam(ElectricityArcSkin::WAVE, PLASMA_KNOTS, findTexture(u"plasmaSmooth")->skins.at(0)),
      smoothTexture(findTexture(u"plasmaSmooth")), noiseTexture(findTexture(u"plasmaNoise"))
{
}

void PlasmaBeam::tick(double time, double dt)
{
    if (bHidden)
        return;
    ArcBeam::tick(time, dt);
    const float travelled = PLASMA_TEXTURE_SPEED * float(time);
    // Only the fraction is kept, so the offset stays within one texture repeat: 1.4 travelled
    // gives -0.4.
    arc()->uOffset = -(travelled - std::floor(travelled));
    arc()->tick(time, dt);
}

void PlasmaBeam::setLength(float length, float, bool bHit)
{
    arc()->pTexture = bHit ? noiseTexture : smoothTexture;
    shape(length, 0);
}
