#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"
#include "engine/object/OxaBaseRef.h"
#include "game/core/GameObject.h"
#include "game/core/NavTarget.h"
#include "game/effects/InterpolatedValue.h"

#include <cstdint>

// The remote calls below take these as arguments, so their headers are
// included; they include this one too, and the declarations stand in while
// whichever was read first is not complete yet.
class GameObject;
class NavTarget;

// Moves one object through a queue of steps, its children. The host decides
// when a step ends and which comes next; every peer computes the position
// from the steps itself, so nothing but the queue's changes travels. A
// finished step becomes the anchor that the next one starts from, and a
// step that fades in is blended from the anchor.
class Navigator : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // How the owner's angle follows the heading.
    enum AngleMode {
        ANGLE_NONE = 0,
        // Banking against the horizontal motion, strongest first.
        ANGLE_BANK_HALF = 1,
        ANGLE_BANK_QUARTER = 2,
        ANGLE_BANK_EIGHTH = 3,
        ANGLE_BANK_SIXTEENTH = 4,
        ANGLE_FACE_MOTION = 5,
        // As 5, but formation anchors and groups do not turn by it.
        ANGLE_HEADING_ONLY = 6,
    };

    Navigator() = default;
    // The anchor goes with the navigator.
    ~Navigator() override;
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    // The queue's steps are ticked here, not by the engine's child walk.
    void tick(double time, double dt) override;
    // The active step's debug view.
    void render() override;
    void netSerializeContents(Packet& packet) override;
    // A blend from a spin turns from each peer's own heading.
    void listPeerValues(PeerValues& values) const override;
    // The children are the queue's steps.
    bool holdsKindOf(const OxaBase& child) const override;

    virtual void local_setOwner(GameObject* object);
    void local_addTarget(NavTarget* target);
    void local_setAnchor(NavTarget* target);
    void local_setActive(NavTarget* target);
    void local_clearTargets();
    // Stands the object at once at the point, which becomes the anchor.
    void local_jumpTo(Half x, Half y, Unsent z, Half angle, GameObject* attach);
    void local_setLoopFrom(int32_t n) { loopFrom = n; }
    void local_setAngleMode(int32_t mode) { angleMode = mode; }
    bool isQueueable(NavTarget* target) const;
    bool isAnchorable(NavTarget* target) const;
    bool isQueued(NavTarget* target) const;
    OXA_RPC(Navigator, local_setOwner, RPC::EVERY_PEER)
    OXA_RPC(Navigator, local_addTarget, RPC::EVERY_PEER, &Navigator::isQueueable)
    OXA_RPC(Navigator, local_setAnchor, RPC::EVERY_PEER, &Navigator::isAnchorable)
    OXA_RPC(Navigator, local_setActive, RPC::EVERY_PEER, &Navigator::isQueued)
    OXA_RPC(Navigator, local_clearTargets, RPC::EVERY_PEER)
    OXA_RPC(Navigator, local_jumpTo, RPC::EVERY_PEER)
    OXA_RPC(Navigator, local_setLoopFrom, RPC::EVERY_PEER)
    OXA_RPC(Navigator, local_setAngleMode, RPC::EVERY_PEER)

    NavTarget* anchorTarget() const;
    NavTarget* activeTarget() const;
    GameObject* getOwner() const;
    // Whether the steps place the object by an angle each peer keeps its
    // own: a spin's, or that of an object a step is attached to.
    bool followsOwnAngle() const;

    Vec3 position;
    float outputAngle = 0;
    float heading = 0;
    // The anchor belongs to the navigator and is in no list.
    OxaBaseRef anchor{this};
    OxaBaseRef active{this};
    int32_t angleMode = ANGLE_FACE_MOTION;
    // The moved object: any a host names, so it may go first.
    OxaBaseRef owner{this};
    // 0: the queue plays once; n: the n-th step to become anchor and all
    // after it repeat for ever.
    int32_t loopFrom = 0;
    InterpolatedAngle blendAngle;
    bool bResetBlendRange = true;

private:
    void setAnchorTarget(NavTarget* target);
    void advanceQueue();
    void follow(double time, double dt);
    void updateOutputAngle();
    void codeStanding(Packet& packet);
};
