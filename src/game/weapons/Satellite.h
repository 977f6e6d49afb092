#pragma once

#include "game/app/StandIn.h"
#include "game/core/GameObject.h"
#include "game/enemies/FlatZ.h"

#include <cstdint>

// A side weapon that a broken container or a boss lets go: a pick-up that
// drifts through the field, bounces off its edges and expires. As a stand-in
// it is never docked and never fires.
class Satellite : public GameObject {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t TYPES = 4;
    static constexpr double LIFETIME = 15.0;

    static StandIn standIn;
    StandIn::Note note{standIn};

    // Type 0 to 3; any other is the program's own fault.
    static Satellite* createByType(int32_t type);

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    void local_spawn(float x, float y, FlatZ z);
    void local_setMotion(float x, float y, float vx, float vy);
    OXA_RPC(Satellite, local_spawn, RPC::EVERY_PEER)
    OXA_RPC(Satellite, local_setMotion, RPC::EVERY_PEER)

    int32_t satelliteType = 0;
    Vec3 velocity;
    double lifetime = LIFETIME;

private:
    void server_bounceAndExpire(double dt);
};
