/*
 * Runs an electric beam between two enemies as a two-step state machine in which each step, on
 * entry, books the change to the other. Each tick lays the beam anew from the posts' places, and
 * the hit test, arc and sprites work from the length, position and angle this leaves. The host
 * alone looks for ships that cross the beam and for missing posts, and announces both by
 * replicated calls. The posts must be set before the first tick, or the host takes the fence for
 * one that has lost them.
 */
#include "game/enemies/Fence.h"

#include "engine/media/Texture.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/StateCopy.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlaceListing.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/effects/PositionalSound.h"
#include "game/effects/SoundAt.h"
#include "game/effects/SpriteEffects.h"
#include "game/effects/StripSkin.h"
#include "game/weapons/Presentation.h"

#include <array>
#include <cmath>
#include <optional>

OXA_REGISTER_CLASS_ID(Fence, 0x052BF6A1, Enemy);
OXA_REGISTER_RPC(Fence, local_construct, 0xD4D5E7C9);
OXA_REGISTER_RPC(Fence, local_onDeath, 0x7C7FBB67);
OXA_REGISTER_RPC(Fence, local_onStateChange, 0x2CC77F08);
OXA_REGISTER_RPC(Fence, local_zap, 0xE1CF4C3C);

namespace {

constexpr int ARC_KNOTS_HIGH = 16;
constexpr int ARC_KNOTS_LOW = 8;
constexpr float ARC_TAPER = 0.25f;
constexpr float WARNING_SCROLL = -0.25f;
constexpr uint32_t WARNING_COLOUR = 0xFF80FF00;
// The beam's texture runs along it two widths a second.
constexpr double BEAM_SCROLL = 2.0;
constexpr int LEFT_EDGE = 4;
constexpr double LOOP_FADE_IN = 0.25;

}  // namespace

Fence::Fence()
{
    bCountsForStats = false;
    auto* arc = new ElectricityArcSkin(ElectricityArcSkin::WAVE, effects::highDetail() ? ARC_KNOTS_HIGH : ARC_KNOTS_LOW);
    arc->setSourceSkin(effects::findSkin(u"electroBeam1:0"));
    arc->taper = ARC_TAPER;
    pSkin = arc;
    bOwnsSkin = true;
    updateVisuals();
    Skin* post = effects::findSkin(u"fenceEndpoint:0");
    postSpriteA.pSkin = post;
    postSpriteB.pSkin = post;
    warningSprite = std::make_unique<StretchSprite>(effects::findSkin(u"warningBeam:0"), WARNING_SCROLL);
    warningSprite->color = WARNING_COLOUR;
}

Fence::~Fence() = default;

ElectricityArcSkin* Fence::arcSkin() const
{
    // The cast is unchecked and rests on the constructor: a skin of another type in pSkin would
    // break each use of the arc.
    return static_cast<ElectricityArcSkin*>(pSkin);
}

// The posts are not looked at here; a fence that lacks one is left to server_dieWithoutPost. Each
// number must be finite and at least 0, so NaN, infinity and -0.5 are refused while 0 passes.
bool Fence::isValidConstruct(Enemy*, Enemy*, float newPostRadius, float newOnTime, float newOffTime, float startDelay,
                             float newScale) const
{
    for (float value : {newPostRadius, newOnTime, newOffTime, startDelay, newScale}) {
        if (!std::isfinite(value) || value < 0)
            return false;
    }
    return true;
}

// Only a player's circle is zapped.
bool Fence::isZappable(CollisionCircle* circle, float, float, Unsent) const
{
    return circle && dynamic_cast<PlayerObject*>(circle->getOwner());
}

void Fence::local_construct(Enemy* newPostA, Enemy* newPostB, Half newPostRadius, Half newOnTime, Half newOffTime,
                            Half startDelay, Half newScale)
{
    Enemy::local_construct();
    postA.set(newPostA);
    postB.set(newPostB);
    postRadius = newPostRadius;
    onTime = newOnTime;
    offTime = newOffTime;
    setScaleXY(newScale);
    rpc_local_gotoState(STEP_ON, startDelay);
    // Counts down to the warning, not to the beam: a delay of 3 gives 2, which leaves the strip
    // the last second. A delay under 1 starts below zero, and the strip shows at once.
    warningTimer = startDelay - WARNING_LEAD;
}

// Booking the other step on entry is what keeps the rhythm going: with offTime 2 and onTime 3 a
// full cycle takes 5 seconds. A step that booked nothing would hold the fence there.
void Fence::local_onStateChange()
{
    if (state == STEP_OFF) {
        beamSound.reset();
        warningTimer = offTime - WARNING_LEAD;
        rpc_local_gotoState(STEP_ON, offTime);
    } else if (state == STEP_ON) {
        if (weaponsPresented()) {
            beamSound = std::make_unique<PositionalSound>();
            if (Sound* loop = findWeaponSound(u"plasmaMiss"))
                beamSound->play(loop, position.x, position.y, position.z, 1.0f, 1.0f, LOOP_FADE_IN);
        }
        rpc_local_gotoState(STEP_OFF, onTime);
    }
}

void Fence::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    if (!isFieldPresented() || state != STEP_ON)
        return;
    const Vec3 start = position;
    const Vec3 end = start + angleToDirection(rotation.z) * beamLength;
    // Left, top, right, bottom; not bound by name, as clang's lambdas cannot
    // capture structured bindings.
    const std::array<float, 4> rect = GameController::current()->getPlayRect();
    const auto inside = [&rect](const Vec3& p) {
        // The top edge is the larger y. Left and top count as inside, right and bottom do not:
        // between -400 and 400, x = -400 passes and x = 400 fails.
        return rect[0] <= p.x && p.x < rect[2] && rect[3] < p.y && p.y <= rect[1];
    };
    if (inside(start) && inside(end))
        playSoundAt(u"electricSpark1", (start + end) * 0.5f, -0.1f, 0.1f);
}

void Fence::local_zap(CollisionCircle* circle, Half x, Half y, Unsent z)
{
    if (circle->getOwner())
        circle->getOwner()->takeDamage(this, ZAP_DAMAGE, DAMAGE_LIGHTNING, x, y, z, circle);
}

void Fence::tick(double time, double dt)
{
    // Without both posts this changes nothing, so a fence that falls keeps its last place and
    // length, from which local_onDeath works out the beam's two ends.
    followPosts(time, dt);
    server_dieWithoutPost();
    Enemy::tick(time, dt);
}

// The beam starts a post's radius from post A and ends as far short of
// post B.
void Fence::followPosts(double time, double dt)
{
    const Enemy* a = getPostA();
    const Enemy* b = getPostB();
    if (!a || !b)
        return;
    const Vec3 d = b->position - a->position;
    const float beamAngle = std::atan2(d.y, d.x);
    // Posts 300 apart with a radius of 20 leave a beam of 260. Posts closer than two radii give a
    // negative length, for which server_zapCrossingShips does nothing.
    beamLength = std::sqrt(d.x * d.x + d.y * d.y) - 2 * postRadius;
    position = a->position + angleToDirection(beamAngle) * postRadius;
    rotation.z = beamAngle;
    showBeam(time, dt);
    updateVisuals();
    if (state == STEP_OFF && THEROLE->isClient())
        warningTimer -= dt;
    placeSprites(dt, beamAngle);
    if (beamSound)
        beamSound->updatePan((a->position.x + b->position.x) / 2);
    // Comes after the beam is laid, since the ray is cast from the position and length set above.
    if (state == STEP_ON)
        server_zapCrossingShips(beamAngle);
}

// The arc and the strip are laid along the posts every tick, on or off: a
// client's switch comes with the host's message between its tick and its
// drawing, and the frame it is drawn first must not show them where the
// posts stood a phase earlier.
void Fence::showBeam(double time, double dt)
{
    if (!THEROLE->isClient())
        return;
    ElectricityArcSkin* arc = arcSkin();
    // Whole turns of the texture make no difference, so only the fraction is kept: at 3.3 seconds,
    // 2 * 3.3 = 6.6 gives -0.6. Taking it in double, before the cast, keeps the scroll smooth when
    // time is large.
    arc->uOffset = -float(std::fmod(BEAM_SCROLL * time, 1.0));
    // The arc is drawn at the fence's scale, so the length is divided by it first: 300 at scale
    // 1.5 is laid as 200.
    arc->setArc(beamLength / scale.x, 1.0f, 0.0f);
    arc->tick(time, dt);
    arc->setAlignment(LEFT_EDGE);
}

void Fence::placeSprites(double dt, float beamAngle)
{
    if (!THEROLE->isClient())
        return;
    // The strip is laid anew each frame as the posts move, so its scroll is
    // kept in the texture's origin.
    auto* strip = static_cast<StretchStripSkin*>(warningSprite->pSkin);
    const float textureWidth = float(strip->pTexture->width);
    // The constant is negative, so the origin moves forward: 0.25 * 0.02 * 256 = 1.28 for a tick
    // of 0.02 seconds and a texture 256 wide. The remainder keeps it within one width.
    strip->uvOrigin.x = std::fmod(strip->uvOrigin.x - WARNING_SCROLL * float(dt) * textureWidth, textureWidth);
    strip->setLength(beamLength);
    strip->setAlignment(LEFT_EDGE);
    warningSprite->position = position;
    warningSprite->rotation = {0, 0, beamAngle};
    warningSprite->updateVisuals();
    postSpriteA.position = position;
    postSpriteA.rotation = {0, 0, beamAngle};
    postSpriteA.scale = scale;
    postSpriteB.position = position + angleToDirection(beamAngle) * beamLength;
    // Half a turn makes this end face back along the beam.
    postSpriteB.rotation = {0, 0, beamAngle + effects::PI};
    postSpriteB.scale = scale;
    postSpriteA.updateVisuals();
    postSpriteB.updateVisuals();
}

void Fence::render()
{
    if (state == STEP_ON)
        Enemy::render();
    else if (showsWarning())
        warningSprite->render();
    postSpriteA.render();
    postSpriteB.render();
}

// Needs both posts: followPosts calls it only after checking them, and post A is used here without
// a test.
void Fence::server_zapCrossingShips(float beamAngle)
{
    ServerOnlyGuard guard;
    if (guard.bSkip || beamLength <= 0)
        return;
    const Vec3 start = getPostA()->position;
    const Vec3 u = angleToDirection(beamAngle);
    for (const BasicLink* link = GameController::current()->playerHitList.firstChild; link; link = link->next) {
        auto* circle = static_cast<CollisionCircle*>(static_cast<const ObjectRefNode*>(link)->target());
        // An inactive circle, one outside the field or one whose owner has its collisions off is
        // passed over.
        if (!circle || !circle->bActive || !circle->bInsideField ||
            (circle->getOwner() && circle->getOwner()->bCollisionsOff))
            continue;
        float s = 0;
        if (circle->rayHit(position, beamAngle, beamLength, 0, true, &s)) {
            const Vec3 at = start + u * s;
            rpc_local_zap(circle, at.x, at.y, Unsent(at.z));
        }
    }
}

// A fence without both posts falls, credited to a random player's ship.
void Fence::server_dieWithoutPost()
{
    ServerOnlyGuard guard;
    // A fence already dead is left alone, so later ticks do not announce its death again.
    if (guard.bSkip || bDead || (getPostA() && getPostB()))
        return;
    const PlayerInfo* player = static_cast<MyRootObject*>(THEROLE->root)->findRandomPlayerInfo_local();
    // With no player, or a player without a ship, the killer passed on is null.
    PlayerObject* ship = player ? player->getShip() : nullptr;
    rpc_local_onDeath(static_cast<OxaBase*>(ship));
}

// Reading and writing share this one order of calls, so a new field takes the same place in both.
// The locals carry the posts either way, and only a reader stores them back. The beam's length is
// not sent, as followPosts works it out from the posts.
void Fence::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    serializeStateMachine(packet, *this);
    Enemy* a = getPostA();
    Enemy* b = getPostB();
    packet.doObject(a);
    packet.doObject(b);
    packet.doFloat16(postRadius);
    packet.doFloat16(onTime);
    packet.doFloat16(offTime);
    if (packet.bWriting)
        return;
    postA.set(a);
    postB.set(b);
    // A step read from a packet may be any number, so both the current and the booked one must be
    // one of the two known steps.
    if (state < STEP_OFF || state > STEP_ON || stateGoto < STEP_OFF || stateGoto > STEP_ON)
        packet.fail();
}

// The beam's position and angle hang on both posts, so each post that is present adds its own
// looseness to them.
void Fence::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    for (const Enemy* post : {getPostA(), getPostB()}) {
        if (!post)
            continue;
        const std::optional<PeerValues::Range> placed = followPlaceOf(values, position, *post);
        if (!placed)
            continue;
        // A drift of the posts' places turns the beam by an angle no bound
        // in units describes.
        if (placed->kind == PeerValues::Kind::DRIFTS)
            values.own(rotation.z);
        else
            values.follows(rotation.z, *placed);
    }
}
