#pragma once

#include "game/weapons/OutletContinuous.h"
#include "game/weapons/Weapon.h"

#include <array>
#include <cstdint>


// Where a beam comes out of the ship and how it strikes: offset (forward,
// left) in the ship's frame, the turn from the ship's heading, the full
// opening of its search cone, the damage of each pulse and its strength.
struct BeamOutlet {
    float forward = 0;
    float left = 0;
    float angle = 0;
    float width = 0;
    int32_t damage = 0;
    float strength = 0;
};

// The outlets of one power level, in creation order; an entry without
// damage ends the row.
using BeamRow = std::array<BeamOutlet, 3>;

// A weapon whose shot is a beam that stays on while the trigger is held.
// Its children are its outlets, built for each power level; the trigger's
// edges switch them on and off on every peer, and each shot of the trigger
// rule is one damage pulse of every outlet on the host.
class WeaponContinuous : public Weapon {
public:
    OXA_DECLARE_CLASS()

    void fire() override;
    void startFiring() override;
    void stopFiring() override;

    virtual void local_beamsOn();
    virtual void local_beamsOff();
    OXA_RPC(WeaponContinuous, local_beamsOn, RPC::EVERY_PEER)
    OXA_RPC(WeaponContinuous, local_beamsOff, RPC::EVERY_PEER)

    // The live outlets, in child order; anything else a host lists among
    // the children is passed over.
    template <class Visit>
    void forEachOutlet(Visit&& visit) const
    {
        for (BasicLink* link = firstChild; link; link = link->next) {
            auto* outlet = objectCast<OutletContinuous>(static_cast<OxaBase*>(link));
            if (outlet && !link->bDead)
                visit(*outlet);
        }
    }

protected:
    // The level's outlets of the class replace the previous ones.
    template <class Outlet>
    void rebuild(const std::array<BeamRow, 12>& table)
    {
        rpc_local_deleteAllChildren();
        const int32_t band = bandOf(powerLevel);
        if (band < 0)
            return;
        for (const BeamOutlet& outlet : table[size_t(band)]) {
            if (outlet.damage == 0)
                return;
            addOutlet(new Outlet, outlet);
        }
    }

private:
    void addOutlet(OutletContinuous* outlet, const BeamOutlet& place);
};

// Weapon type 4: one to three crackling beams in narrow cones.
class WeaponLightning : public WeaponContinuous {
public:
    OXA_DECLARE_CLASS()
    WeaponLightning();
    void local_setPowerLevel(int32_t level) override;
    OXA_RPC(WeaponLightning, local_setPowerLevel, RPC::EVERY_PEER, &Weapon::isPowerLevel)
};

// Weapon type 5: one heavy beam in a wide cone.
class WeaponPlasma : public WeaponContinuous {
public:
    OXA_DECLARE_CLASS()
    WeaponPlasma();
    void local_setPowerLevel(int32_t level) override;
    OXA_RPC(WeaponPlasma, local_setPowerLevel, RPC::EVERY_PEER, &Weapon::isPowerLevel)
};

// Weapon type 9: one wavy beam whose strength and damage grow with the
// level.
class WeaponCrazy : public WeaponContinuous {
public:
    OXA_DECLARE_CLASS()
    WeaponCrazy();
    void local_setPowerLevel(int32_t level) override;
    OXA_RPC(WeaponCrazy, local_setPowerLevel, RPC::EVERY_PEER, &Weapon::isPowerLevel)
};
