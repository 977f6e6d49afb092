#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/bosses/BossCrab.h"

#include <array>
#include <cstdint>

class CrabTentacleLaser;

// The laser crab: four laser arms in place of the throwing ones. It drops
// in like the first crab, hovers on a figure of eight a little lower, and
// runs one fixed cycle of shots for ever: short shots of the upper and the
// lower pair, two slow sweeps of the upper arms one after the other, and
// short shots of both pairs from new poses.
class BossCrabB : public BossCrab {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t HEALTH = 175000;
    static constexpr int32_t POINTS = 100000;
    static constexpr int TENTACLES = 4;
    // The arms in the order they are built: the upper pair, then the lower.
    enum Arm { L1, L2, L3, L4 };
    // The cycle's states; the crab flies in before the first.
    static constexpr int32_t FIRST_STATE = 1;
    static constexpr int32_t LAST_STATE = 9;

    BossCrabB();

    void netSerializeContents(Packet& packet) override;
    void local_onStateChange() override;
    void local_construct() override;
    OXA_RPC(BossCrabB, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossCrabB, local_onStateChange, RPC::EVERY_PEER)

    CrabTentacleLaser* tentacle(int index) const;

    std::array<OxaBaseRef, TENTACLES> tentacles{OxaBaseRef{this}, OxaBaseRef{this}, OxaBaseRef{this},
                                                OxaBaseRef{this}};
};
