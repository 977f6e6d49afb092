#pragma once

#include "game/bosses/BossInfiniChick.h"

#include <cstdint>

// The multiplying fight's second stage: two of these burst from each dying
// super chick. Once the group's first flight ends it fires three volleys
// of four plain bolts half a second apart, flies to a random point and
// fires again.
class BossInfiniChickB : public BossInfiniChick {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t POINTS = 100000;

    enum State : int32_t {
        // The group's first flight, and the pause between volleys.
        STATE_WAIT = 0,
        STATE_ROAM = 1,
        STATE_VOLLEY = 2,
    };
    static constexpr int32_t VOLLEYS = 3;
    static constexpr int32_t BOLTS_PER_VOLLEY = 4;

    BossInfiniChickB();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_onStateChange() override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(BossInfiniChickB, local_attack, RPC::EVERY_PEER)
    OXA_RPC(BossInfiniChickB, local_onStateChange, RPC::EVERY_PEER)

    // Volleys fired in the current run.
    int32_t volleyCount = 0;
};
