#pragma once

#include "game/weapons/Bullet.h"

class Texture;

// The enemies' energy bolt: a straight shot at constant speed, animated on
// the displaying peers, that hurts a ship it touches. Its test sweeps the
// ship's own way since the previous frame, so a fast ship cannot slip
// through a slow bolt.
class BulletBolt : public Bullet {
public:
    OXA_DECLARE_CLASS()

    // How far beyond a ship's circle a bolt of size 1 reaches.
    static constexpr float HIT_REACH = 8.0f;

    BulletBolt();

    void tick(double time, double dt) override;
    // A bolt drawn before its first tick, as in the frame that brings it to
    // a client, or after a copy of the host's stand-in, shows its sheet's
    // frame.
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void listPeerValues(PeerValues& values) const override;

    void local_fire(Half x, Half y, Unsent z, Half heading, Half newSpeed);
    OXA_RPC(BulletBolt, local_fire, RPC::EVERY_PEER)

    Texture* sheet = nullptr;
    float animSpeed = 1.0f;
    float hitRadiusFactor = 1.0f;
    // Each bolt starts its animation at a frame of its own.
    float animPhase;
    float speed = 0;

protected:
    void setSheet(const char16_t* name);
    // The large variants: drawn and hitting that many times bigger.
    void setSize(float factor);

private:
    void animate(double dt);
};

class BulletBolt1 : public BulletBolt {
public:
    OXA_DECLARE_CLASS()
    BulletBolt1();
};

class BulletBolt1Cyan : public BulletBolt1 {
public:
    OXA_DECLARE_CLASS()
    BulletBolt1Cyan();
};

class BulletBolt1Large : public BulletBolt1 {
public:
    OXA_DECLARE_CLASS()
    BulletBolt1Large();
};

class BulletBolt1LargeMagenta : public BulletBolt1 {
public:
    OXA_DECLARE_CLASS()
    BulletBolt1LargeMagenta();
};

class BulletBolt2 : public BulletBolt {
public:
    OXA_DECLARE_CLASS()
    BulletBolt2();
};

class BulletBolt2Green : public BulletBolt2 {
public:
    OXA_DECLARE_CLASS()
    BulletBolt2Green();
};

class BulletBolt2Huge : public BulletBolt2 {
public:
    OXA_DECLARE_CLASS()
    BulletBolt2Huge();
};

class BulletBolt2HugeB : public BulletBolt2Huge {
public:
    OXA_DECLARE_CLASS()
    BulletBolt2HugeB();
};

class BulletBolt3 : public BulletBolt {
public:
    OXA_DECLARE_CLASS()
    BulletBolt3();
};

class BulletBolt3Yellow : public BulletBolt3 {
public:
    OXA_DECLARE_CLASS()
    BulletBolt3Yellow();
};

class BulletBolt4 : public BulletBolt {
public:
    OXA_DECLARE_CLASS()
    BulletBolt4();
};

class BulletBolt4Red : public BulletBolt4 {
public:
    OXA_DECLARE_CLASS()
    BulletBolt4Red();
};
