#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"
#include "engine/object/OxaBaseRef.h"
#include "game/core/GameObject.h"

#include <cstdint>

// The remote calls below take these as arguments, so their headers are
// included; they include this one too, and the declarations stand in while
// whichever was read first is not complete yet.
class GameObject;

// The visible field in world units, y growing upwards.
struct FieldRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// The rectangles of the running game that its objects look at: the visible
// field, the play field the ships keep to, and the whole field at the zoom
// asked for (the screen's half sizes times the zoom, not eased).
struct GameField {
    FieldRect view;
    FieldRect play;
    FieldRect whole;
};

// One circle of a game object's collision shape. It keeps its centre in the
// owner's space and follows the owner into world space, remembering where it
// was at the end of the previous frame so that fast movers are tested along
// their whole way, not only where they land.
class CollisionCircle : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    void netSerializeContents(Packet& packet) override;
    // Size and place follow the owner's scale, and the place its position:
    // where each peer scales the owner its own way, or the owner drifts
    // between peers, they need not agree either.
    void listPeerValues(PeerValues& values) const override;

    // The circle's z is always 0 in the owner's space.
    virtual void local_construct(GameObject* newOwner, Half x, Half y, Unsent z, Half newRadius);
    void local_setActive(bool flag) { bActive = flag; }
    void local_setHitCircle(bool flag) { bHitCircle = flag; }
    void local_setDamageFactor(Half factor) { damageFactor = factor; }
    // Blanket damage reaches every peer's copy of the owner this way.
    void local_takeDamage(OxaBase* bullet, int32_t amount, int32_t kind, Half x, Half y, Unsent z);
    OXA_RPC(CollisionCircle, local_construct, RPC::EVERY_PEER)
    OXA_RPC(CollisionCircle, local_setActive, RPC::EVERY_PEER)
    OXA_RPC(CollisionCircle, local_setHitCircle, RPC::EVERY_PEER)
    OXA_RPC(CollisionCircle, local_setDamageFactor, RPC::EVERY_PEER)
    OXA_RPC(CollisionCircle, local_takeDamage, RPC::EVERY_PEER)

    // Follows the owner; the previous centre is taken once per engine frame,
    // before the first move of that frame. Without a field the inside flag
    // keeps its value.
    void update(const FieldRect* field);

    bool containsPoint(const Vec3& point, float extraRadius) const;
    // This circle's way since the previous frame against the other circle
    // where it stands now.
    bool sweepHitsCircle(const CollisionCircle& other) const;
    bool sweepHitsPoint(const Vec3& point, float extraRadius) const;
    // The distance is where a ray of that width first meets the circle, the
    // normal the circle's outward direction there; both are optional, and
    // the range limits the distance only when it is asked for.
    bool rayHit(const Vec3& origin, float angle, float range, float extraRadius, bool bSwept,
                float* outDistance = nullptr, float* outNormalAngle = nullptr) const;
    // A wedge of the given full angle opening from the origin.
    bool beamHit(const Vec3& origin, float angle, float width, bool bSwept) const;
    // The debug view: the circle, tinted by its kind, and its damage factor
    // when it has one.
    void drawDebug() const;

    // The circle's bounding square touches the field.
    bool overlaps(const FieldRect& field) const;
    GameObject* getOwner() const;

    Vec3 centre;
    float worldRadius = 0;
    bool bActive = true;
    bool bHitCircle = false;
    float damageFactor = 1.0f;
    bool bInsideField = false;
    Vec3 prevCentre;
    int32_t frameStamp = -1;
    // Any object a host names, so it may go first.
    OxaBaseRef owner{this};
    Vec3 offset;
    float radius = 0;

private:
    // Whether the way from the previous centre to this one passes within
    // reach of the target.
    bool sweepHits(const Vec3& target, float reach) const;
};
