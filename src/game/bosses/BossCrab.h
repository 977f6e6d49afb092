#pragma once

#include "game/effects/PositionalSound.h"
#include "game/enemies/EnemyGroupDamageStage.h"

#include <array>
#include <cstdint>

// The giant robotic space crab: a body of five layers whose shell plates
// crack stage by stage, one circle that takes the players' shots, and arms
// (its members) that do all of its fighting. It drops a power-up at every
// new stage and clears the field of enemy shots when it dies. Each
// encounter is a subclass that gives it health, arms, flight and script.
class BossCrab : public EnemyGroupDamageStage {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t DAMAGE_STAGES = 5;
    static constexpr int LAYERS = 5;

    BossCrab();

    void tick(double time, double dt) override;
    void render() override;
    void netPostReplicate() override;
    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, float x, float y, FlatZ z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    void updateDamageStageSkin() override;
    void onDamageStageChanged() override;
    OXA_RPC(BossCrab, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossCrab, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(BossCrab, local_onDeath, RPC::EVERY_PEER)

    // The frame of the body sheet that a layer shows at a stage.
    static int layerFrame(int layer, int32_t stage);

    PositionalSound loopSound;
    std::array<Renderable, LAYERS> bodyLayers;
    // An arm and its root link take their places from what they hang on as
    // it was a tick before, so the crab is whole from its third tick: one
    // that has only just arrived is not drawn yet, rather than for a few
    // frames in pieces at the field's centre.
    static constexpr int TICKS_TO_PLACE = 3;
    int ticksShown = 0;

private:
    void dropStagePrize();
    void showCrack();
    void showDeath();
};
