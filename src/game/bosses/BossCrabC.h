#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/bosses/BossCrab.h"

#include <array>
#include <cstdint>

class CrabTentacle;

// The king crab: six arms, four that throw and two lasers between them,
// in a field zoomed out. It drops in like the other crabs, hovers on a wide
// figure of eight, and runs one fixed cycle for ever: three volleys of
// throws, each faster than the one before, the first two each followed by
// the two lasers sweeping side by side across the field, and at the end a
// slow sweep of both lasers turning outwards.
class BossCrabC : public BossCrab {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t HEALTH = 200000;
    static constexpr int32_t POINTS = 400000;
    static constexpr int TENTACLES = 6;
    // The arms in the order they are built: the throwing pairs, upper then
    // lower, and the lasers.
    enum Arm { T1, T2, T3, T4, L5, L6 };
    // The cycle's states; the crab flies in before the first.
    static constexpr int32_t FIRST_STATE = 1;
    static constexpr int32_t LAST_STATE = 10;

    BossCrabC();

    void netSerializeContents(Packet& packet) override;
    void local_onStateChange() override;
    void local_construct() override;
    OXA_RPC(BossCrabC, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossCrabC, local_onStateChange, RPC::EVERY_PEER)

    CrabTentacle* tentacle(int index) const;

    std::array<OxaBaseRef, TENTACLES> tentacles{OxaBaseRef{this}, OxaBaseRef{this}, OxaBaseRef{this},
                                                OxaBaseRef{this}, OxaBaseRef{this}, OxaBaseRef{this}};
};
