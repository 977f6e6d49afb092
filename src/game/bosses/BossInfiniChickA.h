#pragma once

#include "game/bosses/BossInfiniChick.h"
#include "game/core/NavTargets.h"

#include <cstdint>

// One of the twin chicks: it drops in on its own side, flies one lap of an
// oval it shares with its twin half a lap apart, fires a spiral of large
// bolt pairs, then roams, trembles and fires volleys of green bolts for
// good. Pattern 0 enters on the left, pattern 1 on the right and spirals
// the other way. The script runs on every peer; the host decides when a
// flight has ended and sends each aim and attack.
class BossInfiniChickA : public BossInfiniChick {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t POINTS = 40000;

    enum State : int32_t {
        // Does nothing: the way back into a state that repeats itself.
        STATE_REPEAT = 0,
        STATE_ENTRY = 1,
        STATE_SPIRAL = 2,
        STATE_ROAM = 3,
        STATE_CHARGE = 4,
        STATE_VOLLEY = 5,
    };
    enum AttackKind : int32_t {
        ATTACK_CHARGE = 0,
        ATTACK_GREEN_BOLTS = 1,
        ATTACK_BOLT_PAIR = 2,
    };
    static constexpr int32_t SPIRAL_PAIRS = 12;
    static constexpr int32_t VOLLEYS = 4;
    static constexpr int32_t BOLTS_PER_VOLLEY = 4;

    BossInfiniChickA();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_onStateChange() override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    // The construction of a twin: the body, its side and the start of its
    // script.
    virtual void local_setPattern(int32_t newPattern);
    virtual void local_setAimAngle(RawFloat angle);
    OXA_RPC(BossInfiniChickA, local_setPattern, RPC::EVERY_PEER)
    OXA_RPC(BossInfiniChickA, local_attack, RPC::EVERY_PEER)
    OXA_RPC(BossInfiniChickA, local_setAimAngle, RPC::EVERY_PEER)
    OXA_RPC(BossInfiniChickA, local_onStateChange, RPC::EVERY_PEER)

    // The aim of the spiral's pair after so many pairs, for a pattern.
    static float spiralAngle(int32_t pairs, int32_t pattern);

    // Shots of the running spiral or volleys; 0 between runs.
    int32_t volleyCount = 0;
    float aimAngle = 0;
    int32_t pattern = -1;

private:
    void queueDropAndLap();
    void attackHere(int32_t kind);
    void fireSpiralPair();
    void fireVolley();

    void fireGreenBolts(float x, float y, float z);
    void fireBoltPair(float x, float y, float z);
};
