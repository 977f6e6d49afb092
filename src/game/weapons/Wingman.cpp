/*
 * Flies a computer-controlled ship through a small state machine: an entry, then a cycle of flying
 * to a new place and stepping through a burst of shots. The state steps run on every peer, while
 * the host alone picks the places and watches the owner's fire button; its move and fire calls
 * carry the results to the others. The navigator holds the motion, and each tick copies its
 * position before the picture is placed. The burst length is drawn on every peer from the network
 * generator, so the peers have to enter the states in the same order.
 */
#include "game/weapons/Wingman.h"

#include "engine/base/Angles.h"
#include "engine/base/ErrorManager.h"
#include "engine/media/OxaGraphics.h"
#include "engine/net/NetRole.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "engine/object/StateCopy.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/SoundAt.h"
#include "game/records/GameUtil.h"
#include "game/core/GameController.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/SpaceshipVisual.h"
#include "game/weapons/BulletFast.h"
#include "game/weapons/Presentation.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(Wingman, 0x25F92EB1, Enemy);
OXA_REGISTER_NAMED_RPC(Wingman, local_construct);
OXA_REGISTER_NAMED_RPC(Wingman, local_onStateChange);
OXA_REGISTER_NAMED_RPC(Wingman, local_moveTo);
OXA_REGISTER_NAMED_RPC(Wingman, local_fire);

namespace {

// Parked far below the view until it enters.
constexpr float VIRTUAL_SCREEN_HEIGHT = float(OxaGraphics::VIRTUAL_HEIGHT);
constexpr float PARK_SCREENS = 5.0f;
// It enters from just beyond the rear edge of the view.
constexpr float ENTRY_BEYOND_EDGE = 1.2f;
constexpr double ENTRY_DELAY = 3.0;
constexpr double FLIGHT_SECONDS = 1.0;
constexpr double FIRST_SHOT_DELAY = 1.0;
constexpr double SHOT_INTERVAL = 0.095;
constexpr double BURST_PAUSE = 0.2;
constexpr int32_t BURST_MIN = 2;
constexpr uint32_t BURST_SPREAD = 4;
constexpr float BANK_RATE = 4.0f;
constexpr int UNLOCKABLE_ALTERNATIVE_SHIP = 12;
constexpr int32_t EXHAUST_COLOUR = 2;
constexpr uint32_t EXHAUST_RGB = 0xFFFF8000;
constexpr float THRUST = 0.5f;

// Called just before each flight or bullet is made, since a new object needs a role that accepts
// registrations. The null check comes first because the second check reads through the pointer.
void assertRegistrable()
{
    if (!THEROLE)
        assertionFailed(u"Assertion failed.", "THEROLE != NULL", __PRETTY_FUNCTION__, __FILE__, __LINE__);
    if (!static_cast<NetRole*>(THEROLE)->bAllowNewObjectRegistations)
        assertionFailed(u"Assertion failed.", "THEROLE->bAllowNewObjectRegistations", __PRETTY_FUNCTION__, __FILE__,
                        __LINE__);
}

Vec3 turned(const Vec3& v, float angle)
{
    // A plain rotation in the x-y plane that leaves z alone: (10, 0) turned by PI / 2 becomes (0,
    // 10).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

float viewAngle()
{
    return GameController::current()->viewAngle;
}

// The ship's picture, drawn where the game is presented, needs both ships'
// frames and the flames.
bool hasShipPictures()
{
    return weaponsPresented() && findWeaponTexture(u"spaceshipClassic") && findWeaponTexture(u"spaceshipZadizav") &&
           findWeaponTexture(u"exhaustSpaceship");
}

}  // namespace

Wingman::Wingman()
{
    bCountsForStats = false;
    bPrimary = false;
    // Without the pictures the visual stays null, so all code that draws has to check it. The
    // states, the flight and the shots work without it.
    if (!hasShipPictures())
        return;
    visual = std::make_unique<SpaceshipVisual>();
    visual->setShipType(SpaceshipVisual::SHIP_SECOND);
    visual->setExhaustColour(EXHAUST_COLOUR, EXHAUST_RGB);
    visual->setBank(0);
}

// Defined here because the unique_ptr needs the complete SpaceshipVisual to delete it, and the
// header only declares that class.
Wingman::~Wingman() = default;

std::array<Vec3, 4> Wingman::shotOffsets(int32_t counter)
{
    // An odd counter gives 1 and an even one -1. The front pair then sits 12 or 8 to the sides and
    // the rear pair 20 or 16.
    const float s = float(2 * (counter % 2) - 1);
    return {{{10, 10 + 2 * s, 0}, {10, -10 - 2 * s, 0}, {-15, 18 + 2 * s, 0}, {-15, -18 - 2 * s, 0}}};
}

float Wingman::placeAngle(float view, float draw)
{
    // A draw of 0 gives 101.25 degrees from the view direction, 0.5 gives 180, which is straight
    // behind, and a draw near 1 approaches 258.75.
    return view + 9 * PI / 16 + draw * 7 * PI / 8;
}

bool Wingman::flysClassicShip() const
{
    return GameController::current()->unlockables[UNLOCKABLE_ALTERNATIVE_SHIP];
}

void Wingman::local_construct(PlayerInfo* owner)
{
    Enemy::local_construct();
    GameObject::rpc_local_setOwner(owner);
    navigator->rpc_local_jumpTo(0.0f, -PARK_SCREENS * VIRTUAL_SCREEN_HEIGHT, Unsent(0), 0.0f,
                                static_cast<GameObject*>(nullptr));
    // It stays parked for these three seconds, until enterEntry jumps it to the edge of the view.
    rpc_local_gotoState(STATE_ENTRY, ENTRY_DELAY);
}

// The wingman always flies the other ship than the players.
void Wingman::netPostReplicate()
{
    Enemy::netPostReplicate();
    if (!visual)
        return;
    // The type set in the constructor is only a default; the unlockable decides here.
    visual->setShipType(flysClassicShip() ? SpaceshipVisual::SHIP_CLASSIC : SpaceshipVisual::SHIP_SECOND);
    visual->setThrust(THRUST);
}

void Wingman::local_onStateChange()
{
    // The idle state needs no step of its own: it falls to the default case and serves enterShot
    // as a stopover.
    switch (state) {
        case STATE_ENTRY:
            enterEntry();
            break;
        case STATE_REPOSITION:
            enterReposition();
            break;
        case STATE_SHOT:
            enterShot();
            break;
        default:
            break;
    }
}

void Wingman::enterEntry()
{
    const auto [left, top, right, bottom] = GameController::current()->getPlayRect();
    // The ray runs from the origin against the view direction to the edge of the play rectangle.
    // Stretching the hit by 1.2 puts the ship outside: an edge point (0, -400) becomes (0, -480).
    const Vec3 edge = rayToBoundsEdge(0, 0, 0, viewAngle() + PI, {left, top, right, bottom}) * ENTRY_BEYOND_EDGE;
    navigator->rpc_local_jumpTo(edge.x, edge.y, Unsent(edge.z), viewAngle(), static_cast<GameObject*>(nullptr));
    rpc_local_gotoState(STATE_REPOSITION, FIRST_SHOT_DELAY);
}

void Wingman::enterReposition()
{
    server_pickPlace();
    // This draw must stay outside the host-only part: every peer makes it, and a draw on the host
    // alone would put the network generators out of step.
    burstCounter = BURST_MIN + int32_t(THEROLE->netRandom.getI(BURST_SPREAD));
    rpc_local_gotoState(STATE_SHOT, FLIGHT_SECONDS);
}

// A fixed point of the field behind where the ship is now; the wingman
// does not follow the ship until the next place. The host alone draws it,
// from the engine's generator: the move call carries it to the clients.
void Wingman::server_pickPlace()
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    // Drops the request that served the last burst. The tick sets it again when it finds the
    // button held, and one such tick during the flight is enough to arm the whole coming burst.
    bFireRequest = false;
    const PlayerInfo* owner = playerOwnerOrNull();
    const PlayerObject* ship = owner ? owner->getShip() : nullptr;
    // Without an owner or a ship, the new place is taken around the wingman's own position.
    const Vec3 pivot = ship ? ship->position : position;
    const Vec3 place =
        pivot + GameObject::angleToDirection(placeAngle(viewAngle(), effects::randomUnit())) * PLACE_DISTANCE;
    rpc_local_moveTo(pivot.x, pivot.y, pivot.z, place.x, place.y, place.z);
}

// A detour through the idle state: a request for the state already ahead
// would be ignored. The host's fire call runs at once on the host but after
// this whole body on a client, so it is sent last, once the counter has
// counted the shot off on every peer.
void Wingman::enterShot()
{
    // A counter of 3 makes three shot steps: 3 to 2 and 2 to 1 come back here after 0.095 seconds,
    // and 1 to 0 leads to the next place after 0.2. The steps run on this schedule even when no
    // fire is requested.
    --burstCounter;
    if (burstCounter > 0) {
        rpc_local_gotoState(STATE_IDLE, 0.0);
        rpc_local_gotoState(STATE_SHOT, SHOT_INTERVAL);
    } else {
        rpc_local_gotoState(STATE_REPOSITION, BURST_PAUSE);
    }
    ServerOnlyGuard guard;
    if (!guard.bSkip && bFireRequest)
        rpc_local_fire(position.x, position.y, position.z, angle);
}

// Out away from the ship first, then in to the new place from behind.
void Wingman::local_moveTo(Half pivotX, Half pivotY, Half, Half x, Half y, Half z)
{
    const Vec3 from = position;
    const Vec3 to(x, y, z);
    // The straight distance also sets the length of both tangents, so a short hop swings out less
    // than a long one.
    const float length = (to - from).length();
    const float towardsShip = std::atan2(pivotY - from.y, pivotX - from.x);
    assertRegistrable();
    auto* flight = new NavTargetBezier;
    THEROLE->registerObject(flight);
    // The speed is the inverse of the flight time. enterReposition waits the same FLIGHT_SECONDS
    // before the first shot, so changing the constant keeps both in step.
    flight->rpc_local_setSpeed(float(1.0 / FLIGHT_SECONDS), true);
    flight->rpc_local_netPostReplicate();
    flight->rpc_local_netPostInitialState();
    flight->rpc_local_setEasing(CURVE_SINE_IN_OUT);
    const Vec3 leave = GameObject::angleToDirection(towardsShip + PI) * length;
    flight->rpc_local_addPoint(from.x, from.y, Unsent(from.z), leave.x, leave.y, Unsent(leave.z));
    const Vec3 arrive = GameObject::angleToDirection(viewAngle()) * length;
    flight->rpc_local_addPoint(to.x, to.y, Unsent(to.z), arrive.x, arrive.y, Unsent(arrive.z));
    navigator->rpc_local_addTarget(flight);
}

void Wingman::local_fire(Half x, Half y, Half z, Half heading)
{
    PlayerInfo* owner = playerOwnerOrNull();
    // The counter has counted this shot off already.
    for (const Vec3& offset : shotOffsets(burstCounter + 1)) {
        assertRegistrable();
        // The offsets are turned by the heading from the call, not by this peer's own angle, so
        // that every peer places the four bullets alike.
        const Vec3 at = Vec3(x, y, z) + turned(offset, heading);
        Bullet::spawn<BulletWingman>(GameController::current()->playerShots, [&](BulletWingman& shot) {
            shot.rpc_local_fire(owner, at.x, at.y, at.z, heading, SHOT_SPEED);
        });
    }
    if (weaponsPresented())
        showShot({x, y, z}, heading);
}

void Wingman::showShot(const Vec3& at, float heading)
{
    const bool bClassic = flysClassicShip();
    if (bClassic)
        playSoundAt(u"machinegunSound", at, -0.25f, -0.25f);
    else
        playSoundAt(u"bulletZadIzavSound", at, 0.0f, 0.0f);
    // The flag asks for the alternative ship's flash, as in the machine gun, so it is the opposite
    // of the classic ship.
    showMachineGunFlash(at + turned({10, 0, 0}, heading), !bClassic);
}

void Wingman::tick(double time, double dt)
{
    Enemy::tick(time, dt);
    navigator->tick(time, dt);
    {
        // The braces end the guard's life before the movement and drawing below, which every peer
        // needs.
        ServerOnlyGuard guard;
        const PlayerInfo* owner = playerOwnerOrNull();
        if (!guard.bSkip && owner && owner->buttons[BUTTON_FIRE].held)
            bFireRequest = true;
    }
    // Copied after the navigator's tick, so that the angle, the rotation and the picture below all
    // belong to this frame's place.
    position = navigator->position;
    setAngle(viewAngle());
    rotation = {0, 0, viewAngle()};
    updateVisuals();
    if (!visual)
        return;
    tickBank(dt);
    visual->tick(time, dt);
    visual->position = position;
    visual->rotation = rotation;
    visual->updateVisuals();
}

void Wingman::tickBank(double dt)
{
    // The cosine is the x part of the flight direction: positive banks one way, negative the
    // other. Within 0.001 of zero the flight counts as straight along y, and the bank runs back to
    // level, where max and min stop it from overshooting 0.
    const float c = std::cos(navigator->outputAngle);
    // At 4 per second, a full roll from -1 to 1 takes half a second.
    const float step = BANK_RATE * float(dt);
    if (c > 0.001f)
        bank += step;
    else if (c < -0.001f)
        bank -= step;
    else
        bank = bank > 0 ? std::max(0.0f, bank - step) : std::min(0.0f, bank + step);
    bank = std::clamp(bank, -1.0f, 1.0f);
    visual->setBank(bank);
}

void Wingman::render()
{
    Enemy::render();
    if (visual)
        visual->render();
}

void Wingman::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    serializeStateMachine(packet, *this);
    // A peer that receives the state in mid-burst needs the counter too: it decides how many shots
    // remain and which spacing the next one takes. The bank and the fire request stay local, as
    // one serves only the picture and the other only the host.
    packet.doInt(burstCounter);
}
