#pragma once

#include "game/weapons/Weapon.h"

#include <cstdint>

// The places of a counted volley in the ship frame, moved from volley to
// volley by the shot counter: a single shot that alternates sides, an
// inner and an outer pair whose spacing alternates, and a centre shot.
enum VolleySlot : int32_t {
    SLOT_NONE = 0,
    SLOT_SINGLE,
    SLOT_INNER_LEFT,
    SLOT_INNER_RIGHT,
    SLOT_OUTER_LEFT,
    SLOT_OUTER_RIGHT,
    SLOT_CENTRE,
};

// One projectile of a counted volley: where, and of which strength (1 for
// the weakest class).
struct SlotShot {
    VolleySlot slot = SLOT_NONE;
    int32_t strength = 0;
};

// A weapon that counts its volleys; the count moves the muzzles. Every peer
// fires every volley from the same count (the host's travels with the
// weapon's state), so all peers place the shots alike.
class WeaponCounted : public Weapon {
public:
    void netSerializeContents(Packet& packet) override;

    int32_t shotCounter = 0;

protected:
    // The side sign of the current count: -1 when even, +1 when odd.
    int32_t side() const { return int32_t(uint32_t(shotCounter) % 2) * 2 - 1; }
    // The (forward, left) offset of a slot; the centre's is the type's own.
    Vec3 slotOffset(VolleySlot slot, const Vec3& centre) const;
    // Every projectile of the row in order, each given to the launch as
    // (strength, launch point).
    template <class Row, class Launch>
    void fireSlots(const Row& row, const Vec3& centre, float x, float y, float z, float heading, Launch&& launch)
    {
        for (const SlotShot& shot : row) {
            if (shot.slot == SLOT_NONE)
                break;
            const Vec3 offset = slotOffset(shot.slot, centre);
            launch(shot.strength, muzzle(x, y, z, heading, offset.x, offset.y));
        }
    }
};
