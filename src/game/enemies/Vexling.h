#pragma once

#include "game/enemies/Enemy.h"

#include <cstdint>

class Texture;

// The blocky alien of the vexling waves: it flips between its two frames
// every whole second of the game clock, stands on a 10-unit grid and now
// and then drops a slow shot straight down. Tougher and worth more later in
// each star system.
class Vexling : public Enemy {
public:
    OXA_DECLARE_CLASS()

    // Seven styles, each a pair of frames of the sheet.
    static constexpr int32_t MAX_ALIEN_TYPE = 6;

    Vexling();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void listPeerValues(PeerValues& values) const override;
    void netPostReplicate() override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    void local_onDeath(OxaBase* killer) override;

    using Enemy::local_construct;
    virtual void local_construct(int32_t newAlienType);
    bool isValidAlienType(int32_t type) const { return type >= 0 && type <= MAX_ALIEN_TYPE; }
    OXA_RPC(Vexling, local_construct, RPC::EVERY_PEER, &Vexling::isValidAlienType)
    OXA_RPC(Vexling, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(Vexling, local_attack, RPC::EVERY_PEER)

    // The frame drawn at a time of the peer's clock.
    static int32_t frameAt(int32_t alienType, double time);

    const Texture* alienSheet = nullptr;
    int32_t alienType = 0;

private:
    void showTypeFrame();
};
