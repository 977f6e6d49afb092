#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/effects/InterpolatedValue.h"
#include "game/weapons/Bullet.h"

// An enemy beam that lives for a set time attached to the object that fired
// it: it fades in, hurts the ships it touches on every host tick while at
// full strength, fades out, and ends at once when its source dies.
class BulletBeam : public Bullet {
public:
    BulletBeam();

    void tick(double time, double dt) override;
    // The GameObject contents, then the life.
    void netSerializeContents(Packet& packet) override;

    // Life fraction from 0 to 1.
    float progress = 0;
    // Life fraction per second: the beam lives 1 / rate seconds.
    double rate = 0;
    // The share of the life spent fading in, and again fading out.
    double fadeFraction = 0;
    OxaBaseRef attachRef{this};

protected:
    // The launch's common part.
    void start(OxaBase* attach, float x, float y, float z, float heading, double newRate, double newFadeFraction);
    // Host, in the full-strength window: the first ship the beam touches.
    virtual bool touches(CollisionCircle& ship) const = 0;
    bool isFullStrength() const;
    void serializeLife(Packet& packet);
};

// A straight electric arc from a point on a boss.
class BulletElectricityArc : public BulletBeam {
public:
    OXA_DECLARE_CLASS()

    void local_fire(OxaBase* attach, float x, float y, float z, float heading, double newRate,
                    double newFadeFraction);
    OXA_RPC(BulletElectricityArc, local_fire, RPC::EVERY_PEER)

    float taper = 0;
    float scrollSpeed = 0;
    // Also the reach of the hit test.
    float length = 0;
    float arcWidth = 1.0f;
    float arcScale = 1.0f;

protected:
    bool touches(CollisionCircle& ship) const override;
};

// An arc that sweeps from one angle to another over its life.
class BulletElectricityArc2 : public BulletElectricityArc {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    void local_fireAnimated(OxaBase* attach, float x, float y, float z, float fromAngle, float toAngle,
                            double newRate, double newFadeFraction);
    OXA_RPC(BulletElectricityArc2, local_fireAnimated, RPC::EVERY_PEER)

    InterpolatedValue angleAnim{CURVE_SINE_IN_OUT, 0, true};
};

class BulletElectricityArcBeam : public BulletElectricityArc {
public:
    OXA_DECLARE_CLASS()
    BulletElectricityArcBeam();
};

class BulletElectricityArc2Beam : public BulletElectricityArc2 {
public:
    OXA_DECLARE_CLASS()
    BulletElectricityArc2Beam();
};

// A beam that opens from a line into a narrow cone across the whole field,
// holds and closes again; it hurts only while fully open.
class BulletTaper : public BulletBeam {
public:
    OXA_DECLARE_CLASS()

    void netSerializeContents(Packet& packet) override;

    void local_fire(OxaBase* attach, float x, float y, float z, float heading, float newMaxAngle, double newRate,
                    double newFadeFraction);
    OXA_RPC(BulletTaper, local_fire, RPC::EVERY_PEER)

    // The cone's opening now: fast first while it opens, the mirror image
    // while it closes.
    float openingAngle() const;

    float startWidth = 0;
    float scrollSpeed = 0;
    float pitch = 1.0f;
    float arcScale = 1.0f;
    float maxAngle = 0;

protected:
    bool touches(CollisionCircle& ship) const override;
};

class BulletTaperBlue : public BulletTaper {
public:
    OXA_DECLARE_CLASS()
    BulletTaperBlue();
};

class BulletTaperGold : public BulletTaper {
public:
    OXA_DECLARE_CLASS()
    BulletTaperGold();
};

class BulletTaperElectro : public BulletTaper {
public:
    OXA_DECLARE_CLASS()
    BulletTaperElectro();
};

class BulletTaperRings : public BulletTaper {
public:
    OXA_DECLARE_CLASS()
    BulletTaperRings();
};
