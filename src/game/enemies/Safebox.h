#pragma once

#include "game/enemies/EnemyDamageStage.h"

class Texture;

// The armoured container of the satellite waves: it turns slowly at a rate
// drawn once, dents frame by frame, and breaks open into one satellite
// pick-up for every player.
class Safebox : public EnemyDamageStage {
public:
    OXA_DECLARE_CLASS()

    Safebox();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_construct() override;
    void local_onDeath(OxaBase* killer) override;
    void updateDamageStageSkin() override;
    OXA_RPC(Safebox, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Safebox, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(Safebox, local_onDeath, RPC::EVERY_PEER)

    const Texture* safeSheet = nullptr;
    float spin = 0;

private:
    void server_releaseSatellites();
};
