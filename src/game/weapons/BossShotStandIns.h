#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/app/StandIn.h"
#include "game/weapons/Bullet.h"

// The first boss's shots until the bolt and taper families land: each keeps
// the name, launch call and wire form its callers use, and does the least
// the fight needs.

// A large magenta bolt: flies straight and hurts the first ship it touches.
class BulletBolt1LargeMagenta : public Bullet {
public:
    OXA_DECLARE_CLASS()

    static constexpr float SCALE = 2.0f;
    // The bolt's own reach beyond a ship's circle.
    static constexpr float HIT_RADIUS = 8.0f * SCALE;

    BulletBolt1LargeMagenta();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    void local_fire(float x, float y, float z, float heading, float newSpeed);
    OXA_RPC(BulletBolt1LargeMagenta, local_fire, RPC::EVERY_PEER)

    float speed = 0;

    static StandIn standIn;
    StandIn::Note note{standIn};
};

// A beam of rings fixed to the object that fired it: it lives for its
// time and ends with its owner, but neither draws nor hurts.
class BulletTaperRings : public Bullet {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    void local_fire(OxaBase* attach, float x, float y, float z, float heading, float newMaxAngle, double newRate,
                    double newFadeFraction);
    OXA_RPC(BulletTaperRings, local_fire, RPC::EVERY_PEER)

    // Life fraction from 0 to 1, at rate per second.
    float progress = 0;
    double rate = 0;
    double fadeFraction = 0;
    float maxAngle = 0;
    OxaBaseRef attachRef{this};

    static StandIn standIn;
    StandIn::Note note{standIn};
};
