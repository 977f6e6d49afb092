#pragma once

#include "game/enemies/SpinningDamageStage.h"

// The armoured container of the satellite waves: it turns slowly at a rate
// drawn once, dents frame by frame, and breaks open into one satellite
// pick-up for every player.
class Safebox : public SpinningDamageStage {
public:
    OXA_DECLARE_CLASS()

    // Where the waves turn a safebox round outside the field, in half widths
    // of the field.
    static constexpr float TURN_OUTSIDE = 1.1f * 1.1f;

    Safebox();

    void netSerializeContents(Packet& packet) override;
    void local_construct() override;
    // Where the game is shown: a ricochet off each hit that leaves it whole.
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    // Where the game is shown: sparks, debris, a clank and a small shake.
    void onDamageStageChanged() override;
    // The satellites; where the game is shown, shards, fireballs, a blast
    // and a big shake.
    void local_onDeath(OxaBase* killer) override;
    OXA_RPC(Safebox, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Safebox, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(Safebox, local_onDeath, RPC::EVERY_PEER)

private:
    void server_releaseSatellites();
    void showExplosion();
};
