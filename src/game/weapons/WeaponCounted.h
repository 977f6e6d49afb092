#pragma once

#include "game/weapons/Weapon.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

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

using SlotRow = std::array<SlotShot, 5>;

// The two pairs, inner left, inner right, outer left, outer right, of the
// strengths given.
constexpr SlotRow pairsOf(int32_t innerLeft, int32_t innerRight, int32_t outerLeft, int32_t outerRight)
{
    return {{{SLOT_INNER_LEFT, innerLeft},
             {SLOT_INNER_RIGHT, innerRight},
             {SLOT_OUTER_LEFT, outerLeft},
             {SLOT_OUTER_RIGHT, outerRight}}};
}

// The levels 3 to 9 of both counted guns: the two pairs grow stronger one
// shot at a time, the inner left first.
inline constexpr std::array<SlotRow, 7> RISING_PAIRS{
    pairsOf(1, 1, 1, 1), pairsOf(2, 1, 1, 1), pairsOf(2, 2, 1, 1), pairsOf(2, 2, 2, 1),
    pairsOf(2, 2, 2, 2), pairsOf(3, 2, 2, 2), pairsOf(3, 3, 2, 2),
};

// A counted gun's table: its own rows for the levels 0 to 2, the rising
// pairs, then its own rows from level 10.
template <size_t N>
constexpr std::array<SlotRow, N> countedTable(std::initializer_list<SlotRow> low, std::initializer_list<SlotRow> high)
{
    std::array<SlotRow, N> table{};
    size_t i = 0;
    for (const SlotRow& row : low)
        table[i++] = row;
    for (const SlotRow& row : RISING_PAIRS)
        table[i++] = row;
    for (const SlotRow& row : high)
        table[i++] = row;
    return table;
}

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
    // Every projectile of the row in order, all along the heading at the
    // speed, each strength of the classes given; then the kick and the next
    // count, also when the row is empty.
    template <class... Classes>
    void fireSlots(const SlotRow* row, const Vec3& centre, float x, float y, float z, float heading, float speed)
    {
        for (const SlotShot& shot : row ? *row : SlotRow{}) {
            if (shot.slot == SLOT_NONE)
                break;
            const Vec3 offset = slotOffset(shot.slot, centre);
            const Vec3 at = muzzle(x, y, z, heading, offset.x, offset.y);
            launchOfStrength<Classes...>(shot.strength, at.x, at.y, at.z, heading, speed);
        }
        recoil(-8, 4);
        ++shotCounter;
    }
};
