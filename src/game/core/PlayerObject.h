#pragma once

#include "game/core/GameObject.h"

#include <cstdint>

class Weapon;

// A player's ship: follows its player's input, carries the main gun and
// keeps the weapon's heat reserve.
class PlayerObject : public GameObject {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t FULL_HEAT = 1000000;

    ~PlayerObject() override;

    float getHeat() const { return float(heat) / float(FULL_HEAT); }
    bool isOverheated() const { return overheated != 0; }
    Weapon* getWeapon() const { return weapon; }

    void local_setHeat(float value);
    void local_recoil(float strength, float rate);
    void local_installWeapon(int32_t type, int32_t level);
    OXA_RPC(PlayerObject, local_setHeat, RPC::EVERY_PEER)
    OXA_RPC(PlayerObject, local_recoil, RPC::EVERY_PEER)
    OXA_RPC(PlayerObject, local_installWeapon, RPC::EVERY_PEER)

    Weapon* weapon = nullptr;
    int32_t heat = FULL_HEAT;
    int32_t heatRefill = 350000;
    int32_t overheated = 0;
};
