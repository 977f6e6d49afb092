/*
 * Drops an item straight down that raises the catching ship's weapon by one level and keeps the
 * weapon's type. local_spawn stores the restricted player, and that choice later decides who may
 * catch the atom, whether a coloured glow is drawn and whether the wave's power-up counts include
 * it. tick leaves the catch test to the base class, then moves the atom and, on clients, animates
 * it.
 */
#include "game/enemies/CollectibleAtom.h"

#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/records/Stats.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/SoundAt.h"

OXA_REGISTER_CLASS_ID(CollectibleAtom, 0xF87CD314, Collectible);
OXA_REGISTER_RPC(CollectibleAtom, local_spawn, 0xDA4CE27C);
OXA_REGISTER_RPC(CollectibleAtom, local_collect, 0x6BEF305A);

CollectibleAtom::CollectibleAtom()
{
    frames = findSheet(u"atom");
    showFrame(*this, frames, 0);
    phase = randomPhase();
    showFrame(glow, findSheet(u"circleBlur"), 1);
}

void CollectibleAtom::local_spawn(Half x, Half y, Unsent z, PlayerInfo* player)
{
    local_setRestrictedPlayer(player);
    dropFrom(x, y, z);
    if (!player)
        ++waveStats().powerupsSpawned;
}

void CollectibleAtom::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    fall(dt);
    if (!THEROLE->isClient())
        return;
    animate(dt, frames);
}

// The glow follows the atom where it is drawn: a new atom is drawn before
// its first tick.
void CollectibleAtom::render()
{
    if (const PlayerInfo* only = getRestrictedPlayer()) {
        glow.color = PlayerInfo::playerID2color(only->playerID);
        glow.position = position;
        glow.updateVisuals();
        glow.render();
    }
    // Drawn after the glow so that the atom covers it.
    Collectible::render();
}

void CollectibleAtom::local_collect(CollisionCircle* circle)
{
    Collectible::local_collect(circle);
    if (PlayerObject* ship = shipOf(circle)) {
        PlayerInfo* player = playerOf(circle);
        // Read before the install call, so the new level builds on the old gun. From level 19 the
        // result is 20 and the second bonus is given too; from 20 it is 21 and that bonus is not
        // repeated.
        const HeldWeapon held = heldWeapon(*ship);
        const int32_t level = held.level + 1;
        ship->rpc_local_installWeapon(held.type, level);
        player->rpc_local_giveBonus(int32_t(PlayerInfo::BONUS_FIREPOWER), level);
        if (level == MAX_POWER_LEVEL)
            player->rpc_local_giveBonus(int32_t(PlayerInfo::BONUS_MAX_POWER), 0);
        playSoundAt(u"powerupWeaponSound", position, 0, 0);
    }
    // The same test as in local_spawn, so a restricted atom is left out of both totals.
    if (!getRestrictedPlayer())
        ++waveStats().powerupsCollected;
}

void CollectibleAtom::listPeerValues(PeerValues& values) const
{
    Collectible::listPeerValues(values);
    values.own(pSkin);
}

void CollectibleAtom::netSerializeContents(Packet& packet)
{
    Collectible::netSerializeContents(packet);
    codeVelocity(packet);
}
