#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/effects/InterpolatedValue.h"
#include "game/effects/PositionalSound.h"
#include "game/weapons/Bullet.h"

#include <cstdint>

class Sound;
class WeaponBeam;

// The mouth of a beam that stays on while the trigger is held. Once per
// shot of its weapon the host looks for the nearest enemy circle in a cone
// in front of it, ends the beam on that circle's edge and deals its damage
// there; the peers that show the game draw the beam, two flares and a loop
// that changes between a miss and a hit sound. Its position is its offset
// in the ship's frame.
class OutletContinuous : public BulletOutlet {
public:
    OXA_DECLARE_CLASS()

    // What tells the three beams apart.
    struct Look {
        int32_t damageKind;
        const char16_t* missSound;
        const char16_t* hitSound;
        const char16_t* flareSkin;
        uint32_t flareColor;
        float flareScale;
        bool bWidthByStrength;
        uint32_t glintColor;
    };

    OutletContinuous() = default;
    ~OutletContinuous() override;

    void tick(double time, double dt) override;
    // With the enemies' debug view on, the search cone's two sides as well.
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z) override;

    // Host: the pulse of one shot; without damage only the target is sought.
    virtual void server_onFire(bool bDoDamage);
    virtual void local_construct(PlayerInfo* owner, Half x, Half y, Unsent z, Half newAngleOffset, Half newWidth,
                                 int32_t newDamage, Half newStrength);
    void local_setTarget(CollisionCircle* circle);
    void local_setActive(bool on);
    OXA_RPC(OutletContinuous, local_construct, RPC::EVERY_PEER)
    OXA_RPC(OutletContinuous, local_setTarget, RPC::EVERY_PEER)
    OXA_RPC(OutletContinuous, local_setActive, RPC::EVERY_PEER)

    CollisionCircle* getTarget() const { return static_cast<CollisionCircle*>(target.target); }
    // The frequency ratio of the loop.
    float loopPitch() const { return 0.85f + 0.3f * strength; }

    WeaponBeam* beam = nullptr;
    Renderable* muzzleFlare = nullptr;
    Renderable* hitFlare = nullptr;
    Sound* missSound = nullptr;
    Sound* hitSound = nullptr;
    float flareScale = 1.0f;
    float beamWidthByStrength = 1.0f;
    float strength = 0;
    // Sideways bend of the beam while it holds a target, -1 to 1.
    InterpolatedValue bend{CURVE_LINEAR, 20.0f};
    OxaBaseRef target{this};
    PositionalSound loopSound;
    float angleOffset = 0;
    // Full opening angle of the search cone.
    float width = 0;
    bool bOn = false;

protected:
    // The class's constants; the beam renderable is made only where the game
    // is shown.
    void setLook(const Look& look, WeaponBeam* (*makeBeam)());

private:
    // The nearest counting circle in the cone, by its edge's distance from
    // the start; null when none or its entry point is outside the play
    // field. The entry point is left in end.
    CollisionCircle* search(const Vec3& start, float heading, Vec3& end) const;
    void playLoop(Sound* sound);
    void showBeam(double dt);
    void showTarget(const CollisionCircle& circle, const Vec3& start, float thickness, float flare);
    void showMiss(const Vec3& start, float heading, float thickness);

    uint32_t glintColor = 0xFFFFFFFF;
    // The sound the loop plays now.
    Sound* looping = nullptr;
};

class OutletCrazy : public OutletContinuous {
public:
    OXA_DECLARE_CLASS()
    OutletCrazy();
    // The crazy ribbon is as thick as the beam is strong.
    void netPostReplicate() override;
    OXA_RPC(OutletCrazy, local_onCollideAt, RPC::EVERY_PEER)
};

class OutletLightning : public OutletContinuous {
public:
    OXA_DECLARE_CLASS()
    OutletLightning();
    OXA_RPC(OutletLightning, local_onCollideAt, RPC::EVERY_PEER)
};

class OutletPlasma : public OutletContinuous {
public:
    OXA_DECLARE_CLASS()
    OutletPlasma();
    OXA_RPC(OutletPlasma, local_onCollideAt, RPC::EVERY_PEER)
};
