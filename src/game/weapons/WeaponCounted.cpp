/*
 * Sends the volley count along with the weapon's state and turns its parity into muzzle offsets.
 */
#include "game/weapons/WeaponCounted.h"

#include "engine/object/Packet.h"

void WeaponCounted::netSerializeContents(Packet& packet)
{
    Weapon::netSerializeContents(packet);
    packet.doInt(shotCounter);
}

Vec3 WeaponCounted::slotOffset(VolleySlot slot, const Vec3& centre) const
{
    // An even count gives s = -1: the single shot sits at left 10, the inner pair at 8 and the
    // outer at 16. An odd count gives -10, 12 and 20.
    const float s = float(side());
    switch (slot) {
    case SLOT_SINGLE:
        return {10, -10 * s, 0};
    case SLOT_INNER_LEFT:
        return {10, 10 + 2 * s, 0};
    case SLOT_INNER_RIGHT:
        return {10, -(10 + 2 * s), 0};
    case SLOT_OUTER_LEFT:
        return {-15, 18 + 2 * s, 0};
    case SLOT_OUTER_RIGHT:
        return {-15, -(18 + 2 * s), 0};
    default:
        return centre;
    }
}
