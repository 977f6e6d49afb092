#pragma once

#include "game/bosses/BossEggCannon.h"

#include <array>
#include <cstdint>

// The final boss: the egg cannon settled at the right edge for a fight to
// the end. A scripted cycle of attacks grows with every stage of damage,
// and every new stage showers the players with atoms and weapon gifts.
class BossEggCannonB : public BossEggCannon {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t HEALTH = 1000000;
    static constexpr int32_t POINTS = 100000;
    static constexpr int LANES = 8;
    static constexpr int STAGE_PRIZES = 3;
    // The muzzles in the cannon's own units: the barrel's mouth, the upper
    // and lower side guns and the barrel's throat.
    static constexpr std::array<Vec3, 4> MUZZLES = {{{-8, 0, 0}, {-110, 200, 0}, {-110, -200, 0}, {-118, 0, 0}}};

    // Where the thick laser's lane crosses the field, for the field's top.
    static float laneHeight(int lane, float top);

    enum State : int32_t {
        STATE_IDLE = 0,
        STATE_GROMLETS = 1,
        STATE_WARNING = 2,
        STATE_ARCS = 3,
        STATE_BOLTS = 4,
        STATE_FLYOVER = 5,
        STATE_LASERS = 6,
    };
    enum Attack : int32_t {
        ATTACK_GROMLETS = 0,
        ATTACK_BOLTS = 1,
        ATTACK_LASER = 2,
        ATTACK_FLYOVER = 3,
        ATTACK_WARNING = 4,
        ATTACK_ARCS = 5,
    };

    BossEggCannonB();

    void netSerializeContents(Packet& packet) override;
    void local_onStateChange() override;
    void local_construct() override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    void onDamageStageChanged() override;
    OXA_RPC(BossEggCannonB, local_attack, RPC::EVERY_PEER)
    OXA_RPC(BossEggCannonB, local_onStateChange, RPC::EVERY_PEER)
    // Its wave constructs it through the egg cannon's call.
    OXA_RPC_CLASS(BossEggCannonB, local_construct, RPC::EVERY_PEER)

    int32_t lastLaserLane = -1;
    int32_t repeatCount = 0;

private:
    void attackHere(int32_t kind);
    void repeatAfter(double seconds);
    void tremble(float radius, float shrinkRate);
    // Where each state leads once its attack is done, by the stage reached.
    void runGromlets();
    void runBolts();
    void runLasers();

    void launchGromlets(float x, float y, Unsent z);
    void fireAimedBolts(float x, float y, Unsent z);
    void fireLaser();
    void sendFlyover();
    void showWarnings(float x, float y, Unsent z);
    void fireArcs(float x, float y, Unsent z);
    void dropStagePrizes();
    void showStageChange();
};
