#pragma once

#include "game/effects/InterpolatedValue.h"
#include "engine/object/CallArguments.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/PlayerBullets.h"
#include "game/weapons/Shockwave.h"

#include <memory>

class ParticleExhaust;
class Texture;

// An invisible flame puff of the flamethrower satellite: it travels 400
// units in half a second, growing, burns every enemy circle it overlaps at
// each pass (harder the nearer the satellite), puts out the enemy shots it
// touches, and is gone after the first pass that burns something.
class BulletFlamethrower : public Bullet {
public:
    OXA_DECLARE_CLASS()

    BulletFlamethrower();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    virtual void local_fire(PlayerInfo* owner, Half x, Half y, Unsent z, Half heading);
    void local_setDamage(int32_t amount) { damage = amount; }
    OXA_RPC(BulletFlamethrower, local_fire, RPC::EVERY_PEER)
    OXA_RPC(BulletFlamethrower, local_setDamage, RPC::EVERY_PEER)

    InterpolatedVector path{CURVE_LINEAR, 2.0f};
    double damageTimer = 0;
    double damageInterval = 0.045;

private:
    void showReach(float radius);
    void server_burn(float progress, float radius, double dt);
    void server_quenchShots(float radius);
};

// A slow shot that flies straight, hits the first enemy circle it touches
// and bursts into a shock wave of its player.
class BulletBlast : public BulletStraight {
public:
    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // Its frames turn only where the game is shown.
    void listPeerValues(PeerValues& values) const override;
    void local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z) override;

    void local_fire(PlayerInfo* owner, Half x, Half y, Unsent z, Half heading, Half newSpeed);

    Texture* sheet = nullptr;
    float animPhase;

protected:
    BulletBlast(const Shockwave::Blast& blast, const char16_t* sheetName);

    // What the hit does besides the damage, on every peer.
    virtual void local_afterHit() {}
    // The look of the burst, where the game is shown.
    virtual void showBurst() = 0;
    virtual void animate(double dt) = 0;

private:
    Shockwave::Blast blast;
};

// The flu gun's pulsing glob.
class BulletFluGlop : public BulletBlast {
public:
    OXA_DECLARE_CLASS()

    BulletFluGlop();
    OXA_RPC(BulletFluGlop, local_fire, RPC::EVERY_PEER)
    OXA_RPC(BulletFluGlop, local_onCollideAt, RPC::EVERY_PEER)

protected:
    void showBurst() override;
    void animate(double dt) override;
};

// The rocket satellite's rocket: its hit also wipes every enemy shot from
// the field.
class BulletRocket : public BulletBlast {
public:
    OXA_DECLARE_CLASS()

    BulletRocket();
    ~BulletRocket() override;

    void render() override;
    OXA_RPC(BulletRocket, local_fire, RPC::EVERY_PEER)
    OXA_RPC(BulletRocket, local_onCollideAt, RPC::EVERY_PEER)

    std::unique_ptr<ParticleExhaust> exhaust;

protected:
    // Every enemy shot in the field is gone.
    void local_afterHit() override;
    void showBurst() override;
    void animate(double dt) override;
};
