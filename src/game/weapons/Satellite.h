#pragma once

#include "game/core/Dock.h"
#include "game/core/GameObject.h"
#include "game/effects/InterpolatedValue.h"
#include "engine/object/CallArguments.h"

#include <cstdint>
#include <memory>

class DiscSprite;

// A side weapon that a ship carries on one of its docks. Broken containers
// and dying bosses let it go as a pick-up that drifts, bounces off the
// field's edges and expires; a dock that takes it carries it with the ship,
// and it recoils when its type fires.
class Satellite : public GameObject {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t TYPES = 4;
    static constexpr double LIFETIME = 15.0;

    Satellite();
    ~Satellite() override;

    // Type 0 to 3; any other is the program's own fault.
    static Satellite* createByType(int32_t type);
    // Host: a satellite of a type the star system offers, set free at the
    // place as a pick-up.
    static void releaseAt(const Vec3& at);

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;

    virtual void local_spawn(Half x, Half y, Unsent z);
    // Null releases it as a pick-up.
    void local_install(Dock* newDock);
    void local_kick(Half value, Half rate);
    void local_setMotion(Half x, Half y, Unsent z, Half vx, Half vy, Unsent vz);
    void local_vanish();
    OXA_RPC(Satellite, local_spawn, RPC::EVERY_PEER)
    OXA_RPC(Satellite, local_install, RPC::EVERY_PEER)
    OXA_RPC(Satellite, local_kick, RPC::EVERY_PEER)
    OXA_RPC(Satellite, local_setMotion, RPC::EVERY_PEER)
    OXA_RPC(Satellite, local_vanish, RPC::EVERY_PEER)

    bool isDocked() const { return dock.target != nullptr; }
    Dock* getDock() const;

    int32_t dockKind = 0;
    int32_t satelliteType = 0;
    // Any a host names, so it may go first.
    OxaBaseRef dock{this};
    InterpolatedVector dockBlend{CURVE_QUADRATIC_OUT, 1.0f};
    InterpolatedValue kick{CURVE_QUADRATIC_OUT, 1.0f};
    Vec3 velocity;
    double lifetime = LIFETIME;
    // The glow round a free satellite, where the game is shown.
    std::unique_ptr<DiscSprite> corona;

protected:
    // The ship of the satellite's player on this peer; null while it has
    // none.
    const GameObject* ownerShip() const;

private:
    void followDock(double time, double dt);
    void server_bounceAndExpire(double dt);
    void server_releaseFromShip();
};
