/*
 * Keeps a step's place as a local position and angle in the space of an optional attach object,
 * and turns it into world values on request. tick lets the derived motion change the local place
 * through step, then refreshes the copy of the attach object's frame and advances the fade and the
 * lifetime. The end of a step is reported through bFinished; nothing here removes it. The attach
 * object and the navigator are references whose target may be null, so the getters built on them
 * test for that.
 */
#include "game/core/NavTarget.h"

#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/StateCopy.h"
#include "game/core/GameObject.h"
#include "game/core/Navigator.h"
#include "game/effects/InterpolatedValue.h"

OXA_REGISTER_CLASS_ID(NavTarget, 0x4940FD0C, OxaBase);
OXA_REGISTER_NAMED_RPC(NavTarget, local_start);
OXA_REGISTER_NAMED_RPC(NavTarget, local_setNavigator);
OXA_REGISTER_NAMED_RPC(NavTarget, local_restart);
OXA_REGISTER_NAMED_RPC(NavTarget, local_setAttachObject);
OXA_REGISTER_NAMED_RPC(NavTarget, local_setLifetime);
OXA_REGISTER_NAMED_RPC(NavTarget, local_setFade);

namespace {

float navigatorAngleOf(const GameObject& object)
{
    const Navigator* navigator = object.getNavigator();
    return navigator ? navigator->outputAngle : 0;
}

}  // namespace

void NavTarget::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    step(time, dt);
    if (GameObject* object = attached())
        copyFrame(*object);
    // The fade rises linearly by fadeRate per second and stops at 1: a rate of 0.5 takes two
    // seconds from 0. The curve number is only tested here, not applied to alpha.
    if (fadeCurve != 0)
        alpha = std::min(alpha + fadeRate * float(dt), 1.0f);
    // Zero is a real limit and ends the step on its first tick. With a negative lifetime elapsed
    // stands still.
    if (lifetime >= 0) {
        elapsed += dt;
        if (elapsed >= lifetime)
            bFinished = true;
    }
}

void NavTarget::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doFloat16(localPosition.x);
    packet.doFloat16(localPosition.y);
    packet.doFloat16(localAngle);
    // A writer passes the current target through this local; a reader has it filled in and stores
    // it in the reference further down.
    GameObject* object = attached();
    packet.doObject(object);
    Navigator* stepper = getNavigator();
    packet.doObject(stepper);
    doCurve(packet, fadeCurve);
    packet.doFloat16(fadeRate);
    packet.doFloat16(alpha);
    doDoubleAsFloat16(packet, lifetime);
    doDoubleAsFloat16(packet, elapsed);
    // A step queued behind others, or on an object its group still holds,
    // starts when the navigator reaches it: a newcomer's copy must know it
    // has yet to start.
    packet.doBool(bFinished);
    packet.doBool(bJustStarted);
    if (packet.bWriting)
        return;
    // Only x and y travel, so a reader clears z. The kept frame is not sent either: the next tick
    // copies it afresh while there is an attach object.
    localPosition.z = 0;
    attachObject.set(object);
    navigator.set(stepper);
}

const GameObject* NavTarget::placedObject() const
{
    if (const GameObject* moved = movedObject())
        return moved;
    // Searches backwards, through the references that point at this step. Comparing addresses
    // tells a navigator's anchor from another reference the same navigator may own.
    for (const BasicLink* link = referrers.firstChild; link; link = link->next) {
        const auto* reference = static_cast<const OxaBaseRef*>(link);
        const auto* holder = objectCast<const Navigator>(reference->owner);
        if (holder && &holder->anchor == reference)
            return holder->getOwner();
    }
    return nullptr;
}

void NavTarget::listPeerValues(PeerValues& values) const
{
    OxaBase::listPeerValues(values);
    if (const GameObject* moved = placedObject())
        moved->listPlaceFromSteps(values, localPosition);
}

void NavTarget::step(double, double) {}

void NavTarget::local_start(Half, Half, Unsent, Half, GameObject*) {}

void NavTarget::holdStart(float x, float y, float z, float angle, GameObject* attach)
{
    localPosition = {x, y, z};
    localAngle = angle;
    local_setAttachObject(attach);
}

void NavTarget::local_restart()
{
    elapsed = 0;
    bFinished = false;
    bJustStarted = true;
    alpha = fadeCurve != 0 ? 0.0f : 1.0f;
}

void NavTarget::local_setAttachObject(GameObject* object)
{
    attachObject.set(object);
    // Detaching drops the kept frame too, so the local place then counts as a world place. If the
    // target merely goes away, the flag stays set and the last copied frame remains in use.
    bHasFrame = object != nullptr;
    if (object)
        copyFrame(*object);
}

void NavTarget::local_setFade(int32_t curve, Half rate)
{
    fadeCurve = curve;
    fadeRate = rate;
    alpha = 0;
}

bool NavTarget::isValidFade(int32_t curve, float) const
{
    return isValidCurve(curve);
}

void NavTarget::copyFrame(GameObject& object)
{
    bHasFrame = true;
    frameMatrix = object.xform;
    // The angle is the navigator's output, not one taken from the matrix, so getWorldAngle gives
    // the same kind of angle with or without a living object.
    frameAngle = navigatorAngleOf(object);
}

GameObject* NavTarget::attached() const
{
    return static_cast<GameObject*>(attachObject.target);
}

GameObject* NavTarget::movedObject() const
{
    const Navigator* stepper = getNavigator();
    return stepper ? stepper->getOwner() : nullptr;
}

void NavTarget::local_setNavigator(Navigator* newNavigator)
{
    navigator.set(newNavigator);
}

Navigator* NavTarget::getNavigator() const
{
    return static_cast<Navigator*>(navigator.target);
}

Vec3 NavTarget::getWorldPosition() const
{
    // A living object's current transform goes first, since the copy may date from the last tick.
    if (GameObject* object = attached())
        return object->xform.transformCoord(localPosition);
    return bHasFrame ? frameMatrix.transformCoord(localPosition) : localPosition;
}

Matrix NavTarget::attachSpace() const
{
    if (GameObject* object = attached())
        return object->xform;
    return bHasFrame ? frameMatrix : Matrix::identity();
}

float NavTarget::getWorldAngle() const
{
    if (GameObject* object = attached())
        return navigatorAngleOf(*object) + localAngle;
    return bHasFrame ? frameAngle + localAngle : localAngle;
}
