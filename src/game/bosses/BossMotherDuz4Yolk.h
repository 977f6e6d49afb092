#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/effects/InterpolatedValue.h"
#include "game/enemies/Enemy.h"

#include <cstdint>

class BossMotherDuz4;

// The yolk inside the mother hen's shell and the one part whose death ends
// the fight. It hovers on a slow figure round the ship's centre, wobbles
// when hit, reddens as it weakens and fires three bolts every second. It
// draws the ship's frame behind and in front of itself and the egg white
// over it. Its death takes the whole ship; a yolk laid bare of every chip
// leaves satellites behind.
class BossMotherDuz4Yolk : public Enemy {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t FULL_HEALTH = 40000;
    static constexpr int32_t POINTS = 50000;
    static constexpr int SATELLITES = 3;

    BossMotherDuz4Yolk();

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    // Each peer that shows the fight reddens the yolk on its own; a peer
    // that joined during a jiggle squashes it from rest.
    void listPeerValues(PeerValues& values) const override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    using Enemy::local_construct;
    virtual void local_construct(OxaBase* ship, Half shipScale);
    OXA_RPC(BossMotherDuz4Yolk, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossMotherDuz4Yolk, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(BossMotherDuz4Yolk, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(BossMotherDuz4Yolk, local_attack, RPC::EVERY_PEER)

    BossMotherDuz4* getMother() const;

    OxaBaseRef mother{this};
    float yolkScale = 1.0f;
    // Runs from 1 to 0 over a second after each hit.
    InterpolatedValue jiggle{CURVE_LINEAR, 1.0f};
    Renderable structureBack;
    Renderable eggWhite;
    Renderable structureFront;

private:
    void placeLayers();
    void server_dropSatellites();
    void showDeath();
};
