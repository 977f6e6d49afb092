#pragma once

#include "game/enemies/Enemy.h"

#include <cstdint>
#include <memory>

class SpaceshipVisual;

// A computer-flown companion of one player's ship: every few seconds it
// swings out to a new place behind the ship, and while its player holds
// fire it shoots bursts of four fast bullets forward. Nothing hits it and it
// holds no wave open. The host picks its places and its shots; the calls
// carry them to every peer.
class Wingman : public Enemy {
public:
    OXA_DECLARE_CLASS()

    enum State : int32_t {
        STATE_IDLE = 0,
        STATE_ENTRY = 1,
        STATE_REPOSITION = 2,
        STATE_SHOT = 3,
    };
    static constexpr float PLACE_DISTANCE = 70.0f;
    static constexpr float SHOT_SPEED = 3000.0f;

    Wingman();
    ~Wingman() override;

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    void local_onStateChange() override;

    using Enemy::local_construct;
    virtual void local_construct(PlayerInfo* owner);
    void local_moveTo(Half pivotX, Half pivotY, Half pivotZ, Half x, Half y, Half z);
    void local_fire(Half x, Half y, Half z, Half heading);
    OXA_RPC(Wingman, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Wingman, local_onStateChange, RPC::EVERY_PEER)
    OXA_RPC(Wingman, local_moveTo, RPC::EVERY_PEER)
    OXA_RPC(Wingman, local_fire, RPC::EVERY_PEER)

    // The four shots' offsets in the ship's frame (x forward, y left) for
    // the burst counter: wide and narrow pairs in turn.
    static std::array<Vec3, 4> shotOffsets(int32_t counter);
    // The angle of a new place about the ship for a draw in [0, 1): always
    // on the rear half, at least pi / 16 behind the line across the ship.
    static float placeAngle(float viewAngle, float draw);

    // Where the game is shown: the ship picture.
    std::unique_ptr<SpaceshipVisual> visual;
    int32_t burstCounter = 0;
    float bank = 0;
    bool bFireRequest = false;

private:
    void enterEntry();
    void enterReposition();
    void enterShot();
    void server_pickPlace();
    void showShot(const Vec3& at, float heading);
    void tickBank(double dt);
    bool flysClassicShip() const;
};
