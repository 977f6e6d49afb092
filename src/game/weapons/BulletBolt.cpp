/*
 * Launches, moves and draws the enemy bolts. local_fire sets place, heading and speed; after that
 * each tick moves the bolt first, lets the host test ships and visibility at the new position, and
 * then picks a sheet frame in the client role. The numbered families pick the sheet in their
 * constructors, and their variants run afterwards to add a colour or a size, so a new variant
 * needs no logic of its own. Drawing and hit testing share one size factor, set through setSize.
 */
#include "game/weapons/BulletBolt.h"

#include "engine/app/Oxa.h"
#include "engine/base/EngineCore.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/weapons/SheetFrames.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(BulletBolt, 0x60E2B9D9, Bullet);
OXA_REGISTER_CLASS_ID(BulletBolt1, 0xC7DBCD58, BulletBolt);
OXA_REGISTER_CLASS_ID(BulletBolt1Cyan, 0xECCEEE69, BulletBolt1);
OXA_REGISTER_CLASS_ID(BulletBolt1Large, 0xED204E03, BulletBolt1);
OXA_REGISTER_CLASS_ID(BulletBolt1LargeMagenta, 0x1ECA161E, BulletBolt1);
OXA_REGISTER_CLASS_ID(BulletBolt2, 0xE1F64671, BulletBolt);
OXA_REGISTER_CLASS_ID(BulletBolt2Green, 0xE1ADFF22, BulletBolt2);
OXA_REGISTER_CLASS_ID(BulletBolt2Huge, 0xE7CF919A, BulletBolt2);
OXA_REGISTER_CLASS_ID(BulletBolt2HugeB, 0x5947CD95, BulletBolt2Huge);
OXA_REGISTER_CLASS_ID(BulletBolt3, 0xFDDEC39D, BulletBolt);
OXA_REGISTER_CLASS_ID(BulletBolt3Yellow, 0xAA0F97CE, BulletBolt3);
OXA_REGISTER_CLASS_ID(BulletBolt4, 0xFE6C19FB, BulletBolt);
OXA_REGISTER_CLASS_ID(BulletBolt4Red, 0x852C8656, BulletBolt4);
OXA_REGISTER_RPC(BulletBolt, local_fire, 0x81379F81);

namespace {

// Sheet cycles a second: the phase runs from 0 to 1, so one pass through the sheet takes a quarter
// of a second.
constexpr float BOLT_ANIMATION_SPEED = 4.0f;

}  // namespace

BulletBolt::BulletBolt() : animPhase(float(oxaRandom()) / 65536.0f)
{
    setSkinNamed(u"debugGroup:0");
}

void BulletBolt::setSheet(const char16_t* name)
{
    sheet = static_cast<Texture*>(OXA->resourceManager->find(true, name));
    animSpeed = BOLT_ANIMATION_SPEED;
}

void BulletBolt::setSize(float factor)
{
    // The picture and the hit reach must grow together. Factor 6 draws the bolt six times as large
    // and gives a reach of 8 * 6 = 48 beyond a ship's circle.
    scale.x = scale.y = factor;
    hitRadiusFactor = factor;
    updateVisuals();
}

void BulletBolt::local_fire(Half x, Half y, Unsent z, Half heading, Half newSpeed)
{
    setOwner(nullptr);
    place(x, y, z, heading);
    speed = newSpeed;
}

void BulletBolt::tick(double time, double dt)
{
    position = position + direction * (speed * float(dt));
    updateVisuals();
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            assertServer();
            const float reach = HIT_REACH * hitRadiusFactor;
            // firstOf hands back a single circle, so one bolt reports at most one collision a
            // tick.
            if (CollisionCircle* circle = firstOf(hitList(false), [&](CollisionCircle& ship) {
                    return ship.sweepHitsPoint(position, reach);
                }))
                rpc_collideWithCircle(circle);
            testVisibility();
        }
    }
    if (THEROLE->isClient())
        animate(dt);
    Bullet::tick(time, dt);
}

void BulletBolt::render()
{
    // A step of zero leaves the phase alone and only puts up the frame that belongs to it.
    if (!showsSheetFrame(*this, sheet))
        animate(0);
    Bullet::render();
}

void BulletBolt::animate(double dt)
{
    // fmod keeps the sign of its first argument, so a negative phase stays negative and has to be
    // lifted into the range below.
    animPhase = std::fmod(animPhase + animSpeed * float(dt), 1.0f);
    if (animPhase < 0)
        animPhase += 1.0f;
    const int n = sheetFrameCount(sheet);
    // With 8 frames, phase 0.4 gives int(3.2), frame 3. The min covers a phase that rounding has
    // brought to exactly 1, which would otherwise index one past the last frame.
    showSheetFrame(*this, sheet, std::min(n - 1, int(float(n) * animPhase)));
}

// Only the peers that show the bolt animate it, each from its own frame.
void BulletBolt::listPeerValues(PeerValues& values) const
{
    Bullet::listPeerValues(values);
    values.own(pSkin);
}

void BulletBolt::netSerializeContents(Packet& packet)
{
    // This goes straight to GameObject's version, passing over Bullet's, and adds the speed, which
    // tick needs to carry the bolt on.
    GameObject::netSerializeContents(packet);
    packet.doFloat16(speed);
}

BulletBolt1::BulletBolt1()
{
    setSheet(u"bulletBolt1");
}

BulletBolt1Cyan::BulletBolt1Cyan()
{
    color = 0xFF00FFFF;
}

BulletBolt1Large::BulletBolt1Large()
{
    setSize(2.0f);
}

BulletBolt1LargeMagenta::BulletBolt1LargeMagenta()
{
    color = 0xFFFF00FF;
    // The parent is BulletBolt1, not BulletBolt1Large, so the size has to be set here again.
    setSize(2.0f);
}

BulletBolt2::BulletBolt2()
{
    setSheet(u"bulletBolt2");
}

BulletBolt2Green::BulletBolt2Green()
{
    color = 0xFF80FF00;
}

BulletBolt2Huge::BulletBolt2Huge()
{
    setSize(6.0f);
}

BulletBolt2HugeB::BulletBolt2HugeB()
{
    // Only the colour changes; the sheet and the size of 6 come from the two parent constructors.
    color = 0xFFFF0000;
}

BulletBolt3::BulletBolt3()
{
    setSheet(u"bulletBolt3");
}

BulletBolt3Yellow::BulletBolt3Yellow()
{
    color = 0xFFFFFF00;
}

BulletBolt4::BulletBolt4()
{
    setSheet(u"bulletBolt4");
}

BulletBolt4Red::BulletBolt4Red()
{
    color = 0xFFFF0000;
}
