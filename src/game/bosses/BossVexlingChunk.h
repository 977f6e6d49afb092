#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/enemies/Enemy.h"

#include <cstdint>

class CollisionCircle;

// One square of the alien mothership's blocky picture. The chunks beneath
// it shield it: shots do it no harm until the chunk below and the two
// beside that one are all gone; then it is exposed for good, tinted, and
// fires straight down now and then. It falls out of the picture as a
// harmful piece when it dies.
class BossVexlingChunk : public Enemy {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t FRAMES = 7;
    static constexpr float RADIUS = 18.0f;
    // The whole ship moves in steps of this many units.
    static constexpr float GRID = 9.0f;
    static constexpr uint32_t EXPOSED_TINT = 0xFFFFD0FF;

    BossVexlingChunk();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    // The tint follows the exposure only where the fight is shown.
    void listPeerValues(PeerValues& values) const override;
    void local_onDeath(OxaBase* killer) override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;

    using Enemy::local_construct;
    virtual void local_construct(int32_t newFrame);
    static bool isValidFrame(int32_t value) { return value >= 0 && value < FRAMES; }
    bool isValidConstruct(int32_t value) const { return isValidFrame(value); }
    OXA_RPC(BossVexlingChunk, local_construct, RPC::EVERY_PEER, &BossVexlingChunk::isValidConstruct)
    OXA_RPC(BossVexlingChunk, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(BossVexlingChunk, local_attack, RPC::EVERY_PEER)

    void local_setNeighbours(BossVexlingChunk* newBelow, BossVexlingChunk* newBelowLeft,
                             BossVexlingChunk* newBelowRight);
    OXA_RPC(BossVexlingChunk, local_setNeighbours, RPC::EVERY_PEER)

    // No chunk beneath it is left.
    bool isUncovered() const;
    // Shots hurt it.
    bool isExposed() const;
    CollisionCircle* hitCircle() const;

    OxaBaseRef below{this};
    OxaBaseRef belowLeft{this};
    OxaBaseRef belowRight{this};
    int32_t frame = 0;

private:
    void server_expose();
    void server_dropRemains();
};
