#pragma once

#include "engine/base/Vec3.h"
#include "game/core/GameController.h"
#include "game/core/GameObject.h"
#include "game/core/PlayerInfo.h"
#include "game/weapons/Bullet.h"

#include <cstdint>

class PlayerObject;

// One entry of a volley table: a projectile of the given strength (1 for
// the weakest class; 0 ends the row) at (forward, left) of the ship frame,
// turned by the angle. An entry with a left offset is a pair: first the
// right-hand projectile (-left, turned by -angle), then the left-hand one.
struct VolleyShot {
    int32_t strength = 0;
    float forward = 0;
    float left = 0;
    float angle = 0;
};

// A player's main gun. The ship creates it by type, owns it, ticks it from
// its own tick and replaces it when another weapon is installed. The base
// holds what all weapon types share: the trigger and heat rule by which the
// host decides a shot, the shot call every peer runs and the power level; a
// type decides what one shot is.
class Weapon : public GameObject {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t TYPE_COUNT = 10;
    // The ship's state while it flies.
    static constexpr int32_t SHIP_ALIVE = 3;

    // The weapon of the type (0 to 9) for a ship, not yet registered; a type
    // outside the table (from a peer or a savegame) is refused with a log
    // line and gives none.
    static Weapon* createByType(int32_t type);
    static bool isValidType(int32_t type) { return type >= 0 && type < TYPE_COUNT; }

    // The host decides the shots, then the children tick.
    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    // Host: one shot from the ship's position along its heading.
    virtual void fire();
    virtual void startFiring() {}
    virtual void stopFiring() {}
    virtual void local_setOwner(PlayerInfo* player);
    virtual void local_fire(Half, Half, Unsent, Half) {}
    virtual void local_setPowerLevel(int32_t level);
    // As a ship installs its weapons: from level 0 up.
    bool isPowerLevel(int32_t level) const { return level >= 0; }
    OXA_RPC(Weapon, local_setOwner, RPC::EVERY_PEER)
    OXA_RPC(Weapon, local_fire, RPC::EVERY_PEER)
    OXA_RPC(Weapon, local_setPowerLevel, RPC::EVERY_PEER, &Weapon::isPowerLevel)

    int32_t getPowerLevel() const { return powerLevel; }
    // The ship that carries the weapon, on this peer.
    PlayerObject* ship() const;

    int32_t typeId = 10;
    double fireInterval = 1.0;
    double retriggerDelay = 0.15;
    double lastShotTime = 0;
    double holdTime = 0;
    float heatPerShot = 0;
    bool bFiring = false;
    int32_t powerLevel = -1;
    double statTimer = 0;
    double statPeriod = 1.0;

protected:
    // A type's constructor: its number, interval and heat.
    void setType(int32_t type, double interval, float heat)
    {
        typeId = type;
        fireInterval = interval;
        heatPerShot = heat;
    }
    // The volley bands of the power level: each of the levels 0 to 9 its
    // own, 10 to 19 one shared, 20 and above another; -1 below 0.
    static int32_t bandOf(int32_t level);
    // Where a muzzle at (forward, left) of the ship frame lies in the world.
    static Vec3 muzzle(float x, float y, float z, float heading, float forward, float left);
    // Where a shot fired from the point shows its flash: at the ship as
    // this peer draws it, which its owner draws ahead of the host's place.
    Vec3 drawnOrigin(float x, float y, float z) const;
    // One projectile of a volley by the launch sequence, into the player
    // shots, launched by its class's fire call with the shooting player.
    template <class T, class... Args>
    T* launchShot(Args... args)
    {
        PlayerInfo* shooter = getPlayerOwner();
        return Bullet::spawn<T>(GameController::current()->playerShots,
                                [&](T& shot) { shot.rpc_local_fire(shooter, args...); });
    }
    // Every projectile of a volley row in order, each given to the launch
    // as (strength, launch point, heading).
    template <class Row, class Launch>
    static void fireRow(const Row& row, float x, float y, float z, float heading, Launch&& launch)
    {
        for (const VolleyShot& shot : row) {
            if (shot.strength == 0)
                return;
            if (shot.left == 0) {
                launch(shot.strength, muzzle(x, y, z, heading, shot.forward, 0), heading + shot.angle);
                continue;
            }
            launch(shot.strength, muzzle(x, y, z, heading, shot.forward, -shot.left), heading - shot.angle);
            launch(shot.strength, muzzle(x, y, z, heading, shot.forward, shot.left), heading + shot.angle);
        }
    }
    // The projectile class of the strength (the first class for 1), launched
    // by launchShot.
    template <class... Classes, class... Args>
    void launchOfStrength(int32_t strength, Args... args)
    {
        int32_t k = 0;
        ((++k == strength ? void(launchShot<Classes>(args...)) : void()), ...);
    }
    // The volley of the band from a table of VolleyShot rows, each strength
    // of the classes given.
    template <class... Classes, class Table>
    void fireVolley(const Table& table, int32_t band, float x, float y, float z, float heading)
    {
        if (band < 0)
            return;
        fireRow(table[size_t(band)], x, y, z, heading, [this](int32_t strength, const Vec3& at, float h) {
            launchOfStrength<Classes...>(strength, at.x, at.y, at.z, h);
        });
    }
    // Interval and heat that fall with the level up to level 10, computed
    // in single precision.
    void scaleWithLevel(float interval, float intervalDrop, float heat, float heatDrop);
    // On every peer, after a volley: the ship's kick backwards.
    void recoil(float amount, float rate);

private:
    void pullTrigger(double time, double dt);
    // A local game notes once a second which weapon flies at what power
    // and frame rate, into the profile's record of the wave.
    void server_sampleUsage(double dt);
    // The host of a local game keeps the level in the profile's record at
    // every change, so that a savegame resumed later gives back no more
    // power than the pilot last held.
    void server_recordPowerLevel(int32_t level);
};
