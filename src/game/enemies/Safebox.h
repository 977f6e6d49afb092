#pragma once

#include "game/enemies/SpinningDamageStage.h"

// The armoured container of the satellite waves: it turns slowly at a rate
// drawn once, dents frame by frame, and breaks open into one satellite
// pick-up for every player.
class Safebox : public SpinningDamageStage {
public:
    OXA_DECLARE_CLASS()

    Safebox();

    void netSerializeContents(Packet& packet) override;
    void local_construct() override;
    void local_onDeath(OxaBase* killer) override;
    OXA_RPC(Safebox, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Safebox, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(Safebox, local_onDeath, RPC::EVERY_PEER)

private:
    void server_releaseSatellites();
};
