#include "game/core/GameObject.h"

#include "engine/base/EngineCore.h"
#include "engine/base/ErrorManager.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/Navigator.h"
#include "game/core/PlaceListing.h"
#include "game/core/PlayerInfo.h"

#include <array>
#include <cmath>

OXA_REGISTER_CLASS_ID(GameObject, 0xF8477391, Renderable);
OXA_REGISTER_NAMED_RPC(GameObject, local_setOwner);
OXA_REGISTER_NAMED_RPC(GameObject, local_setCollisionsOff);
OXA_REGISTER_NAMED_RPC(GameObject, local_onStateChange);
OXA_REGISTER_NAMED_RPC(GameObject, local_onCrash);

namespace {

constexpr std::array<int32_t, 3> POINTS_FACTOR{1, 3, 9};

// Lets go of the circles that a copy lists, keeping a peer's own.
void releaseListed(OxaBase& circles)
{
    for (BasicLink* link = circles.firstChild; link;) {
        BasicLink* next = link->next;
        if (static_cast<OxaBase*>(link)->isValidUID())
            circles.removeChild(link);
        link = next;
    }
}

// Lets go of whatever a copy listed that is no collision circle; true when
// there was any.
bool releaseStrangers(OxaBase& circles)
{
    bool bFound = false;
    for (BasicLink* link = circles.firstChild; link;) {
        BasicLink* next = link->next;
        if (!objectCast<CollisionCircle>(static_cast<OxaBase*>(link))) {
            circles.removeChild(link);
            bFound = true;
        }
        link = next;
    }
    return bFound;
}

template <class Visit>
void forEachCircle(OxaBase& circles, Visit visit)
{
    for (BasicLink* link = circles.firstChild; link; link = link->next)
        visit(*static_cast<CollisionCircle*>(link));
}

}  // namespace

void GameObject::render()
{
    if (bChildrenBehind) {
        OxaBase::render();
        Renderable::render();
    } else {
        Renderable::render();
        OxaBase::render();
    }
}

void GameObject::listPeerValues(PeerValues& values) const
{
    Renderable::listPeerValues(values);
    listPlaceFromSteps(values, position);
    const Navigator* stepper = getNavigator();
    if (stepper && stepper->followsOwnAngle())
        values.own(rotation.z);
}

void GameObject::listPlaceFromSteps(PeerValues& values, const Vec3& member) const
{
    const Navigator* stepper = getNavigator();
    if (!stepper)
        return;
    if (stepper->followsOwnAngle()) {
        values.drifts(member, SPIN_DRIFT);
        return;
    }
    for (const NavTarget* step : {stepper->anchorTarget(), stepper->activeTarget()}) {
        if (!step)
            continue;
        if (const GameObject* frame = step->attached())
            followFrameOf(values, member, *frame, step->localPosition.x != 0 || step->localPosition.y != 0);
        else if (step->bHasFrame)
            // The frame of an attach object that has gone, which every peer
            // present copied alike and no copy carries: a newcomer that
            // took the step from a full state copied it from its own.
            values.sinceStart(*step, member);
    }
}

void GameObject::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    PlayerInfo* owner = playerOwnerOrNull();
    packet.doObject(owner);
    // Every object codes these: one cursor keeps the packet's position in
    // registers across them.
    packet.codeRecord([&](auto& cursor) {
        cursor.doFloat16(position.x);
        cursor.doFloat16(position.y);
        cursor.doFloat16(rotation.z);
        cursor.doFloat16(scale.x);
        cursor.doFloat16(scale.y);
        if (!packet.bWriting) {
            playerOwner.set(owner);
            position.z = 0;
            rotation.x = rotation.y = 0;
            scale.z = 1;
            updateVisuals();
        }
        cursor.doFloat16(angle);
        if (!packet.bWriting)
            direction = angleToDirection(angle);
        cursor.doBool(bCollisionsOff);
    });
    // A copy lists the circles anew: the list lets go of those it lists, as
    // a list holds each child once, so that a copy read again (a refused one
    // put back) finds them free.
    if (!packet.bWriting)
        releaseListed(circles);
    circles.netSerializeContents(packet);
    // Everything in the list is visited as a circle.
    if (!packet.bWriting && releaseStrangers(circles))
        packet.fail();
}

void GameObject::updateVisuals()
{
    Renderable::updateVisuals();
    // Inactive circles follow too, so that they sweep nothing when they
    // come back.
    forEachCircle(circles, [this](CollisionCircle& circle) { circle.update(playField()); });
}

void GameObject::onStateChange()
{
    rpc_local_setState(state);
    // A peer's state change of an object this peer never constructed runs
    // here as this peer's own call, which no received-call check sees.
    if (hasItsParts())
        rpc_local_onStateChange();
}

int32_t GameObject::calcPoints(int32_t difficulty)
{
    if (difficulty > 2)
        assertionFailed(u"Assertion failed.", "GC->difficulty <= 2", __PRETTY_FUNCTION__, __FILE__, __LINE__);
    return points * POINTS_FACTOR[size_t(difficulty)];
}

int32_t GameObject::takeDamage(OxaBase*, int32_t, int32_t, float, float, float, CollisionCircle*)
{
    return 0;
}

void GameObject::local_setCollisionsOff(bool flag)
{
    bCollisionsOff = flag;
}

void GameObject::local_setOwner(PlayerInfo* player)
{
    playerOwner.set(player);
}

PlayerInfo* GameObject::playerOwnerOrNull() const
{
    return static_cast<PlayerInfo*>(playerOwner.target);
}

PlayerInfo* GameObject::getPlayerOwner() const
{
    if (!playerOwner.target)
        assertionFailed(u"Assertion failed.", "playerOwner != NULL", __PRETTY_FUNCTION__, __FILE__, __LINE__);
    return playerOwnerOrNull();
}

void GameObject::checkCrashCollisions(const OxaBase& enemyHitList)
{
    if (!THEROLE->isServer())
        assertionFailed(u"Assertion failed.", "THEROLE->isServer()", __PRETTY_FUNCTION__, __FILE__, __LINE__);
    if (bCollisionsOff)
        return;
    forEachCircle(circles, [&enemyHitList](CollisionCircle& own) {
        if (!own.bActive)
            return;
        for (const BasicLink* link = enemyHitList.firstChild; link; link = link->next) {
            auto* other = static_cast<CollisionCircle*>(static_cast<const ObjectRefNode*>(link)->target());
            if (!other || !other->bActive || !other->bInsideField ||
                (other->getOwner() && other->getOwner()->bCollisionsOff))
                continue;
            if (own.sweepHitsCircle(*other)) {
                own.getOwner()->rpc_local_onCrash(&own, other);
                return;
            }
        }
    });
}

void GameObject::registerCollisionCircles(OxaBase& list)
{
    forEachCircle(circles, [&list](CollisionCircle& circle) { list.addChild(new ObjectRefNode(&circle)); });
}

const GameField* GameObject::gameField() const
{
    if (field)
        return field;
    const GameController* controller = GameController::find();
    return controller ? &controller->field : nullptr;
}

const FieldRect* GameObject::playField() const
{
    const GameField* rects = gameField();
    return rects ? &rects->view : nullptr;
}

void GameObject::setPosition(float x, float y, float z)
{
    position = {x, y, z};
    updateVisuals();
}

void GameObject::setAngle(float newAngle)
{
    angle = newAngle;
    direction = angleToDirection(newAngle);
}

Vec3 GameObject::angleToDirection(float angle)
{
    return {std::cos(angle), std::sin(angle), 0};
}
