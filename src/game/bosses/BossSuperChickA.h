#pragma once

#include "game/bosses/BossSuperChick.h"

#include <cstdint>

// The first boss: a giant chick that flies in from above and then roams,
// and wherever it stops it either warns and fires a beam of rings straight
// down, rains eggs, or shivers and fires rings of magenta bolts. Its script
// runs on every peer; the host decides when a flight has ended and sends
// each attack.
class BossSuperChickA : public BossSuperChick {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t HEALTH = 60000;
    static constexpr int32_t POINTS = 25000;

    enum State : int32_t {
        // Does nothing: the way back into a state that repeats itself.
        STATE_REPEAT = 0,
        STATE_ENTRY = 1,
        STATE_ROAM = 2,
        STATE_WARN = 3,
        STATE_BEAM = 4,
        STATE_CHARGE = 5,
        STATE_BOLTS = 6,
        STATE_EGGS = 7,
    };
    enum AttackKind : int32_t {
        ATTACK_WARNING = 0,
        ATTACK_BEAM = 1,
        ATTACK_CHARGE = 2,
        ATTACK_BOLT_RING = 3,
        ATTACK_EGG = 4,
    };
    static constexpr int32_t BOLT_VOLLEYS = 3;
    static constexpr int32_t EGG_VOLLEYS = 7;
    static constexpr int32_t BOLTS_PER_RING = 4;

    BossSuperChickA();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_onStateChange() override;
    void local_construct() override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(BossSuperChickA, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossSuperChickA, local_attack, RPC::EVERY_PEER)
    OXA_RPC(BossSuperChickA, local_onStateChange, RPC::EVERY_PEER)

    // Host: where a finished flight leads, by the height it ended at.
    static int32_t nextAfterRoaming(float y, int draw);

    // Shots of the running volley; 0 between volleys.
    int32_t volleyCount = 0;

private:
    // Host: the attack at the body's place.
    void attackHere(int32_t kind);
    // Every peer: counts a volley and fires again after the pause, or
    // roams once the volley is complete.
    void repeatVolley(int32_t volleys, double pause);

    void showWarning(float x, float y, float z);
    void fireBeam(float x, float y, float z);
    void fireBoltRing(float x, float y, float z);
    void dropEgg(float x, float y, float z);
};
