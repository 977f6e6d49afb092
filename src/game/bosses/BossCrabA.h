#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/bosses/BossCrab.h"

#include <array>
#include <cstdint>

class CrabTentacleLaunch;

// The first crab: four throwing arms. It drops in from above, hovers on a
// slow figure of eight near the top, and for ever alternates a long phase
// in which every arm throws three chicks with a short one in which its
// engine whines at double pitch and every arm throws one gromlet.
class BossCrabA : public BossCrab {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t HEALTH = 50000;
    static constexpr int32_t POINTS = 80000;
    static constexpr int TENTACLES = 4;

    enum State : int32_t {
        STATE_CHICKS = 1,
        STATE_GROMLETS = 2,
    };

    BossCrabA();

    void netSerializeContents(Packet& packet) override;
    void local_onStateChange() override;
    void local_construct() override;
    OXA_RPC(BossCrabA, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossCrabA, local_onStateChange, RPC::EVERY_PEER)

    CrabTentacleLaunch* tentacle(int index) const;

    std::array<OxaBaseRef, TENTACLES> tentacles{OxaBaseRef{this}, OxaBaseRef{this}, OxaBaseRef{this},
                                                OxaBaseRef{this}};

private:
    void buildTentacles();
};
