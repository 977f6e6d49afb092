/*
 * Runs a crab's throwing arm, which loads a cup at its tip and hurls the load at a player. A
 * launch order stores rate, count and cargo and starts the throw state; throw and load then
 * alternate, one swing each, until the count is used up and the arm rests. The states fill the
 * cup, choose its target and bend the arm. The cup's own tick decides on the release: when the
 * target lies in its wedge, or when a throw state has told it to let go. The three subclasses
 * supply only the joint angles of the poses.
 */
#include "game/bosses/CrabTentacleLaunch.h"

#include "engine/base/Angles.h"
#include "engine/base/EngineCore.h"
#include "engine/base/ErrorManager.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/bosses/ThrowWedge.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/enemies/Enemy.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletBody.h"
#include "game/weapons/BulletLaunch.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(CrabSegmentLaunch, 0xEB234626, CrabSegment);
OXA_REGISTER_NAMED_RPC(CrabSegmentLaunch, local_construct);
OXA_REGISTER_NAMED_RPC(CrabSegmentLaunch, local_setCargo);
OXA_REGISTER_NAMED_RPC(CrabSegmentLaunch, local_setTarget);
OXA_REGISTER_NAMED_RPC(CrabSegmentLaunch, local_setLaunchNow);
OXA_REGISTER_NAMED_RPC(CrabSegmentLaunch, local_launchCargo);
OXA_REGISTER_CLASS_ID(CrabTentacleLaunch, 0x6578B523, CrabTentacle);
OXA_REGISTER_NAMED_RPC(CrabTentacleLaunch, local_construct);
OXA_REGISTER_NAMED_RPC(CrabTentacleLaunch, local_launch);
OXA_REGISTER_NAMED_RPC(CrabTentacleLaunch, local_onStateChange);
OXA_REGISTER_CLASS_ID(CrabTentacleLaunchA, 0x148F59C4, CrabTentacleLaunch);
OXA_REGISTER_CLASS_ID(CrabTentacleLaunchB, 0x148F59C5, CrabTentacleLaunch);
OXA_REGISTER_CLASS_ID(CrabTentacleLaunchC, 0x148F59C6, CrabTentacleLaunch);

namespace {


// The cup's circle in its own frame; its radius shrinks with the chain.
constexpr float CUP_CIRCLE_X = -38;
constexpr float CUP_CIRCLE_Y = -2;
constexpr float CUP_CIRCLE_RADIUS = 24;
// The load lies in the cup's bowl, across it.
constexpr Vec3 CARGO_PLACE{55, 0, 0};
constexpr float CARGO_TURN = -HALF_PI;
// The cup's scale in the chain by the arm's number of armoured links.
constexpr float CUP_SCALE_AFTER_TWO = 0.75f;
constexpr float CUP_SCALE_OTHERWISE = 0.5625f;

// updateCargoSkin reads the skin and local_launchCargo the speed from the same row, so the rows
// must stay in the order of the cargo type constants.
struct CargoKind {
    const char16_t* skin;
    float speed;
};
// By cargo type; type 0 holds nothing.
constexpr CargoKind CARGO[CrabSegmentLaunch::CARGO_TYPES] = {
    {nullptr, 0}, {u"chick", 256}, {u"chick", 192}, {u"gromletLaunch", 512}, {u"gromletLaunch", 320}};

template <class Shot>
void throwShot(float x, float y, Unsent z, float angle, float speed)
{
    auto* shot = formation::create<Shot>([&](Shot& s) { s.rpc_local_fire(x, y, z, angle, speed); });
    GameController::current()->enemyShots->rpc_local_addChild(shot);
}

}  // namespace

CrabSegmentLaunch::CrabSegmentLaunch()
{
    // The load lies in the cup's own frame and never moves within it; the tick hangs it on the
    // cup's matrix.
    cargoSprite.position = CARGO_PLACE;
    cargoSprite.rotation = {0, 0, CARGO_TURN};
}

void CrabSegmentLaunch::local_construct(Half x, Half y, Unsent, Half newScale, Half newParentScale, bool mirrored)
{
    constructLink(x, y, newScale, newParentScale, mirrored);
    addBodyCircle(*this, CUP_CIRCLE_X, CUP_CIRCLE_Y, CUP_CIRCLE_RADIUS * parentScale);
}

void CrabSegmentLaunch::netPostReplicate()
{
    CrabSegment::netPostReplicate();
    pSkin = findSkin(u"bossCrabAttachments", 0);
    updateVisuals();
    // The load hangs on the cup and would shrink with the chain. At a chain scale of 0.5625 it
    // gets 1 / 0.5625, about 1.78, and so keeps its full size on every arm.
    cargoSprite.setScaleXY(1.0f / parentScale);
    updateCargoSkin();
}

void CrabSegmentLaunch::updateCargoSkin()
{
    // The type is an index into CARGO, so it is checked before the table is read.
    if (cargoType < 0 || cargoType >= CARGO_TYPES)
        OXA_FATAL(u"Unknown cargo type.");
    const CargoKind& kind = CARGO[cargoType];
    cargoSprite.pSkin = kind.skin ? findSkin(kind.skin, 0) : nullptr;
    cargoSprite.updateVisuals();
}

void CrabSegmentLaunch::local_setCargo(int32_t newCargo)
{
    cargoType = newCargo;
    updateCargoSkin();
}

void CrabSegmentLaunch::local_setTarget(PlayerInfo* player)
{
    target.set(player);
}

void CrabSegmentLaunch::local_setLaunchNow(bool flag)
{
    bLaunchNow = flag;
}

PlayerInfo* CrabSegmentLaunch::getTarget() const
{
    return dynamic_cast<PlayerInfo*>(target.target);
}

float CrabSegmentLaunch::aimAngle() const
{
    auto& self = const_cast<CrabSegmentLaunch&>(*this);
    // The cup's own rotation.z holds just its last joint. Two points along its x axis, taken into
    // the world, give the direction with every joint of the chain in it.
    const Vec3 p0 = self.local2world(0, 0, 0);
    const Vec3 p1 = self.local2world(1, 0, 0);
    const float side = bMirrored ? -1.0f : 1.0f;
    // The throw goes across the cup, a quarter turn to one side: a cup pointing at angle 0 throws
    // at -pi / 2, a mirrored one at pi / 2. The result is not wrapped and can go down to -3 pi / 2
    // or up to 3 pi / 2.
    return std::atan2(p1.y - p0.y, p1.x - p0.x) - side * HALF_PI;
}

bool CrabSegmentLaunch::targetInWedge(float aim) const
{
    const float side = bMirrored ? -1.0f : 1.0f;
    auto& self = const_cast<CrabSegmentLaunch&>(*this);
    return throwWedge::holdsShip(getTarget(), self.local2world(0, 0, 0), aim, side, aimWidth);
}

void CrabSegmentLaunch::tick(double time, double dt)
{
    CrabSegment::tick(time, dt);
    cargoSprite.setPostMatrix(&xform);
    ServerOnlyGuard guard;
    // An empty cup or a missing target stops the throw, even when bLaunchNow is set; the load then
    // stays in the cup.
    if (!guard.bSkip && cargoType != CARGO_NONE && getTarget()) {
        // One aim serves both the wedge test and the shot, so the load leaves in the direction
        // that was tested.
        const float aim = aimAngle();
        if (bLaunchNow || targetInWedge(aim)) {
            const Vec3 p0 = local2world(0, 0, 0);
            rpc_local_launchCargo(p0.x, p0.y, Unsent(p0.z), aim);
        }
    }
    // The order lasts one tick, used or not. If it stayed set while the cup was empty, the next
    // load would fly off as soon as it was put in.
    bLaunchNow = false;
}

void CrabSegmentLaunch::local_launchCargo(Half x, Half y, Unsent z, Half angle)
{
    switch (cargoType) {
    case CARGO_CHICK_FAST:
    case CARGO_CHICK:
        throwShot<BulletLaunchChick>(x, y, z, angle, CARGO[cargoType].speed);
        break;
    case CARGO_GROMLET_FAST:
    case CARGO_GROMLET:
        throwShot<BulletLaunchGromlet>(x, y, z, angle, CARGO[cargoType].speed);
        break;
    default:
        break;
    }
    // The cup is emptied last because the switch and the speed both read cargoType. Once it is
    // empty the tick's test fails until the next load, so one load gives one shot.
    rpc_local_setCargo(CARGO_NONE);
}

void CrabSegmentLaunch::render()
{
    Enemy::render();
    cargoSprite.render();
    if (OXA_CORE->debugLevel & DEBUG_ENEMIES)
        drawWedge();
}

void CrabSegmentLaunch::drawWedge()
{
    throwWedge::draw(local2world(0, 0, 0), aimAngle(), bMirrored ? -1.0f : 1.0f, aimWidth);
}

void CrabSegmentLaunch::netSerializeContents(Packet& packet)
{
    CrabSegment::netSerializeContents(packet);
    PlayerInfo* player = getTarget();
    packet.doObject(player);
    packet.doInt(cargoType);
    packet.doBool(bLaunchNow);
    if (packet.bWriting)
        return;
    target.set(player);
    // The type will index CARGO, so a bad one from the packet is replaced by an empty cup before
    // the packet is failed.
    if (!isValidCargo(cargoType)) {
        cargoType = CARGO_NONE;
        packet.fail();
    }
}

void CrabTentacleLaunch::local_construct(Half x, Half y, Unsent z, Half heading, int32_t segmentCount)
{
    CrabTentacle::local_construct(x, y, z, heading, segmentCount);
    // The links are counted before the cup joins, since segments() would count the cup as well.
    // Two links end at 1.0 * 0.75 = 0.75, three at 1.0 * 0.75 * 0.75 = 0.5625.
    const float cupScale = segments().size() == 2 ? CUP_SCALE_AFTER_TWO : CUP_SCALE_OTHERWISE;
    formation::spawn<CrabSegmentLaunch>(formation::inGroup(this), LINK_LENGTH, 0.0f, z, 1.0f, cupScale, x < 0);
    // The rest state comes after the cup is spawned, because a pose gives its angles from the tip
    // and the cup is the tip.
    rpc_local_gotoState(STATE_REST, 0.0);
}

CrabSegmentLaunch* CrabTentacleLaunch::getLaunchSegment() const
{
    // The cup must stay the group's last child; it is looked up by that place alone.
    auto* cup = dynamic_cast<CrabSegmentLaunch*>(static_cast<OxaBase*>(lastChild));
    OXA_ASSERT(cup != NULL);
    return cup;
}

bool CrabTentacleLaunch::hasItsParts() const
{
    // The same lookup as in getLaunchSegment, but an arm without its cup gives false here instead
    // of tripping the assertion.
    return dynamic_cast<const CrabSegmentLaunch*>(static_cast<const OxaBase*>(lastChild)) != nullptr;
}

bool CrabTentacleLaunch::isValidLaunch(float rate, int32_t count, int32_t cargo, double) const
{
    // The rate must be above 0 because a swing lasts 1 / rate seconds; NaN fails the comparison
    // too. A count of 0 is allowed and sends the arm from the throw state straight to rest.
    return rate > 0 && count >= 0 && cargo >= 0 && cargo < CrabSegmentLaunch::CARGO_TYPES;
}

void CrabTentacleLaunch::local_launch(Half rate, int32_t count, int32_t cargo, HalfDouble delay)
{
    // The count is the number of loads. With rate 0.5 and count 2 a swing takes 2 seconds: throw
    // with an empty cup, load at 2 s, throw at 4 s, load at 6 s, and at 8 s the throw state finds
    // no launches left and goes to rest. A new order overwrites what was left of the old one.
    launchRate = rate;
    launchesLeft = count;
    launchCargoType = cargo;
    rpc_local_gotoState(STATE_THROW, delay);
}

float CrabTentacleLaunch::swishPitch(float rate)
{
    // Rates from 0.5 to 1 map to 0 to 1, so 0.75 gives 0.5; slower and faster arms stay at the
    // ends.
    return std::clamp((rate - 0.5f) / 0.5f, 0.0f, 1.0f);
}

void CrabTentacleLaunch::local_onStateChange()
{
    // This is also the time the root joint takes for a pose. The joints after it finish sooner, so
    // a state lasts until the whole arm has arrived.
    const double swing = 1.0 / double(launchRate);
    switch (state) {
    case STATE_REST:
        setPose(POSE_REST);
        break;
    case STATE_THROW:
        // A load still in the cup goes at the cup's next tick, with its target inside the wedge or
        // not. This comes before the count is looked at, so the last load is let go as well.
        getLaunchSegment()->rpc_local_setLaunchNow(true);
        if (launchesLeft > 0) {
            --launchesLeft;
            setPose(POSE_THROW);
            rpc_local_gotoState(STATE_LOAD, swing);
        } else {
            rpc_local_gotoState(STATE_REST, 0.0);
        }
        break;
    case STATE_LOAD: {
        // Cargo and target are set together for each load, and the target is drawn anew, so one
        // order can throw at several players.
        CrabSegmentLaunch* cup = getLaunchSegment();
        cup->rpc_local_setCargo(launchCargoType);
        cup->rpc_local_setTarget(static_cast<MyRootObject*>(THEROLE->root)->findRandomPlayerInfo());
        setPose(POSE_WIND_UP);
        const float pitch = swishPitch(launchRate);
        playSoundAt(u"swish", position, pitch, pitch);
        rpc_local_gotoState(STATE_THROW, swing);
        break;
    }
    default:
        break;
    }
}

// The plain arm goes through its states, loads and throws, but does not bend; the subclasses
// override this with their angles.
void CrabTentacleLaunch::setPose(int32_t)
{
}

void CrabTentacleLaunch::bendTo(const Poses& poses, int32_t pose)
{
    // Other pose numbers are ignored, which keeps the index below within the table. The pose
    // constants must stay consecutive, in the tables' order.
    if (pose < POSE_REST || pose > POSE_WIND_UP)
        return;
    const std::array<float, 4>& a = poses[size_t(pose - POSE_REST)];
    rpc_local_setJointAngles(a[0], a[1], a[2], a[3], launchRate);
}

void CrabTentacleLaunch::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    formation::serializeScriptState(packet, *this);
    packet.doFloat16(launchRate);
    packet.doInt(launchesLeft);
    packet.doInt(launchCargoType);
    if (packet.bWriting)
        return;
    // The swing divides by the rate, so a bad packet leaves a usable rate of 1 with nothing to
    // launch. The delay is not part of the packet, hence the 0.
    if (!isValidLaunch(launchRate, launchesLeft, launchCargoType, 0)) {
        launchRate = 1.0f;
        launchesLeft = 0;
        launchCargoType = CrabSegmentLaunch::CARGO_NONE;
        packet.fail();
    }
}

namespace {

// The three poses of each kind of throwing arm: rest, throw and wind-up,
// each the tip's angle first.
constexpr CrabTentacleLaunch::Poses POSES_A = {{{PI / 4, -PI / 2, -3 * PI / 8, 0},
                                                {PI / 4, 5 * PI / 8, PI / 2, 0},
                                                {-PI / 8, -PI / 2, -PI / 4, 0}}};
// The fourth angle goes to a joint with three or more links between it and the arm's end: with
// three armoured links and the cup that is the root, which stays at 0. With two armoured links it
// is unused.
constexpr CrabTentacleLaunch::Poses POSES_B = {{{PI / 8, -PI / 2, -PI / 4, 0},
                                                {PI / 2, 3 * PI / 4, PI / 4, 0},
                                                {PI / 4, -PI / 2, -PI / 4, 0}}};
// This differs from POSES_B only in the tip's rest angle, 3 pi / 8 instead of pi / 8.
constexpr CrabTentacleLaunch::Poses POSES_C = {{{3 * PI / 8, -PI / 2, -PI / 4, 0},
                                                {PI / 2, 3 * PI / 4, PI / 4, 0},
                                                {PI / 4, -PI / 2, -PI / 4, 0}}};

}  // namespace

// The three kinds differ in nothing but the table they pass on; timing, loading and release are
// shared.
void CrabTentacleLaunchA::setPose(int32_t pose)
{
    bendTo(POSES_A, pose);
}

void CrabTentacleLaunchB::setPose(int32_t pose)
{
    bendTo(POSES_B, pose);
}

void CrabTentacleLaunchC::setPose(int32_t pose)
{
    bendTo(POSES_C, pose);
}
