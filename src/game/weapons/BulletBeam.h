#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/effects/InterpolatedValue.h"
#include "game/effects/PositionalSound.h"
#include "game/weapons/Bullet.h"

class BeamMeshSkin;
class ElectricityArcSkin;
class Skin;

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
    // The loop while the beam lives; it fades out with the beam, or over a
    // quarter second when the beam goes at once.
    PositionalSound loopSound;
    const char16_t* soundName = nullptr;
    // The picture stretched along the beam ("texture:frame").
    const char16_t* frameName = nullptr;

protected:
    // The launch's common part; where the game is shown the loop starts,
    // fading in over the opening.
    void start(OxaBase* attach, float x, float y, float z, float heading, double newRate, double newFadeFraction,
               float pitch);
    // On the clients: the picture follows the life. oldProgress is the life
    // before this tick.
    virtual void present(double time, double dt, float oldProgress) = 0;
    // The picture of the beam's frame; fatal when the class names no frame
    // or the game has no such picture.
    const Skin* frame(const char* function) const;
    // Every peer makes the beam's skin, anew with each full copy; the beam
    // owns it and destroys it with itself.
    void ownSkin(Skin* skin);
    // The loop fades out over the closing, from the tick it starts.
    void fadeLoopAtClosing(float oldProgress);
    // Host, in the full-strength window: the first ship the beam touches.
    virtual bool touches(CollisionCircle& ship) const = 0;
    bool isFullStrength() const;
    void serializeLife(Packet& packet);
};

// A straight electric arc from a point on a boss.
class BulletElectricityArc : public BulletBeam {
public:
    OXA_DECLARE_CLASS()

    void local_fire(OxaBase* attach, Half x, Half y, Unsent z, Half heading, HalfDouble newRate,
                    HalfDouble newFadeFraction);
    OXA_RPC(BulletElectricityArc, local_fire, RPC::EVERY_PEER)

    // The skin, with the Detail option's number of knots.
    void netPostReplicate() override;

    // How strong the arc is now: rising over the fade-in, 1 at full
    // strength, falling over the fade-out.
    float strength() const;
    ElectricityArcSkin* arcSkin() const;

    float taper = 0;
    float scrollSpeed = 0;
    // Also the reach of the hit test.
    float length = 0;
    float arcWidth = 1.0f;
    float arcScale = 1.0f;

protected:
    bool touches(CollisionCircle& ship) const override;
    void present(double time, double dt, float oldProgress) override;
};

// An arc that sweeps from one angle to another over its life.
class BulletElectricityArc2 : public BulletElectricityArc {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    void local_fireAnimated(OxaBase* attach, Half x, Half y, Unsent z, Half fromAngle, Half toAngle,
                            HalfDouble newRate, HalfDouble newFadeFraction);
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
    // The band across the field's diagonal, with the Detail option's mesh.
    void netPostReplicate() override;

    void local_fire(OxaBase* attach, Half x, Half y, Unsent z, Half heading, Half newMaxAngle, HalfDouble newRate,
                    HalfDouble newFadeFraction);
    OXA_RPC(BulletTaper, local_fire, RPC::EVERY_PEER)

    // The cone's opening now: fast first while it opens, the mirror image
    // while it closes.
    float openingAngle() const;
    BeamMeshSkin* meshSkin() const;

    float startWidth = 0;
    float scrollSpeed = 0;
    float pitch = 1.0f;
    float arcScale = 1.0f;
    float maxAngle = 0;
    // The diagonal of the play field: the beam reaches every corner.
    float beamLength = 0;

protected:
    bool touches(CollisionCircle& ship) const override;
    void present(double time, double dt, float oldProgress) override;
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
