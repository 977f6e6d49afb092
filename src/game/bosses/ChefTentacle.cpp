#include "game/bosses/ChefTentacle.h"

#include "engine/base/EngineCore.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/bosses/ThrowWedge.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerInfo.h"
#include "game/effects/BendSkin.h"
#include "game/effects/EffectSupport.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletBody.h"
#include "game/weapons/BulletLaunch.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(ChefTentacle, 0xEC70A106, Enemy);
OXA_REGISTER_NAMED_RPC(ChefTentacle, local_construct);
OXA_REGISTER_NAMED_RPC(ChefTentacle, local_setBend);
OXA_REGISTER_NAMED_RPC(ChefTentacle, local_setProjectile);
OXA_REGISTER_NAMED_RPC(ChefTentacle, local_setTarget);

using effects::HALF_PI;

namespace {

// The arm object stands at the tip; its one circle lies just beyond it.
constexpr struct {
    float x;
    float y;
    float radius;
} TIP_CIRCLE{10, 0, 25};
// The dish is held this far beyond the tip, along the tip's direction.
constexpr Vec3 HAND_PLACE{30, 0, 0};
// The strip's frames, the mirrored one for a shoulder on the left, and the
// picture drawn at the tip.
constexpr int ARM_FRAME = 0;
constexpr int FLIPPED_ARM_FRAME = 1;
constexpr int TIP_FRAME = 2;
constexpr int32_t SEGMENTS_HIGH_DETAIL = 16;
constexpr int32_t SEGMENTS_LOW_DETAIL = 8;
// The strip hangs from the middle of its left end.
constexpr int LEFT_MIDDLE = 4;
constexpr int32_t EMPTY_HAND = -1;
// Below this either way the strip lies straight, as the strip draws it.
constexpr float STRAIGHT = 0.001f;

}  // namespace

ChefTentacle::ChefTentacle()
{
    pSkin = findSkin(u"ironchefArm", TIP_FRAME);
    hand.position = HAND_PLACE;
}

bool ChefTentacle::isValidProjectile(int32_t frame)
{
    return frame < BulletLaunchFood::FRAMES;
}

void ChefTentacle::local_construct(Half x, Half y, Half, Half newBaseAngle, GameObject* attachObject)
{
    Enemy::local_construct();
    bFlipped = x < 0;
    baseAngle = newBaseAngle;
    formation::move(this).jumpTo(x, y, 0, attachObject);
    addBodyCircle(*this, TIP_CIRCLE.x, TIP_CIRCLE.y, TIP_CIRCLE.radius);
    // The strip and the hand wait where the arm waits until its first tick
    // hangs them at the shoulder: left where they were made, at the field's
    // middle, they would show there in the frame that brings the arm to a
    // client.
    arm.position = position;
    arm.updateVisuals();
    hand.setPostMatrix(&xform);
}

void ChefTentacle::netPostReplicate()
{
    Enemy::netPostReplicate();
    if (!arm.pSkin) {
        auto* strip = new BendSkin;
        strip->numSegments = effects::highDetail() ? SEGMENTS_HIGH_DETAIL : SEGMENTS_LOW_DETAIL;
        strip->setSourceSkin(findSkin(u"ironchefArm", bFlipped ? FLIPPED_ARM_FRAME : ARM_FRAME));
        strip->allocate();
        strip->setAnchor(LEFT_MIDDLE);
        arm.pSkin = strip;
        arm.bOwnsSkin = true;
    }
    showProjectile();
}

Vec3 ChefTentacle::tipOffset(float length, float angle)
{
    if (std::fabs(angle) < STRAIGHT)
        return {length, 0, 0};
    const float radius = length / angle;
    return {radius * std::sin(angle), radius * (1 - std::cos(angle)), 0};
}

float ChefTentacle::armLength() const
{
    return arm.pSkin ? arm.pSkin->width : 0;
}

void ChefTentacle::local_setBend(Half angle, Half, Half rate)
{
    bend.rate = rate;
    bend.setTarget(angle, 0);
}

void ChefTentacle::local_setProjectile(int32_t frame)
{
    projectileFrame = frame < 0 ? EMPTY_HAND : frame;
    showProjectile();
}

void ChefTentacle::showProjectile()
{
    Skin* dish = projectileFrame >= 0 ? findSkin(u"ironchefProjectiles", projectileFrame) : nullptr;
    if (dish == hand.pSkin)
        return;
    hand.pSkin = dish;
    hand.updateVisuals();
}

void ChefTentacle::local_setTarget(PlayerInfo* player)
{
    target.set(player);
}

PlayerInfo* ChefTentacle::getTarget() const
{
    return dynamic_cast<PlayerInfo*>(target.target);
}

float ChefTentacle::throwAngle() const
{
    const float side = bFlipped ? -1.0f : 1.0f;
    return baseAngle + bend.value - side * HALF_PI;
}

Vec3 ChefTentacle::handPosition()
{
    return hand.local2world(0, 0, 0);
}

void ChefTentacle::tick(double time, double dt)
{
    navigator->tick(time, dt);
    bend.advance(dt);
    placeOnBend();
    releaseDish();
    Enemy::tick(time, dt);
}

// The strip hangs at the shoulder; the arm object goes to the far end of the
// bent strip and faces the way the tip points, and the hand follows it.
void ChefTentacle::placeOnBend()
{
    if (auto* strip = static_cast<BendSkin*>(arm.pSkin))
        strip->setBend(bend.value);
    arm.position = navigator->position;
    arm.rotation = {0, 0, baseAngle};
    arm.updateVisuals();
    const Vec3 tip = tipOffset(armLength(), bend.value);
    const float c = std::cos(baseAngle);
    const float s = std::sin(baseAngle);
    position = arm.position + Vec3{c * tip.x - s * tip.y, s * tip.x + c * tip.y, 0};
    rotation = {0, 0, baseAngle + bend.value};
    updateVisuals();
    hand.setPostMatrix(&xform);
}

void ChefTentacle::releaseDish()
{
    ServerOnlyGuard guard;
    if (guard.bSkip || projectileFrame < 0)
        return;
    const PlayerInfo* player = getTarget();
    if (!player)
        return;
    const float side = bFlipped ? -1.0f : 1.0f;
    const float aim = throwAngle();
    const Vec3 from = handPosition();
    if (!throwWedge::holdsShip(player, from, aim, side, wedgeWidth))
        return;
    const int32_t frame = projectileFrame;
    auto* dish = formation::create<BulletLaunchFood>(
        [&](BulletLaunchFood& shot) { shot.rpc_local_fire(frame, from.x, from.y, Unsent(from.z), aim, DISH_SPEED); });
    GameController::current()->enemyShots->rpc_local_addChild(dish);
    rpc_local_setProjectile(EMPTY_HAND);
}

void ChefTentacle::render()
{
    arm.render();
    Enemy::render();
    hand.render();
    if (OXA_CORE->debugLevel & DEBUG_ENEMIES)
        throwWedge::draw(handPosition(), throwAngle(), bFlipped ? -1.0f : 1.0f, wedgeWidth);
}

void ChefTentacle::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    PlayerInfo* player = getTarget();
    packet.doObject(player);
    packet.doFloat16(baseAngle);
    bend.netSerializeContents(packet);
    packet.doInt(projectileFrame);
    packet.doBool(bFlipped);
    if (packet.bWriting)
        return;
    target.set(player);
    if (!isValidProjectile(projectileFrame)) {
        projectileFrame = EMPTY_HAND;
        packet.fail();
    }
}
