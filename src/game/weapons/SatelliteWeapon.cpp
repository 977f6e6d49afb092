/*
 * Turns the player's held button into spin-up, bursts and single shots for a docked satellite. On
 * each tick the host compares the button with holdTime and bFiring, and announces changes and
 * shots through calls that run on the peers. The shot call counts the magazine down, and the host
 * removes the satellite when it is used up. Subclasses must call this local_fire from their own,
 * or shots go uncounted.
 */
#include "game/weapons/SatelliteWeapon.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"

#include <algorithm>

OXA_REGISTER_CLASS_ID(SatelliteWeapon, 0x12247F6C, Satellite);
OXA_REGISTER_RPC(SatelliteWeapon, local_fire, 0x154C1B15);
OXA_REGISTER_RPC(SatelliteWeapon, local_triggerDown, 0x4D43DE6B);
OXA_REGISTER_RPC(SatelliteWeapon, local_triggerUp, 0xC42CB1F1);
OXA_REGISTER_RPC(SatelliteWeapon, local_startFiring, 0xB8FF9800);
OXA_REGISTER_RPC(SatelliteWeapon, local_stopFiring, 0xEFB8F498);

namespace {

constexpr int32_t SHIP_DOCK_KIND = 1;

}  // namespace

SatelliteWeapon::SatelliteWeapon()
{
    dockKind = SHIP_DOCK_KIND;
}

void SatelliteWeapon::setTiming(const Timing& timing)
{
    satelliteType = timing.satelliteType;
    spinUpTime = timing.spinUpTime;
    fireInterval = timing.fireInterval;
    retriggerDelay = timing.retriggerDelay;
    maxShots = timing.maxShots;
}

float SatelliteWeapon::usedShare() const
{
    // 25 shots of 100 give 0.25. maxShots must not be 0.
    return std::clamp(float(shotsFired) / float(maxShots), 0.0f, 1.0f);
}

void SatelliteWeapon::tick(double time, double dt)
{
    server_trigger(time, dt);
    Satellite::tick(time, dt);
}

bool SatelliteWeapon::isTriggerHeld() const
{
    const PlayerInfo* player = playerOwnerOrNull();
    const PlayerObject* ship = player ? player->getShip() : nullptr;
    return isDocked() && ship && ship->state == PlayerObject::STATE_ALIVE &&
           player->buttons[BUTTON_SATELLITE].held;
}

// The interval timer starts again at 0 after every shot: what is beyond
// the interval is dropped.
void SatelliteWeapon::server_trigger(double time, double dt)
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const bool wasFiring = bFiring;
    bFiring = false;
    bool fireNow = false;
    if (isTriggerHeld()) {
        if (holdTime == 0)
            rpc_local_triggerDown();
        holdTime += dt;
        // holdTime already includes this tick, so a spin-up of 0 can fire on the tick of the
        // press.
        if (holdTime >= spinUpTime) {
            if (wasFiring) {
                bFiring = true;
                // With an interval of 0.095 and ticks of 1/60 second, the sixth tick fires, at
                // 0.1.
                intervalTimer += dt;
                fireNow = intervalTimer >= fireInterval;
            } else if (time >= lastShotTime + retriggerDelay) {
                intervalTimer = 0;
                bFiring = true;
                fireNow = true;
            }
        }
    } else {
        if (holdTime > 0)
            rpc_local_triggerUp();
        holdTime = 0;
    }
    // Start and stop go out before the shot call below, so a burst is announced ahead of its first
    // shot. On release, triggerUp precedes stopFiring; the microgun's barrel relies on that order.
    if (wasFiring && !bFiring)
        rpc_local_stopFiring();
    else if (!wasFiring && bFiring)
        rpc_local_startFiring();
    if (fireNow) {
        fire();
        lastShotTime = time;
        intervalTimer = 0;
    }
}

void SatelliteWeapon::fire()
{
    rpc_local_fire(position.x, position.y, Unsent(position.z), angle);
}

void SatelliteWeapon::local_fire(Half, Half, Unsent, Half)
{
    ++shotsFired;
    ++GameController::current()->waveStats.satelliteShotsFired;
    ServerOnlyGuard guard;
    // Each peer counts, but only the host decides that the magazine is empty.
    if (!guard.bSkip && shotsFired >= maxShots) {
        rpc_local_vanish();
        bDead = true;
    }
}

void SatelliteWeapon::netSerializeContents(Packet& packet)
{
    Satellite::netSerializeContents(packet);
    packet.doInt(shotsFired);
}
