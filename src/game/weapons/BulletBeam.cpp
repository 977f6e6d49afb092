/*
 * Enemy beams whose look, sound, hits and end all follow from one life fraction, progress.
 * Constructors of the concrete classes copy a table row into the beam, the launch call places it
 * and starts its loop, and netPostReplicate builds the skin from those values. Each tick then
 * advances progress; the host tests ships and ends the beam, and clients redraw it through
 * present. Arcs change their width over the life, tapers their opening angle.
 */
#include "game/weapons/BulletBeam.h"

#include "engine/base/ErrorManager.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/StateCopy.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/effects/TrailSkin.h"
#include "game/weapons/Presentation.h"

#include <algorithm>
#include <cmath>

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
    const char16_t* sound;
    const char16_t* frame;
    // In texture repeats per second, unlike the taper's speed, which is in texels.
    float scrollSpeed;
    float taper;
    // World length, used unchanged by the hit test; the skin gets it divided by arcScale.
    float length;
    float arcWidth;
    float arcScale;
};

struct TaperKind {
    const char16_t* sound;
    const char16_t* frame;
    // World width at the emitter; with 0 the band starts as a point.
    float startWidth;
    // Texels per second: 1024 runs a texture period of 256 through four times a second, 192 three
    // quarters of it.
    float scrollSpeed;
    float pitch;
    float arcScale;
};

constexpr ArcKind ARC_BEAM{u"beam2b", u"electroBeam1:1", 4.0f, 0.75f, 2400, 1.0f, 3.0f};
constexpr ArcKind ARC2_BEAM{u"beam2b", u"electroBeam1:1", 4.0f, 0.75f, 1600, 3.0f, 2.0f};

constexpr TaperKind TAPER_BLUE{u"beam2a", u"taperBeamBlue:0", 16, 1024, 2.0f, 1.0f};
constexpr TaperKind TAPER_GOLD{u"beam1", u"taperBeamGold:0", 16, 1024, 1.0f, 1.0f};
constexpr TaperKind TAPER_ELECTRO{u"beam3", u"electroBeam1:2", 32, 1024, 0.5f, 2.0f};
constexpr TaperKind TAPER_RINGS{u"beam3", u"taperBeamRings:0", 0, 192, 1.0f, 2.0f};

// The beams start at their position and run along their heading.
constexpr int LEFT_EDGE = 4;
constexpr int ARC_KNOTS_HIGH = 16;
constexpr int ARC_KNOTS_LOW = 8;
// The arc's wobble over its unscaled length.
constexpr float ARC_WOBBLE = 256;
// The band's columns and rows at High detail, and otherwise.
constexpr int MESH_COLUMNS_HIGH = 32;
constexpr int MESH_ROWS_HIGH = 4;
constexpr int MESH_COLUMNS_LOW = 8;
constexpr int MESH_ROWS_LOW = 2;
// The band's texture repeats every 256 texels.
constexpr float TEXTURE_PERIOD = 256;

void apply(BulletElectricityArc& arc, const ArcKind& kind)
{
    arc.soundName = kind.sound;
    arc.frameName = kind.frame;
    arc.scrollSpeed = kind.scrollSpeed;
    arc.taper = kind.taper;
    arc.length = kind.length;
    arc.arcWidth = kind.arcWidth;
    arc.arcScale = kind.arcScale;
}

void apply(BulletTaper& beam, const TaperKind& kind)
{
    beam.soundName = kind.sound;
    beam.frameName = kind.frame;
    beam.startWidth = kind.startWidth;
    beam.scrollSpeed = kind.scrollSpeed;
    beam.pitch = kind.pitch;
    beam.arcScale = kind.arcScale;
}

}  // namespace

BulletBeam::BulletBeam()
{
    // A beam must outlive its hits: otherwise the first ship touched would end it.
    bDestroyOnHit = false;
}

void BulletBeam::start(OxaBase* attach, float x, float y, float z, float heading, double newRate,
                       double newFadeFraction, float pitch)
{
    setOwner(nullptr);
    attachRef.set(attach);
    place(x, y, z, heading);
    rate = newRate;
    fadeFraction = newFadeFraction;
    // The life values are set before this return, because a peer that shows nothing still has to
    // run the beam.
    if (!weaponsPresented() || !soundName)
        return;
    if (Sound* sound = findWeaponSound(soundName))
        loopSound.play(sound, x, y, z, pitch, 1.0f, rate > 0 ? fadeFraction / rate : 0.0);
}

const Skin* BulletBeam::frame(const char* function) const
{
    if (!frameName)
        assertionFailed(u"Assertion failed.", "classprop_pRefQuad != NULL", function, __FILE__, __LINE__);
    return effects::findSkin(frameName);
}

void BulletBeam::ownSkin(Skin* skin)
{
    // Only a skin made for this beam is destroyed when a new one replaces it; one set by other
    // means is left alone.
    if (bOwnsSkin && pSkin)
        pSkin->destroy();
    pSkin = skin;
    bOwnsSkin = true;
    updateVisuals();
}

void BulletBeam::fadeLoopAtClosing(float oldProgress)
{
    const float closing = float(1 - fadeFraction);
    // True only in the tick that crosses the mark, so the fade is not restarted. With a share of
    // 0.1 the mark is 0.9: a step from 0.89 to 0.91 stops the loop, the next to 0.93 does not.
    if (oldProgress < closing && closing <= progress && loopSound.isPlaying())
        loopSound.stop(rate > 0 ? fadeFraction / rate : 0.0);
}

bool BulletBeam::isFullStrength() const
{
    // Both ends belong to the window. A share above 0.5 leaves it empty, and such a beam never
    // hurts.
    return fadeFraction <= progress && progress <= 1 - fadeFraction;
}

void BulletBeam::tick(double time, double dt)
{
    // Kept from before the step, so that present can tell which marks this tick crossed.
    const float oldProgress = progress;
    progress += float(rate * dt);
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            if (isFullStrength()) {
                assertServer();
                // At most one ship is hit per tick, the first in list order, and it is hit again
                // in each later tick while it still touches.
                if (CollisionCircle* ship = firstOf(hitList(false), [this](CollisionCircle& c) { return touches(c); }))
                    rpc_collideWithCircle(ship);
            }
            if (progress >= 1 || !attachRef.target)
                bDead = true;
        }
    }
    if (THEROLE->isClient())
        present(time, dt, oldProgress);
    Bullet::tick(time, dt);
}

void BulletBeam::netSerializeContents(Packet& packet)
{
    // Goes straight to GameObject's contents, passing over Bullet's; the order of the calls is the
    // wire form.
    GameObject::netSerializeContents(packet);
    serializeLife(packet);
}

void BulletBeam::serializeLife(Packet& packet)
{
    packet.doFloat16(progress);
    doDoubleAsFloat16(packet, rate);
    doDoubleAsFloat16(packet, fadeFraction);
}

void BulletElectricityArc::local_fire(OxaBase* attach, Half x, Half y, Unsent z, Half heading, HalfDouble newRate,
                                      HalfDouble newFadeFraction)
{
    start(attach, x, y, z, heading, newRate, newFadeFraction, 1.0f);
    setScaleXY(arcScale);
}

void BulletElectricityArc::netPostReplicate()
{
    Bullet::netPostReplicate();
    const Skin* source = frame("BulletElectricityArc::netPostReplicate");
    auto* skin = new ElectricityArcSkin(ElectricityArcSkin::WAVE,
                                        effects::highDetail() ? ARC_KNOTS_HIGH : ARC_KNOTS_LOW);
    skin->setSourceSkin(source);
    // The object's scale enlarges the skin again, so the length is divided by it first: 2400 / 3
    // gives 800, drawn 2400 long.
    skin->setArc(length / arcScale, ARC_WOBBLE / length, 0);
    skin->taper = taper;
    skin->widthScale = arcWidth;
    skin->setAlignment(LEFT_EDGE);
    ownSkin(skin);
}

ElectricityArcSkin* BulletElectricityArc::arcSkin() const
{
    return dynamic_cast<ElectricityArcSkin*>(pSkin);
}

float BulletElectricityArc::strength() const
{
    const float f = float(fadeFraction);
    // With a share of 0.25, progress 0.125 gives 0.5, the middle gives 1 and 0.875 gives 0.5
    // again. With a share of 0 the middle case covers the whole life, so neither division is
    // reached before progress passes 1.
    if (progress < f)
        return std::clamp(progress / f, 0.0f, 1.0f);
    if (progress <= 1 - f)
        return 1;
    return std::clamp((1 - progress) / f, 0.0f, 1.0f);
}

void BulletElectricityArc::present(double time, double dt, float oldProgress)
{
    fadeLoopAtClosing(oldProgress);
    ElectricityArcSkin* skin = arcSkin();
    if (!skin)
        return;
    const double travelled = scrollSpeed * time;
    // The whole repeats are dropped while still in double, so a long running time costs no
    // precision: 41.2 repeats give an offset of -0.2.
    skin->uOffset = -float(travelled - std::floor(travelled));
    skin->widthScale = arcWidth * strength();
    skin->tick(time, dt);
}

bool BulletElectricityArc::touches(CollisionCircle& ship) const
{
    // The ray has no width of its own, so neither arcWidth nor the current strength affects a hit.
    return ship.rayHit(position, angle, length, 0, true);
}

void BulletElectricityArc2::local_fireAnimated(OxaBase* attach, Half x, Half y, Unsent z, Half fromAngle,
                                               Half toAngle, HalfDouble newRate, HalfDouble newFadeFraction)
{
    local_fire(attach, x, y, z, fromAngle, newRate, newFadeFraction);
    // The sweep shares the beam's rate, so both run on the same time scale.
    angleAnim.rate = float(newRate);
    angleAnim.setValue(fromAngle);
    angleAnim.setTarget(toAngle, 0);
}

void BulletElectricityArc2::tick(double time, double dt)
{
    // The sweep moves before the base tick, so the host's hit test uses this tick's heading.
    angleAnim.advance(dt);
    setAngle(angleAnim.value);
    rotation.z = angleAnim.value;
    updateVisuals();
    BulletElectricityArc::tick(time, dt);
}

void BulletElectricityArc2::netSerializeContents(Packet& packet)
{
    BulletElectricityArc::netSerializeContents(packet);
    angleAnim.netSerializeContents(packet);
}

BulletElectricityArcBeam::BulletElectricityArcBeam()
{
    apply(*this, ARC_BEAM);
}

BulletElectricityArc2Beam::BulletElectricityArc2Beam()
{
    apply(*this, ARC2_BEAM);
}

void BulletTaper::local_fire(OxaBase* attach, Half x, Half y, Unsent z, Half heading, Half newMaxAngle,
                             HalfDouble newRate, HalfDouble newFadeFraction)
{
    start(attach, x, y, z, heading, newRate, newFadeFraction, pitch);
    setScaleXY(arcScale);
    maxAngle = newMaxAngle;
}

void BulletTaper::netPostReplicate()
{
    Bullet::netPostReplicate();
    if (const GameController* game = GameController::current()) {
        const auto [left, top, right, bottom] = game->getPlayRect();
        // No two points of the field lie further apart than its diagonal: 800 by 600 gives 1000.
        // Without a current game the length stays as it was.
        beamLength = std::hypot(right - left, top - bottom);
    }
    const Skin* source = frame("BulletTaper::netPostReplicate");
    const bool bHigh = effects::highDetail();
    auto* mesh = new BeamMeshSkin(bHigh ? MESH_COLUMNS_HIGH : MESH_COLUMNS_LOW, bHigh ? MESH_ROWS_HIGH : MESH_ROWS_LOW);
    mesh->setSourceSkin(source);
    mesh->bWorldUV = true;
    mesh->bKeepAspect = false;
    const float reach = beamLength / arcScale;
    // Both widths are only a start; present replaces them from the life on each client tick.
    mesh->setShape(reach, 8, 8);
    mesh->setAlignment(LEFT_EDGE);
    ownSkin(mesh);
}

BeamMeshSkin* BulletTaper::meshSkin() const
{
    return dynamic_cast<BeamMeshSkin*>(pSkin);
}

// The band is startWidth wide at the emitter and opens with the cone
// towards the far end, its texture streaming along it.
void BulletTaper::present(double, double dt, float oldProgress)
{
    BeamMeshSkin* mesh = meshSkin();
    if (mesh) {
        // Wrapping at the period keeps the offset small without a visible jump: 250 plus 20
        // becomes 14 after 270 passes 256.
        mesh->uvOrigin.x = std::fmod(mesh->uvOrigin.x + scrollSpeed * float(dt), TEXTURE_PERIOD);
        // With a start width of 16, a length of 1000 and an opening of 0.1 radians the far end is
        // about 116 wide; at 0 the band is an even strip.
        const float farWidth = startWidth + beamLength * std::sin(openingAngle());
        mesh->setShape(beamLength / arcScale, startWidth / arcScale, farWidth / arcScale);
    }
    fadeLoopAtClosing(oldProgress);
}

float BulletTaper::openingAngle() const
{
    const float f = float(fadeFraction);
    if (progress < f) {
        // Halfway through the fade-in the cone already has 0.75 of maxAngle.
        const float x = std::clamp(progress / f, 0.0f, 1.0f);
        return maxAngle * (1 - (1 - x) * (1 - x));
    }
    if (progress <= 1 - f)
        return maxAngle;
    // x runs from 0 to 1 over the closing, which is also fast first: halfway through, 0.25 of
    // maxAngle is left.
    const float x = std::clamp((progress - (1 - f)) / f, 0.0f, 1.0f);
    return maxAngle * (1 - x) * (1 - x);
}

bool BulletTaper::touches(CollisionCircle& ship) const
{
    // Tests the cone that present draws; as tick asks only at full strength, its opening is then
    // maxAngle.
    return ship.beamHit(position, angle, openingAngle(), true);
}

void BulletTaper::netSerializeContents(Packet& packet)
{
    // The parts are written one by one because maxAngle goes between the object's contents and the
    // life.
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
