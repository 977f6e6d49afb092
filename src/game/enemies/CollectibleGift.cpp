/*
 * Drops a wrapped weapon that the catching ship installs in place of its gun, or as one more level
 * if it already holds that type. The type set by local_spawn picks the colours in netPostReplicate
 * and the weapon in local_collect. Box and bow are two sprites sharing one position and one phase:
 * tick chooses their frames on clients and render places the bow.
 */
#include "game/enemies/CollectibleGift.h"

#include "engine/media/Texture.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/records/Stats.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/SoundAt.h"

OXA_REGISTER_CLASS_ID(CollectibleGift, 0xE76010AC, Collectible);
OXA_REGISTER_RPC(CollectibleGift, local_spawn, 0x26127894);
OXA_REGISTER_RPC(CollectibleGift, local_collect, 0xB7B4C672);

CollectibleGift::CollectibleGift()
{
    boxFrames = findSheet(u"giftbox");
    bowFrames = findSheet(u"giftbow");
    showFrame(*this, boxFrames, 0);
    showFrame(bow, bowFrames, 0);
    phase = randomPhase();
}

void CollectibleGift::local_spawn(int32_t weaponType, Half x, Half y, Unsent z)
{
    type = weaponType;
    dropFrom(x, y, z);
    ++waveStats().powerupsSpawned;
}

void CollectibleGift::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    fall(dt);
    if (!THEROLE->isClient())
        return;
    animate(dt, boxFrames);
    // The index is worked out from the box's frame count so that both sprites turn together; an
    // index the bow's sheet lacks leaves the bow as it is. The size test also keeps an empty sheet
    // out of the unsigned subtraction.
    if (boxFrames && boxFrames->skins.size() > 1)
        showFrame(bow, bowFrames, int(phase * float(boxFrames->skins.size() - 1)));
}

// The bow follows the box where it is drawn: a new gift is drawn before its
// first tick.
void CollectibleGift::render()
{
    Collectible::render();
    bow.position = position;
    bow.updateVisuals();
    // Drawn last so that the bow lies on top of the box.
    bow.render();
}

void CollectibleGift::netPostReplicate()
{
    if (!isKnownType(isValidType(type), u"CollectibleGift::netPostReplicate"))
        return;
    color = WRAPPINGS[type].box;
    bow.color = WRAPPINGS[type].bow;
}

void CollectibleGift::local_collect(CollisionCircle* circle)
{
    Collectible::local_collect(circle);
    if (PlayerObject* ship = shipOf(circle)) {
        PlayerInfo* player = playerOf(circle);
        const HeldWeapon held = heldWeapon(*ship);
        // With type 2 at level 7 in hand, a gift of type 2 gives level 8, while a gift of type 5
        // gives type 5 at level 7. A ship without a gun gets the weapon at level 0.
        const int32_t level = held.type == type ? held.level + 1 : held.level;
        // The type is tested again because a switch at level 20 keeps that level without having
        // just reached it.
        if (held.type == type && level == MAX_POWER_LEVEL)
            player->rpc_local_giveBonus(int32_t(PlayerInfo::BONUS_MAX_POWER), 0);
        ship->rpc_local_installWeapon(type, level);
        player->rpc_local_giveBonus(int32_t(PlayerInfo::BONUS_WEAPON_SWITCH), type);
        playSoundAt(u"switchWeaponSound", position, 0, 0);
    }
    // Outside the ship test, so a collect call counts even when the circle belongs to no player's
    // ship.
    ++waveStats().powerupsCollected;
}

void CollectibleGift::listPeerValues(PeerValues& values) const
{
    Collectible::listPeerValues(values);
    values.own(pSkin);
}

void CollectibleGift::netSerializeContents(Packet& packet)
{
    Collectible::netSerializeContents(packet);
    codeType(packet, type, &isValidType, TYPE_NONE);
    codeVelocity(packet);
}
