#include "game/weapons/BulletBeam.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"

#include <algorithm>

OXA_REGISTER_CLASS_ID(BulletElectricityArc, 0x5D25BCBF, Bullet);
OXA_REGISTER_CLASS_ID(BulletElectricityArc2, 0x3D87F1DC, BulletElectricityArc);
OXA_REGISTER_CLASS_ID(BulletElectricityArcBeam, 0x01DD54E0, BulletElectricityArc);
OXA_REGISTER_CLASS_ID(BulletElectricityArc2Beam, 0xEE862D9D, BulletElectricityArc2);
OXA_REGISTER_CLASS_ID(BulletTaper, 0x7E781044, Bullet);
OXA_REGISTER_CLASS_ID(BulletTaperBlue, 0x20F49E2C, BulletTaper);
OXA_REGISTER_CLASS_ID(BulletTaperGold, 0x20F767AA, BulletTaper);
OXA_REGISTER_CLASS_ID(BulletTaperElectro, 0x9464C3FF, BulletTaper);
OXA_REGISTER_CLASS_ID(BulletTaperRings, 0x40A82987, BulletTaper);
OXA_REGISTER_RPC(BulletElectricityArc, local_fire, 0x6F3846E7);
OXA_REGISTER_RPC(BulletElectricityArc2, local_fireAnimated, 0x57ADAD44);
OXA_REGISTER_RPC(BulletTaper, local_fire, 0x0DF6042C);

namespace {

// The constants of one class of arc or taper, as their tables give them.
struct ArcKind {
    float scrollSpeed;
    float taper;
    float length;
    float arcWidth;
    float arcScale;
};

struct TaperKind {
    float startWidth;
    float scrollSpeed;
    float pitch;
    float arcScale;
};

constexpr ArcKind ARC_BEAM{4.0f, 0.75f, 2400, 1.0f, 3.0f};
constexpr ArcKind ARC2_BEAM{4.0f, 0.75f, 1600, 3.0f, 2.0f};

constexpr TaperKind TAPER_BLUE{16, 1024, 2.0f, 1.0f};
constexpr TaperKind TAPER_GOLD{16, 1024, 1.0f, 1.0f};
constexpr TaperKind TAPER_ELECTRO{32, 1024, 0.5f, 2.0f};
constexpr TaperKind TAPER_RINGS{0, 192, 1.0f, 2.0f};

// Life values travel as 16-bit floats.
void doHalf(Packet& packet, double& value)
{
    float half = float(value);
    packet.doFloat16(half);
    if (!packet.bWriting)
        value = half;
}

void apply(BulletElectricityArc& arc, const ArcKind& kind)
{
    arc.scrollSpeed = kind.scrollSpeed;
    arc.taper = kind.taper;
    arc.length = kind.length;
    arc.arcWidth = kind.arcWidth;
    arc.arcScale = kind.arcScale;
}

void apply(BulletTaper& beam, const TaperKind& kind)
{
    beam.startWidth = kind.startWidth;
    beam.scrollSpeed = kind.scrollSpeed;
    beam.pitch = kind.pitch;
    beam.arcScale = kind.arcScale;
}

}  // namespace

BulletBeam::BulletBeam()
{
    bDestroyOnHit = false;
}

void BulletBeam::start(OxaBase* attach, float x, float y, float z, float heading, double newRate,
                       double newFadeFraction)
{
    setOwner(nullptr);
    attachRef.set(attach);
    place(x, y, z, heading);
    rate = newRate;
    fadeFraction = newFadeFraction;
}

bool BulletBeam::isFullStrength() const
{
    return fadeFraction <= progress && progress <= 1 - fadeFraction;
}

void BulletBeam::tick(double time, double dt)
{
    progress += float(rate * dt);
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            if (isFullStrength()) {
                assertServer();
                if (CollisionCircle* ship = firstOf(hitList(false), [this](CollisionCircle& c) { return touches(c); }))
                    rpc_collide(ship);
            }
            if (progress >= 1 || !attachRef.target)
                bDead = true;
        }
    }
    Bullet::tick(time, dt);
}

void BulletBeam::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    serializeLife(packet);
}

void BulletBeam::serializeLife(Packet& packet)
{
    packet.doFloat16(progress);
    doHalf(packet, rate);
    doHalf(packet, fadeFraction);
}

void BulletElectricityArc::local_fire(OxaBase* attach, float x, float y, float z, float heading, double newRate,
                                      double newFadeFraction)
{
    start(attach, x, y, z, heading, newRate, newFadeFraction);
    setScaleXY(arcScale);
}

bool BulletElectricityArc::touches(CollisionCircle& ship) const
{
    return ship.rayHit(position, angle, length, 0, true);
}

void BulletElectricityArc2::local_fireAnimated(OxaBase* attach, float x, float y, float z, float fromAngle,
                                               float toAngle, double newRate, double newFadeFraction)
{
    local_fire(attach, x, y, z, fromAngle, newRate, newFadeFraction);
    angleAnim.rate = float(newRate);
    angleAnim.setValue(fromAngle);
    angleAnim.setTarget(toAngle, 0);
}

void BulletElectricityArc2::tick(double time, double dt)
{
    angleAnim.advance(dt);
    setAngle(angleAnim.value);
    rotation.z = angleAnim.value;
    updateVisuals();
    BulletElectricityArc::tick(time, dt);
}

void BulletElectricityArc2::netSerializeContents(Packet& packet)
{
    BulletElectricityArc::netSerializeContents(packet);
    angleAnim.serialize(packet);
}

BulletElectricityArcBeam::BulletElectricityArcBeam()
{
    apply(*this, ARC_BEAM);
}

BulletElectricityArc2Beam::BulletElectricityArc2Beam()
{
    apply(*this, ARC2_BEAM);
}

void BulletTaper::local_fire(OxaBase* attach, float x, float y, float z, float heading, float newMaxAngle,
                             double newRate, double newFadeFraction)
{
    start(attach, x, y, z, heading, newRate, newFadeFraction);
    setScaleXY(arcScale);
    maxAngle = newMaxAngle;
}

float BulletTaper::openingAngle() const
{
    const float f = float(fadeFraction);
    if (progress < f) {
        const float x = std::clamp(progress / f, 0.0f, 1.0f);
        return maxAngle * (1 - (1 - x) * (1 - x));
    }
    if (progress <= 1 - f)
        return maxAngle;
    const float x = std::clamp((progress - (1 - f)) / f, 0.0f, 1.0f);
    return maxAngle * (1 - x) * (1 - x);
}

bool BulletTaper::touches(CollisionCircle& ship) const
{
    return ship.beamHit(position, angle, openingAngle(), true);
}

void BulletTaper::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    packet.doFloat16(maxAngle);
    serializeLife(packet);
}

BulletTaperBlue::BulletTaperBlue()
{
    apply(*this, TAPER_BLUE);
}

BulletTaperGold::BulletTaperGold()
{
    apply(*this, TAPER_GOLD);
}

BulletTaperElectro::BulletTaperElectro()
{
    apply(*this, TAPER_ELECTRO);
}

BulletTaperRings::BulletTaperRings()
{
    apply(*this, TAPER_RINGS);
}
