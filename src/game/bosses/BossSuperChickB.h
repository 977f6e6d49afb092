#pragma once

#include "game/bosses/BossSuperChick.h"

#include <cstdint>

// The multiplying fight's first stage: the giant chick flies in from
// above, then over and over picks an aim, warns along four lines a quarter
// turn apart and sweeps four electric beams a quarter turn each, rests and
// flies to a random point. Its group splits it when it dies.
class BossSuperChickB : public BossSuperChick {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t HEALTH = 125000;
    static constexpr int32_t POINTS = 200000;

    enum State : int32_t {
        STATE_ENTRY = 1,
        STATE_WARN = 2,
        STATE_BEAMS = 3,
        STATE_ROAM = 4,
    };
    enum AttackKind : int32_t {
        ATTACK_WARNING = -1,
        ATTACK_BEAMS = 0,
    };
    static constexpr int32_t BEAMS = 4;

    BossSuperChickB();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_onStateChange() override;
    void local_construct() override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(BossSuperChickB, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossSuperChickB, local_attack, RPC::EVERY_PEER)
    OXA_RPC(BossSuperChickB, local_onStateChange, RPC::EVERY_PEER)

    // The first beam's direction, drawn anew for every attack.
    float aimAngle = 0;

private:
    void attackHere(int32_t kind);
    void showWarning(float x, float y, float z);
    void fireBeams(float x, float y, float z);
};
