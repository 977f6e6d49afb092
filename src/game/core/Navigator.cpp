#include "game/core/Navigator.h"

#include "engine/base/ErrorManager.h"
#include "engine/net/NetRole.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectParts.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/core/GameObject.h"
#include "game/core/NavTarget.h"
#include "game/core/NavTargets.h"

#include <array>
#include <cmath>

OXA_REGISTER_CLASS_ID(Navigator, 0x7AA0CB6B, OxaBase);
OXA_REGISTER_NAMED_RPC(Navigator, local_setOwner);
OXA_REGISTER_NAMED_RPC(Navigator, local_addTarget);
OXA_REGISTER_NAMED_RPC(Navigator, local_setAnchor);
OXA_REGISTER_NAMED_RPC(Navigator, local_setActive);
OXA_REGISTER_NAMED_RPC(Navigator, local_clearTargets);
OXA_REGISTER_NAMED_RPC(Navigator, local_jumpTo);
OXA_REGISTER_NAMED_RPC(Navigator, local_setLoopFrom);
OXA_REGISTER_NAMED_RPC(Navigator, local_setAngleMode);

namespace {

// The banking modes' share of the horizontal heading.
constexpr std::array<float, 4> BANK{0.5f, 0.25f, 0.125f, 0.0625f};

}  // namespace

Navigator::~Navigator()
{
    if (NavTarget* old = anchorTarget()) {
        setAnchorTarget(nullptr);
        old->destroy();
    }
}

// The anchor is ticked here and in no list, so no list may adopt it.
void Navigator::setAnchorTarget(NavTarget* target)
{
    if (NavTarget* old = anchorTarget())
        objectParts::keepApart(*old, false);
    anchor.set(target);
    if (target)
        objectParts::keepApart(*target, true);
}

NavTarget* Navigator::anchorTarget() const
{
    return static_cast<NavTarget*>(anchor.target);
}

NavTarget* Navigator::activeTarget() const
{
    return static_cast<NavTarget*>(active.target);
}

void Navigator::local_setOwner(GameObject* object)
{
    owner.set(object);
}

GameObject* Navigator::getOwner() const
{
    return static_cast<GameObject*>(owner.target);
}

void Navigator::tick(double time, double dt)
{
    advanceQueue();
    follow(time, dt);
    updateOutputAngle();
}

// Every peer steps its queue at the same point of the frame, so that a new
// step takes hold in the frame it begins: a queue that waited for the host's
// calls would leave a new object standing where it was made, at the origin,
// for the rest of its first frame and the next.
void Navigator::advanceQueue()
{
    EveryPeerGuard guard;
    NavTarget* current = activeTarget();
    if (current && current->bFinished) {
        rpc_local_removeChild(current);
        rpc_local_setAnchor(current);
        if (!firstChild && loopFrom != 0)
            rpc_local_setAnchor(nullptr);
    }
    auto* first = static_cast<NavTarget*>(firstChild);
    if (activeTarget() != first)
        rpc_local_setActive(first);
    current = activeTarget();
    if (!current || !current->bJustStarted)
        return;
    if (const NavTarget* from = anchorTarget())
        current->rpc_local_start(from->localPosition.x, from->localPosition.y, Unsent(from->localPosition.z),
                                 from->localAngle, from->attached());
    else
        current->rpc_local_start(position.x, position.y, Unsent(position.z), heading,
                                 static_cast<GameObject*>(nullptr));
    current->bJustStarted = false;
}

void Navigator::follow(double time, double dt)
{
    NavTarget* from = anchorTarget();
    if (from) {
        from->tick(time, dt);
        position = from->getWorldPosition();
        heading = from->getWorldAngle();
    }
    NavTarget* current = activeTarget();
    if (!current)
        return;
    current->tick(time, dt);
    if (current->fadeCurve == CURVE_NONE || !from) {
        position = current->getWorldPosition();
        heading = current->getWorldAngle();
    } else {
        position = Vec3::interpolate(position, current->getWorldPosition(), current->alpha,
                                     InterpolationCurve(current->fadeCurve));
        blendAngle.setRange(heading, current->getWorldAngle(), bResetBlendRange);
        heading = blendAngle.evaluate(current->alpha);
    }
    bResetBlendRange = false;
}

void Navigator::updateOutputAngle()
{
    if (angleMode == ANGLE_NONE)
        outputAngle = 0;
    else if (angleMode >= ANGLE_BANK_HALF && angleMode <= ANGLE_BANK_SIXTEENTH)
        outputAngle = -BANK[size_t(angleMode - ANGLE_BANK_HALF)] * std::cos(heading);
    else if (angleMode == ANGLE_FACE_MOTION || angleMode == ANGLE_HEADING_ONLY)
        outputAngle = heading;
}

void Navigator::render()
{
    if (NavTarget* current = activeTarget())
        current->render();
}

// An attach object whose place drifts or is each peer's own stands where a
// spin puts it; one compared apart (a recoiling body) turns alike on every
// peer. An attach object whose listing is under way already (a loop of
// attachments a host made) reads as listing nothing: the question ends
// there, and its place counts as placed by no peer's own angle.
bool Navigator::followsOwnAngle() const
{
    for (const NavTarget* target : {anchorTarget(), activeTarget()}) {
        if (!target)
            continue;
        if (dynamic_cast<const NavTargetSpin*>(target))
            return true;
        const GameObject* frame = target->attached();
        if (!frame)
            continue;
        const PeerValues frames = PeerValues::of(*frame);
        const PeerValues::Range* placed = frames.find(&frame->position);
        if (placed && !placed->isComparedApart())
            return true;
    }
    return false;
}

void Navigator::listPeerValues(PeerValues& values) const
{
    OxaBase::listPeerValues(values);
    if (!followsOwnAngle())
        return;
    values.own(blendAngle.from);
    values.own(blendAngle.to);
}

void Navigator::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    GameObject* moved = getOwner();
    packet.doObject(moved);
    blendAngle.netSerializeContents(packet);
    NavTarget* from = anchorTarget();
    NavTarget* current = activeTarget();
    packet.doObject(from);
    packet.doObject(current);
    packet.doInt(loopFrom);
    packet.doInt(angleMode);
    codeStanding(packet);
    if (packet.bWriting)
        return;
    // As the calls that set them: an anchor in no list and no one else's,
    // the active step one of the queue's.
    if ((from && from != anchorTarget() && !isAnchorable(from)) ||
        (current && current->parent != this)) {
        packet.fail();
        return;
    }
    owner.set(moved);
    setAnchorTarget(from);
    active.set(current);
}

// A blending step and an empty queue go on from where the object stands,
// which each peer works out on its own from the construction on: a peer
// that joins later takes it, whole, from its first full state. Play copies
// leave it out, as older recordings do.
void Navigator::codeStanding(Packet& packet)
{
    if (!packet.bWholeValues)
        return;
    packet.doFloat(position.x);
    packet.doFloat(position.y);
    packet.doFloat(position.z);
    packet.doFloat(heading);
    packet.doBool(bResetBlendRange);
    if (!packet.bWriting && !(std::isfinite(position.x) && std::isfinite(position.y) &&
                              std::isfinite(position.z) && std::isfinite(heading))) {
        position = {0, 0, 0};
        heading = 0;
        packet.fail();
    }
}

bool Navigator::holdsKindOf(const OxaBase& child) const
{
    return objectCast<const NavTarget>(&child) != nullptr;
}

bool Navigator::isQueueable(NavTarget* target) const
{
    return target && canAdoptChild(target);
}

bool Navigator::isAnchorable(NavTarget* target) const
{
    return !target || (!target->parent && !target->bKeptApart && !objectParts::isHeld(*target));
}

bool Navigator::isQueued(NavTarget* target) const
{
    return !target || target->parent == this;
}

void Navigator::local_addTarget(NavTarget* target)
{
    local_addChild(target);
    target->local_setNavigator(this);
    target->local_restart();
}

void Navigator::local_setAnchor(NavTarget* target)
{
    if (NavTarget* old = anchorTarget()) {
        setAnchorTarget(nullptr);
        if (loopFrom == 1) {
            local_addTarget(old);
        } else {
            old->destroy();
            if (loopFrom != 0)
                --loopFrom;
        }
    }
    bResetBlendRange = true;
    setAnchorTarget(target);
}

void Navigator::local_setActive(NavTarget* target)
{
    active.set(target);
}

void Navigator::local_clearTargets()
{
    local_deleteAllChildren();
    if (NavTarget* old = anchorTarget()) {
        setAnchorTarget(nullptr);
        old->destroy();
    }
}

void Navigator::local_jumpTo(Half x, Half y, Unsent z, Half angle, GameObject* attach)
{
    local_clearTargets();
    OXA_ASSERT(THEROLE != NULL);
    if (auto* role = dynamic_cast<NetRole*>(THEROLE))
        OXA_ASSERT(role->bAllowNewObjectRegistations);
    auto* point = new NavTargetPoint;
    THEROLE->registerObject(point);
    point->local_setPosition(x, y, z, angle);
    point->local_netPostReplicate();
    point->local_netPostInitialState();
    point->local_setAttachObject(attach);
    local_setAnchor(point);
}
