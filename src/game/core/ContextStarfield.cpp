#include "game/core/ContextStarfield.h"

#include "engine/app/Oxa.h"
#include "engine/media/Camera.h"
#include "engine/media/OxaInput.h"
#include "engine/net/NetRole.h"
#include "engine/object/ObjectParts.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/effects/EffectUtil.h"
#include "game/effects/Starfield.h"

#include <numbers>

OXA_REGISTER_CLASS_ID(ContextStarfield, 0x21286C23, ContextBlender);
OXA_REGISTER_NAMED_RPC(ContextStarfield, local_setSpeed);
OXA_REGISTER_NAMED_RPC(ContextStarfield, local_setAngle);
OXA_REGISTER_NAMED_RPC(ContextStarfield, local_setStyle);

namespace {

// A jump's hyperspace fades in and out over four seconds.
constexpr float BLEND_RATE = 0.25f;
constexpr int32_t KEY_F3 = 0x3D;
constexpr uint32_t DEBUG_FILL = 0x800000FF;

bool isPresentingPeer()
{
    return THEROLE && !THEROLE->isServer();
}

}  // namespace

ContextStarfield::ContextStarfield()
    : hyperspaceBlend(CURVE_LINEAR, BLEND_RATE), starfield(new Starfield(false)),
      angle(std::numbers::pi_v<float> / 2)
{
    addChild(starfield);
    if (isPresentingPeer() && isHighDetail()) {
        hyperspaceStarfield = new Starfield(true);
        hyperspaceStarfield->color &= 0x00FFFFFF;
        addChild(hyperspaceStarfield);
    }
    // The steering calls reach both starfields for as long as the
    // background lives: no peer's deletion may end one before it.
    objectParts::hold(*this, {starfield, hyperspaceStarfield});
}

// The style travels too, so that a peer joining a game under way, or one
// resumed from a savegame, sees the star system's colour.
void ContextStarfield::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doFloat16(speed);
    packet.doFloat16(angle);
    int32_t style = starfield->style;
    packet.doInt(style);
    if (!packet.bWriting)
        starfield->setStyle(style);
}

// A peer that joins takes up the speed and direction at once.
void ContextStarfield::netPostReplicate()
{
    starfield->speed.setTarget(speed, 0);
    starfield->direction.setTarget(angle, 0);
}

void ContextStarfield::local_setSpeed(Half newSpeed, bool bHyperspace)
{
    speed = newSpeed;
    for (Starfield* field : {starfield, hyperspaceStarfield}) {
        if (field)
            field->speed.setTarget(newSpeed, 0);
    }
    hyperspaceBlend.setTarget(bHyperspace ? 1.0f : 0.0f, 0);
}

void ContextStarfield::local_setAngle(RawFloat newAngle)
{
    angle = newAngle;
    for (Starfield* field : {starfield, hyperspaceStarfield}) {
        if (field)
            field->direction.setTarget(newAngle, 0);
    }
}

void ContextStarfield::local_setStyle(int32_t style)
{
    starfield->setStyle(style);
}

void ContextStarfield::tickContents(double time, double dt)
{
    ContextBlender::tickContents(time, dt);
    if (!isPresentingPeer() || !hyperspaceStarfield)
        return;
    hyperspaceBlend.tick(time, dt);
    const auto alpha = uint32_t(hyperspaceBlend.value * 255.0f);
    hyperspaceStarfield->color = (hyperspaceStarfield->color & 0x00FFFFFF) | (alpha << 24);
}

// In a debugging run F3 shows what the background's camera sees.
void ContextStarfield::drawContents()
{
    const OxaInput* input = OXA_MEDIA->input.get();
    if (!OXA_CORE->bReleaseMode && isPresentingPeer() && input && input->isKeyDown(KEY_F3) && camera) {
        const Camera::ViewRect view = camera->getViewRect(0);
        const float rect[4] = {view.left, view.top, view.right, view.bottom};
        drawFilledRect(rect, DEBUG_FILL);
        return;
    }
    ContextBlender::drawContents();
}
