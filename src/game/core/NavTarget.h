#pragma once

#include "engine/base/Matrix.h"
#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"
#include "engine/object/OxaBaseRef.h"
#include "game/core/GameObject.h"
#include "game/core/Navigator.h"

#include <cstdint>

// The remote calls below take these as arguments, so their headers are
// included; they include this one too, and the declarations stand in while
// whichever was read first is not complete yet.
class GameObject;
class Navigator;

// One step of a navigator's queue: a position and angle in the space of an
// optional attach object, which runs until its motion ends or its lifetime
// is over. Every peer runs the same step from the same parameters.
class NavTarget : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // The motion, the attach object's frame, the fade and the lifetime.
    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // A step may start where its object stands on each peer (a ball pinned
    // where it flies from): its point is listed as the place the object's
    // steps put it, which the full state carries whole but for the frames
    // they stand in.
    void listPeerValues(PeerValues& values) const override;

    // One tick of the motion.
    virtual void step(double time, double dt);
    // Where the object stands as the step becomes active, in the space of
    // the attach object given. The navigator always sends this class's call;
    // a motion with a start of its own registers a call class for it too,
    // which runs the same override on a peer that receives it.
    virtual void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach);

    void local_setNavigator(Navigator* newNavigator);
    void local_restart();
    // The object must own a navigator; null detaches.
    void local_setAttachObject(GameObject* object);
    // A negative lifetime sets no limit.
    void local_setLifetime(HalfDouble seconds) { lifetime = seconds; }
    void local_setFade(int32_t curve, Half rate);
    bool isValidFade(int32_t curve, float) const;
    OXA_RPC(NavTarget, local_start, RPC::EVERY_PEER)
    OXA_RPC(NavTarget, local_setNavigator, RPC::EVERY_PEER)
    OXA_RPC(NavTarget, local_restart, RPC::EVERY_PEER)
    OXA_RPC(NavTarget, local_setAttachObject, RPC::EVERY_PEER)
    OXA_RPC(NavTarget, local_setLifetime, RPC::EVERY_PEER)
    OXA_RPC(NavTarget, local_setFade, RPC::EVERY_PEER, &NavTarget::isValidFade)

    Vec3 getWorldPosition() const;
    // The space the motion's own points are in: the attach object's, its
    // kept frame once it has died, else the world.
    Matrix attachSpace() const;
    float getWorldAngle() const;
    GameObject* attached() const;
    // The navigator's moved object, when there is one.
    GameObject* movedObject() const;
    // The object the step places: its navigator's, or, for an anchor, which
    // names no navigator, that of the navigator holding it.
    const GameObject* placedObject() const;
    Navigator* getNavigator() const;

    Vec3 localPosition;
    float localAngle = 0;
    OxaBaseRef attachObject{this};
    bool bFinished = false;
    bool bJustStarted = false;
    int32_t fadeCurve = 0;
    float fadeRate = 0;
    float alpha = 1.0f;
    // Any a host names, so it may go first.
    OxaBaseRef navigator{this};
    double lifetime = -1;
    double elapsed = 0;
    // A copy of the attach object's frame, kept when the object dies.
    bool bHasFrame = false;
    Matrix frameMatrix = Matrix::identity();
    float frameAngle = 0;

protected:
    // Holds the object where it stands as the step starts, in the frame it
    // stood in, so that an object on a moving formation moves with it.
    void holdStart(float x, float y, float z, float angle, GameObject* attach);

private:
    void copyFrame(GameObject& object);
};
