#pragma once

#include "engine/media/Renderable.h"
#include "engine/object/OxaBaseRef.h"
#include "game/enemies/Enemy.h"

#include <memory>

class ElectricityArcSkin;
class PositionalSound;
class StretchSprite;

// An electric beam stretched between two enemies, its posts: it switches
// on and off on a fixed rhythm and, while on, zaps every ship that crosses
// it. It cannot be shot, and dies when either post is gone.
class Fence : public Enemy {
public:
    OXA_DECLARE_CLASS()

    enum Step : int32_t { STEP_OFF = 0, STEP_ON = 1 };
    static constexpr double WARNING_LEAD = 1.0;
    static constexpr int32_t ZAP_DAMAGE = 1000;

    Fence();
    ~Fence() override;

    void tick(double time, double dt) override;
    // The beam while on, the warning strip before it comes on, and the
    // posts' ends always.
    void render() override;
    void netSerializeContents(Packet& packet) override;
    // The beam stands between its posts and turns with them, as each peer
    // holds their places.
    void listPeerValues(PeerValues& values) const override;
    void local_onStateChange() override;
    // A beam that goes out while on sparks where both its ends are seen.
    void local_onDeath(OxaBase* killer) override;

    using Enemy::local_construct;
    virtual void local_construct(Enemy* newPostA, Enemy* newPostB, Half newPostRadius, Half newOnTime,
                                 Half newOffTime, Half startDelay, Half newScale);
    void local_zap(CollisionCircle* circle, Half x, Half y, Unsent z);
    bool isValidConstruct(Enemy* newPostA, Enemy* newPostB, float newPostRadius, float newOnTime, float newOffTime,
                          float startDelay, float newScale) const;
    bool isZappable(CollisionCircle* circle, float, float, Unsent) const;
    OXA_RPC(Fence, local_construct, RPC::EVERY_PEER, &Fence::isValidConstruct)
    OXA_RPC(Fence, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(Fence, local_onStateChange, RPC::EVERY_PEER)
    OXA_RPC(Fence, local_zap, RPC::EVERY_PEER, &Fence::isZappable)

    Enemy* getPostA() const { return static_cast<Enemy*>(postA.target); }
    Enemy* getPostB() const { return static_cast<Enemy*>(postB.target); }
    bool isOn() const { return state == STEP_ON; }
    // The warning strip shows: the last second before the beam comes on.
    bool showsWarning() const { return state == STEP_OFF && warningTimer <= 0; }

    OxaBaseRef postA{this};
    OxaBaseRef postB{this};
    float beamLength = 0;
    double warningTimer = 0;
    float postRadius = 0;
    float onTime = 0;
    float offTime = 0;
    // Made only where the game is shown: the strip, the posts' ends and the
    // loop while the beam is on. The beam's arc is the fence's own skin on
    // every peer.
    Renderable postSpriteA;
    Renderable postSpriteB;
    std::unique_ptr<StretchSprite> warningSprite;
    std::unique_ptr<PositionalSound> beamSound;

private:
    ElectricityArcSkin* arcSkin() const;
    void followPosts(double time, double dt);
    void showBeam(double time, double dt);
    void placeSprites(double dt, float beamAngle);
    void server_zapCrossingShips(float beamAngle);
    void server_dieWithoutPost();
};
