#pragma once

#include "game/weapons/Satellite.h"

// A docked satellite that fires: its own trigger, held by the player's
// satellite fire input, with a spin-up before the first shot, a steady
// interval while held, a least pause before a new burst and a magazine
// after which the satellite is gone. The host runs the trigger; every peer
// hears of presses, bursts and shots through the calls.
class SatelliteWeapon : public Satellite {
public:
    OXA_DECLARE_CLASS()

    // The numbers of one satellite type.
    struct Timing {
        int32_t satelliteType;
        double spinUpTime;
        double fireInterval;
        double retriggerDelay;
        int32_t maxShots;
    };

    SatelliteWeapon();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    // Host: the shot from where the satellite is, along its heading.
    virtual void fire();
    // Counts the shot; each type launches its projectile after this.
    virtual void local_fire(Half x, Half y, Unsent z, Half heading);
    virtual void local_triggerDown() {}
    virtual void local_triggerUp() {}
    virtual void local_startFiring() {}
    virtual void local_stopFiring() {}
    OXA_RPC(SatelliteWeapon, local_fire, RPC::EVERY_PEER)
    OXA_RPC(SatelliteWeapon, local_triggerDown, RPC::EVERY_PEER)
    OXA_RPC(SatelliteWeapon, local_triggerUp, RPC::EVERY_PEER)
    OXA_RPC(SatelliteWeapon, local_startFiring, RPC::EVERY_PEER)
    OXA_RPC(SatelliteWeapon, local_stopFiring, RPC::EVERY_PEER)

    double spinUpTime = 0;
    double fireInterval = 1.0;
    double retriggerDelay = 0.1;
    int32_t maxShots = 1;
    double lastShotTime = 0;
    double intervalTimer = 0;
    double holdTime = 0;
    bool bFiring = false;
    int32_t shotsFired = 0;

protected:
    void setTiming(const Timing& timing);
    // The share of the magazine used, 0 to 1.
    float usedShare() const;

private:
    bool isTriggerHeld() const;
    void server_trigger(double time, double dt);
};
