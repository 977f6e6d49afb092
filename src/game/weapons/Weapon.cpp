/*
 * Decides on the host when a ship's gun fires and carries the shot to every peer. Each host tick
 * runs pullTrigger, which finds the carrier through ship(), applies the timing and heat rule and
 * calls the virtual fire; the base version sends local_fire with the ship's place and heading, and
 * the weapon types build their volley there. A new owner resets the power level to 0, and that
 * level picks the volley row through bandOf. A local game also notes level and usage in the host's
 * profile.
 */
#include "game/weapons/Weapon.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "engine/app/Oxa.h"
#include "engine/net/NetRole.h"
#include "game/core/GameController.h"
#include "game/core/PlayerObject.h"
#include "game/records/ProfileData.h"
#include "game/weapons/WeaponContinuous.h"
#include "game/weapons/WeaponFork.h"
#include "game/weapons/WeaponGatling.h"
#include "game/weapons/WeaponIon.h"
#include "game/weapons/WeaponLaser.h"
#include "game/weapons/WeaponMachineGun.h"
#include "game/weapons/WeaponNeutron.h"
#include "game/weapons/WeaponSwarm.h"

#include <algorithm>

OXA_REGISTER_CLASS_ID(Weapon, 0xD24B958A, GameObject);
OXA_REGISTER_RPC(Weapon, local_setOwner, 0xE1C7FA72);
OXA_REGISTER_RPC(Weapon, local_fire, 0x93CBBDF3);
OXA_REGISTER_RPC(Weapon, local_setPowerLevel, 0x680757FE);

Weapon* Weapon::createByType(int32_t type)
{
    switch (type) {
    case 0:
        return new WeaponIon;
    case 1:
        return new WeaponNeutron;
    case 2:
        return new WeaponLaser;
    case 3:
        return new WeaponGatling;
    case 4:
        return new WeaponLightning;
    case 5:
        return new WeaponPlasma;
    case 6:
        return new WeaponFork;
    case 7:
        return new WeaponMachineGun;
    case 8:
        return new WeaponSwarm;
    case 9:
        return new WeaponCrazy;
    default:
        oxaLog(u"Weapon::createByType", u"Unknown weapon type %d is refused.", type);
        return nullptr;
    }
}

void Weapon::netSerializeContents(Packet& packet)
{
    // The trigger timers and the interval are not sent, because pullTrigger, which reads them,
    // runs on the host alone.
    GameObject::netSerializeContents(packet);
    packet.doInt(powerLevel);
    packet.doFloat16(heatPerShot);
    // As the call that sets it: a level below 0 overflows as the ship dies.
    if (!packet.bWriting && !isPowerLevel(powerLevel)) {
        powerLevel = 0;
        packet.fail();
    }
}

void Weapon::local_setOwner(PlayerInfo* player)
{
    GameObject::rpc_local_setOwner(player);
    // The owner is set first because types with outlets rebuild them in the level call and hand
    // them getPlayerOwner(). Level 0 also replaces the initial -1, for which no volley exists.
    rpc_local_setPowerLevel(0);
}

void Weapon::local_setPowerLevel(int32_t level)
{
    powerLevel = level;
    server_recordPowerLevel(level);
}

void Weapon::server_recordPowerLevel(int32_t level)
{
    ServerOnlyGuard guard;
    // Level 0 is not recorded, so installing a weapon leaves the record alone: a record of 7 stays
    // 7 until the new weapon reaches level 1.
    if (guard.bSkip || level <= 0 || static_cast<NetRole*>(THEROLE)->gameType != NetRole::GAME_LOCAL)
        return;
    if (ProfileData* profile = GameController::hostProfile())
        profile->weaponPowerRecord = level;
}

PlayerObject* Weapon::ship() const
{
    const GameController* controller = GameController::current();
    if (!controller || !controller->ships)
        return nullptr;
    for (BasicLink* link = controller->ships->firstChild; link; link = link->next) {
        auto* candidate = dynamic_cast<PlayerObject*>(static_cast<OxaBase*>(link));
        if (candidate && candidate->getWeapon() == this)
            return candidate;
    }
    return nullptr;
}

void Weapon::tick(double time, double dt)
{
    {
        // The guard's scope closes before GameObject::tick, so the children tick on every peer.
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            pullTrigger(time, dt);
            server_sampleUsage(dt);
        }
    }
    GameObject::tick(time, dt);
}

void Weapon::server_sampleUsage(double dt)
{
    if (static_cast<NetRole*>(THEROLE)->gameType != NetRole::GAME_LOCAL)
        return;
    statTimer += dt;
    if (statTimer < statPeriod)
        return;
    // The excess is dropped, not carried over: at ticks of 0.4 s and a period of 1 s, samples come
    // every 1.2 s.
    statTimer = 0;
    const GameController* game = GameController::current();
    ProfileData* profile = GameController::hostProfile();
    if (!game || !profile || game->difficulty < 0 || game->difficulty >= ProfileData::DIFFICULTIES ||
        game->waveIndex < 0 || game->waveIndex >= ProfileData::WAVE_RECORDS || typeId < 0 ||
        typeId >= Stats::FURTHER_COUNTERS)
        return;
    Stats& record = profile->waveStats[size_t(game->difficulty)][size_t(game->waveIndex)];
    ++record.furtherCounters[size_t(typeId)];
    // The last counter rises with every sample whatever the type, so it tells how many samples the
    // two totals hold.
    ++record.furtherCounters[Stats::FURTHER_COUNTERS - 1];
    record.furtherTotals[0] += OXA->framesPerSecond;
    record.furtherTotals[1] += powerLevel;
}

// A new press fires at once when the re-trigger delay has passed since the
// last shot, for half the heat; a held trigger fires once per interval.
void Weapon::pullTrigger(double time, double dt)
{
    const bool bTriggerHeld = getPlayerOwner()->buttons[BUTTON_FIRE].held;
    PlayerObject* carrier = ship();
    // bFiring is rebuilt from false on each tick, so release, death, overheating or a missing ship
    // all end the firing through the same edge below.
    const bool wasFiring = bFiring;
    float shotHeat = heatPerShot;
    bFiring = false;
    bool shoot = false;
    if (carrier && carrier->state == SHIP_ALIVE && !carrier->isOverheated() && bTriggerHeld) {
        if (!wasFiring) {
            // A press that comes too early leaves bFiring false, so a trigger kept down counts as
            // a new press on each tick. With the last shot at 10.00 and a delay of 0.15, a press
            // at 10.10 waits and fires at the first tick from 10.15 on.
            if (time >= lastShotTime + retriggerDelay) {
                bFiring = true;
                holdTime = 0;
                shoot = true;
                shotHeat = heatPerShot * 0.5f;
            }
        } else {
            bFiring = true;
            holdTime += dt;
            // One shot at most per tick, even when dt exceeds the interval, since holdTime
            // restarts at 0 after a shot.
            shoot = holdTime >= fireInterval;
        }
    }
    if (bFiring && !wasFiring)
        startFiring();
    else if (wasFiring && !bFiring)
        stopFiring();
    if (!shoot)
        return;
    // A shot implies a living carrier, so no null check is needed here. Heat counts downwards: at
    // 0.125 per shot, a new press takes 0.0625.
    carrier->rpc_local_setHeat(carrier->getHeat() - shotHeat);
    fire();
    lastShotTime = time;
    holdTime = 0;
}

void Weapon::fire()
{
    const PlayerObject* carrier = ship();
    if (carrier)
        rpc_local_fire(carrier->position.x, carrier->position.y, carrier->position.z, carrier->angle);
}

// The result indexes tables of 12 rows: level 9 gives 9, level 15 gives 10, level 25 gives 11.
// Callers must handle -1 before indexing.
int32_t Weapon::bandOf(int32_t level)
{
    if (level < 0)
        return -1;
    if (level < 10)
        return level;
    return level < 20 ? 10 : 11;
}

Vec3 Weapon::muzzle(float x, float y, float z, float heading, float forward, float left)
{
    return Vec3(x, y, z) + Vec3::rotateZ({forward, left, 0}, heading);
}

Vec3 Weapon::drawnOrigin(float x, float y, float z) const
{
    const PlayerObject* carrier = ship();
    return carrier ? carrier->drawnPlace() : Vec3(x, y, z);
}

void Weapon::scaleWithLevel(float interval, float intervalDrop, float heat, float heatDrop)
{
    // Level 5 gives t = 0.5, so an interval of 0.3 with a drop of 0.1 becomes 0.25; levels above
    // 10 change nothing more.
    const float t = std::clamp(float(powerLevel) / 10.0f, 0.0f, 1.0f);
    fireInterval = interval - intervalDrop * t;
    heatPerShot = heat - heatDrop * t;
}

void Weapon::recoil(float amount, float rate)
{
    if (PlayerObject* carrier = ship())
        carrier->rpc_local_recoil(amount, rate);
}
