#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/bosses/BossChef.h"

#include <cstdint>

class ChefTentacle;

// The chef of the tenth star system: two arms at its shoulders and a fight
// of 22-second cycles. A swoop to a random point; six single throws, the
// arms taking turns; a long swoop with three double throws; a tremble with
// a warning and a fan of ten dishes flung down from the body.
class BossChefA : public BossChef {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t HEALTH = 200000;
    static constexpr int32_t POINTS = 25000;
    static constexpr int32_t FAN_DISHES = 10;
    static constexpr float FAN_SPEED = 240.0f;

    enum State : int32_t {
        STATE_SWOOP = 1,
        STATE_LEFT_WIND_UP = 2,
        STATE_LEFT_THROW = 3,
        STATE_RIGHT_THROW = 4,
        STATE_LAST_SINGLE_THROW = 5,
        STATE_REST = 6,
        STATE_LONG_SWOOP = 7,
        STATE_BOTH_WIND_UP = 8,
        STATE_BOTH_THROW = 9,
        STATE_REST_AGAIN = 10,
        STATE_TREMBLE = 11,
        STATE_FAN = 12,
    };

    BossChefA();

    void netSerializeContents(Packet& packet) override;
    void local_onStateChange() override;
    void local_construct() override;
    // The fan of dishes from the point; the kind is not used.
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(BossChefA, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossChefA, local_attack, RPC::EVERY_PEER)
    OXA_RPC(BossChefA, local_onStateChange, RPC::EVERY_PEER)

    ChefTentacle* getRightArm() const;
    ChefTentacle* getLeftArm() const;

    OxaBaseRef rightArm{this};
    OxaBaseRef leftArm{this};
    int32_t throwCount = 0;
    int32_t projectileFrameCount = 0;

private:
    ChefTentacle* hangArm(float x, float angle);
    int32_t drawDish();
    void throwDish(ChefTentacle* arm, float angle, float rate, int32_t frame);
    void restPose();
    void setEngine(float ratio);
    // Counts a throw of the phase; after the third the phase ends.
    void nextAfterThrow(int32_t again, int32_t done, double delay);
};
