#pragma once

#include "game/effects/PositionalSound.h"
#include "game/enemies/EnemyGroupDamageStage.h"

#include <array>
#include <cstdint>
#include <span>

class OxaBaseRef;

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
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    void updateDamageStageSkin() override;
    void onDamageStageChanged() override;
    OXA_RPC(BossCrab, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossCrab, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(BossCrab, local_onDeath, RPC::EVERY_PEER)

    // Where an encounter's crab hovers: a closed figure of eight through two
    // points either side of the centre line, at a fraction of the field's
    // top, both passed downwards at the tangent's length.
    struct HoverLoop {
        float height;
        float halfWidth;
        float tangent;
    };
    // An order of an encounter's script to one arm (by its place in the
    // crab's list; none when negative): a bend to joint angles from the tip
    // on, given for the right side, at a rate, or a laser shot of so many
    // seconds.
    using Pose = std::array<float, 4>;
    struct Bend {
        int arm = -1;
        Pose pose{};
        float rate = 0;
    };
    struct LaserShot {
        int arm = -1;
        double seconds = 0;
    };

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

protected:
    // From a full field's height above the centre down to the hover point,
    // then round and round the loop for the rest of the fight.
    void queueFlight(const HoverLoop& loop);
    void bendArms(std::span<const Bend> bends, std::span<const OxaBaseRef> arms);
    void fireLasers(std::span<const LaserShot> shots, std::span<const OxaBaseRef> arms);
    // The encounter's script and its arms, as a joining peer receives them.
    void serializeScript(Packet& packet, std::span<OxaBaseRef> arms);

private:
    void dropStagePrize();
    void showCrack();
    void showDeath();
};
