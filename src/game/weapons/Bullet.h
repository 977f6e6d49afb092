#pragma once

#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/GameObject.h"
#include "game/core/PlayerInfo.h"

#include <cstdint>
#include <utility>

class PlayerObject;
class Skin;

// Every projectile of the game, a player's or an enemy's: what a hit needs,
// and the one hit protocol all bullets share. Each bullet class moves itself
// and defines its own launch.
class Bullet : public GameObject {
public:
    OXA_DECLARE_CLASS()

    // Where a hit test ends when nothing was met.
    static constexpr float NO_HIT = 99999.0f;

    virtual void setOwner(PlayerInfo* player);
    virtual void local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z);
    // A contact at the bullet's own position as each peer sees it.
    void collideWithCircle(CollisionCircle* circle);
    OXA_RPC(Bullet, local_onCollideAt, RPC::EVERY_PEER)
    OXA_RPC(Bullet, collideWithCircle, RPC::EVERY_PEER)
    OXA_RPC(Bullet, setOwner, RPC::EVERY_PEER)

    // The launch sequence of every creator: the bullet is registered, the
    // launch (which sends the class's own fire call) places it, every peer
    // completes it and the list adopts it. Run in a body that every peer
    // runs, the peers create the same bullets with the same ids.
    template <class T, class Launch>
    static T* spawn(OxaBase* list, Launch&& launch)
    {
        return spawn<T>(list, std::forward<Launch>(launch), [](T&) {});
    }
    // As above, and what the bullet still needs (a missile's path) is given
    // after the completion, before the list adopts it.
    template <class T, class Launch, class Equip>
    static T* spawn(OxaBase* list, Launch&& launch, Equip&& equip)
    {
        auto* bullet = new T;
        GameController::registerNew(bullet);
        launch(*bullet);
        bullet->rpc_local_netPostReplicate();
        bullet->rpc_local_netPostInitialState();
        equip(*bullet);
        list->rpc_local_addChild(bullet);
        return bullet;
    }

    int32_t damageKind = 0;
    int32_t damage = 1;
    bool bDestroyOnHit = true;
    bool bCountsAsShot = true;

    // Whether a hit test may meet the circle now.
    static bool counts(const CollisionCircle* circle);

protected:
    // The hit list of the current game: the enemies' circles for a player's
    // shot, the ships' otherwise.
    static OxaBase& hitList(bool bEnemies);
    // Host: the first counting circle of the list, in list order, that
    // contains the point grown by the extra radius.
    static CollisionCircle* firstContaining(bool bEnemies, const Vec3& point, float extraRadius);
    // Host: the counting circle that a ray of the half width meets first
    // within the length; on equal distances the earlier in the list. The
    // distance is left in best.
    static CollisionCircle* nearestOnRay(bool bEnemies, const Vec3& start, float angle, float length,
                                         float halfWidth, float& best);
    // Host: the first counting circle, in list order, that passes the test.
    template <class Test>
    static CollisionCircle* firstOf(const OxaBase& list, Test test)
    {
        for (const BasicLink* link = list.firstChild; link; link = link->next) {
            auto* circle = static_cast<CollisionCircle*>(static_cast<const ObjectRefNode*>(link)->target());
            if (counts(circle) && test(*circle))
                return circle;
        }
        return nullptr;
    }
    // Host: a bullet out of sight is finished; asked at most once a frame.
    void testVisibility();
    // Launch bodies: the position, the heading and the turn towards it.
    void place(float x, float y, float z, float heading);
    // The picture, when the game's data holds it.
    void setSkinNamed(const char16_t* name);
    static void assertServer();
};

// The mouth of a beam weapon: a bullet that never flies, whose hits are the
// beam's and whose shots its weapon counts.
class BulletOutlet : public Bullet {
public:
    OXA_DECLARE_CLASS()

    BulletOutlet()
    {
        bDestroyOnHit = false;
        bCountsAsShot = false;
    }

protected:
    // The ship of the outlet's player on this peer; null while it has none.
    PlayerObject* ownerShip() const;
    // Where the outlet's offset lies in the world, and the heading of the
    // beam turned by the angle, as the ship stands now.
    Vec3 muzzle() const;
    // The same on the ship as this peer draws it, where the beam shows.
    Vec3 drawnMuzzle() const;
    float beamHeading(float angleOffset) const;
    // The rectangle the ships may use, where beams strike; null outside a
    // game.
    const FieldRect* playRect() const;
};

