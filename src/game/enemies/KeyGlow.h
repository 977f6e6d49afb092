#pragma once

#include "game/core/GameObject.h"
#include "game/effects/InterpolatedValue.h"
#include "game/effects/SpriteEffects.h"

#include <cstdint>
#include <memory>

class Enemy;

// The halo around an enemy that drops a key when it dies now. It fades in,
// shows for a while, fades out and then goes; the enemy keeps it at its own
// place and may glow again once it is gone. Only peers that display animate
// and draw the halo; the host runs the timers alone.
class KeyGlow : public GameObject {
public:
    OXA_DECLARE_CLASS()

    enum State : int32_t {
        STATE_SHOWING = 1,
        STATE_FADING = 2,
        STATE_ENDING = 3,
    };
    static constexpr double SHOW_SECONDS = 15.0;
    static constexpr double FADE_SECONDS = 1.0;
    static constexpr float FADE_RATE = 2.0f;
    static constexpr uint32_t HALO_COLOUR = 0xFFFFFFA0;
    static constexpr double HALO_WOBBLE = 4.0;

    KeyGlow();

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    // The halo's size and place follow its bearer's scale and place, as
    // each peer keeps those.
    void listPeerValues(PeerValues& values) const override;
    void onStateChange() override;
    void local_onStateChange() override;

    // The halo's full size in world units.
    virtual void local_setSize(Half size);
    OXA_RPC(KeyGlow, local_setSize, RPC::EVERY_PEER)
    OXA_RPC(KeyGlow, local_onStateChange, RPC::EVERY_PEER)

    float sizeFactor = 0;
    InterpolatedValue alpha{CURVE_QUADRATIC_OUT, FADE_RATE, false};
    // Its rim wobbles; none without the game's pictures.
    std::unique_ptr<DiscSprite> halo;
    // The width of the halo's picture at scale 1.
    float haloWidth = 0;

private:
    // The enemy that keeps the glow at its place; null once it is gone.
    const Enemy* bearer() const;
};
