#include "game/core/PlayerObject.h"

#include "engine/app/Oxa.h"
#include "engine/base/Angles.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TextId.h"
#include "engine/media/FontQuad.h"
#include "engine/net/NetRole.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "engine/object/SavegamePacket.h"
#include "engine/object/ObjectParts.h"
#include "engine/object/StateCopy.h"
#include "game/records/Global.h"
#include "game/effects/SoundAt.h"
#include "game/records/GameUtil.h"
#include "game/core/CollisionCircle.h"
#include "game/core/Dock.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/MyRootObject.h"
#include "game/core/ContextStarfield.h"
#include "game/core/PlayerInfo.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/FloatingText.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/ShardBurst.h"
#include "game/effects/SpaceshipVisual.h"
#include "game/effects/SpeechBubble.h"
#include "game/effects/Starfield.h"
#include "game/weapons/Addon.h"
#include "game/weapons/AddonHalo.h"
#include "game/weapons/Presentation.h"
#include "game/weapons/Satellite.h"
#include "game/weapons/SuperWeapon.h"
#include "game/weapons/Weapon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

OXA_REGISTER_CLASS_ID(PlayerObject, 0x62D4DD84, GameObject);
OXA_REGISTER_NAMED_RPC(PlayerObject, local_showSpeech);
OXA_REGISTER_NAMED_RPC(PlayerObject, local_construct);
OXA_REGISTER_NAMED_RPC(PlayerObject, local_setTarget);
OXA_REGISTER_NAMED_RPC(PlayerObject, local_jumpTo);
OXA_REGISTER_NAMED_RPC(PlayerObject, local_setHeat);
OXA_REGISTER_NAMED_RPC(PlayerObject, local_setOverheated);
OXA_REGISTER_NAMED_RPC(PlayerObject, local_recoil);
OXA_REGISTER_NAMED_RPC(PlayerObject, local_installWeapon);
OXA_REGISTER_NAMED_RPC(PlayerObject, local_onStateChange);
OXA_REGISTER_NAMED_RPC(PlayerObject, local_onCrash);

namespace {

// The docks in the ship's own space, and the unlockable that opens each
// optional one (-1: always open).
struct DockRow {
    float x;
    float y;
    int unlockable;
};
constexpr std::array<DockRow, 6> DOCKS{{
    {-20, 50, -1},   // inner port
    {-40, 90, 8},    // outer port
    {-20, -50, -1},  // inner starboard
    {-40, -90, 9},   // outer starboard
    {-70, 25, 10},   // aft port
    {-70, -25, 11},  // aft starboard
}};
constexpr int32_t WEAPON_TYPES = 10;
constexpr int UNLOCKABLE_ALTERNATIVE_SHIP = 12;
// Seconds of each step of dying and coming back.
constexpr double DEAD_SECONDS = 1.0;
constexpr double FLY_IN_SECONDS = 1.0;
constexpr double DYING_SECONDS = 1.0;
// How long the tip for a player without lives stays.
constexpr float OUT_OF_LIVES_TIP_SECONDS = 10.0f;
// The ship shows up this far beyond the screen's edge behind it.
constexpr float FLY_IN_MARGIN = 50.0f;
constexpr float TILT_RATE = 4.0f;
constexpr float RECOIL_RETURN_RATE = 1.0f;
// The bubble's corner, from the ship's centre.
const Vec3 SPEECH_OFFSET(10, 10, 0);
// The flame grows with the starfield's speed: a thousand units a second
// add seven times the resting flame.
constexpr float THRUST_PER_STARFIELD_SPEED = 7.0f / 1000.0f;
// The explosion of a ship that is hit: its pieces fly backwards, the
// shards and the blast all around.
constexpr float SHAKE_STRENGTH = 0.05f;
constexpr double SHAKE_SECONDS = 1.5;
constexpr int FIREBALLS = 10;
constexpr int DEBRIS_PIECES = 10;
// Nuts, screws and panels mixed.
constexpr int DEBRIS_METAL = 7;
constexpr int SHARDS = 20;
constexpr int BLASTS = 12;
constexpr uint32_t BLAST_COLOUR = 0xFFFFFFFF;
// The warning over a ship whose weapon ran hot.
constexpr uint32_t OVERHEAT_COLOUR = 0xFFFF8000;
const Vec3 OVERHEAT_OFFSET(0, 20, 0);
constexpr float OVERHEAT_RISE = 64.0f;
constexpr double OVERHEAT_SECONDS = 1.5;
// The warning keeps this far inside the view's side edges.
constexpr float OVERHEAT_EDGE_GAP = 4.0f;

// A warning centred at x, kept inside the view's side edges: a ship at the
// edge would print half of it off the screen.
Vec3 placeWarning(Vec3 at, const std::u16string& text, FontQuad& font, float viewScale,
                  const std::array<float, 4>& view)
{
    int w = 0;
    int h = 0;
    font.measureLine(w, h, false, nullptr, 0, text);
    const float width = float(w) * font.scale.x * viewScale;
    const float gap = OVERHEAT_EDGE_GAP * viewScale;
    at.x = std::max(view[0] + width / 2 + gap, std::min(at.x, view[2] - width / 2 - gap));
    return at;
}

NetRole& currentRole()
{
    return *static_cast<NetRole*>(THEROLE);
}

void assertRegistrable()
{
    if (!THEROLE)
        assertionFailed(u"Assertion failed.", "THEROLE != NULL", __PRETTY_FUNCTION__, __FILE__, __LINE__);
    if (!currentRole().bAllowNewObjectRegistations)
        assertionFailed(u"Assertion failed.", "THEROLE->bAllowNewObjectRegistations", __PRETTY_FUNCTION__, __FILE__,
                        __LINE__);
}

template <class T>
T* createRegistered()
{
    assertRegistrable();
    auto* object = new T;
    THEROLE->registerObject(object);
    return object;
}

// A client that shows the game, with the global resources loaded.
bool showsSpeech()
{
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    return role && role->isClient() && !role->bHeadless && GLOBAL;
}

BoundsRect boundsOf(const std::array<float, 4>& rect)
{
    return {rect[0], rect[1], rect[2], rect[3]};
}

// The quadrant of the view angle: 0 up the field (pi / 2), 1 to the left,
// 2 down, 3 to the right.
int viewQuadrant(float angle)
{
    const float a = normaliseAngle(angle);
    if (a >= PI / 4 && a < 3 * PI / 4)
        return 0;
    if (a >= 3 * PI / 4 && a < 5 * PI / 4)
        return 1;
    if (a >= 5 * PI / 4 && a < 7 * PI / 4)
        return 2;
    return 3;
}

// The lateral motion for the tilt, by the quadrant of the view angle.
float lateralMotion(float angle, const Vec3& delta)
{
    switch (viewQuadrant(angle)) {
        case 0:
            return delta.x;
        case 1:
            return delta.y;
        case 2:
            return -delta.x;
        default:
            return -delta.y;
    }
}

// The flame's share of the ship's own speed: sideways always adds, forward
// adds and backward takes away.
float motionThrust(float angle, float speedX, float speedY)
{
    switch (viewQuadrant(angle)) {
        case 0:
            return 0.5f * std::fabs(speedX) + 0.5f * speedY;
        case 1:
            return 0.5f * std::fabs(speedY) - 0.5f * speedX;
        case 2:
            return 0.5f * std::fabs(speedX) - 0.5f * speedY;
        default:
            return 0.5f * std::fabs(speedY) + 0.5f * speedX;
    }
}

}  // namespace

PlayerObject::PlayerObject()
{
    predictor.pSkin = findSkin(u"networkPredictor", 0);
}

PlayerObject::~PlayerObject()
{
    objectParts::destroy(*this, weapon);
    objectParts::destroy(*this, superWeapon);
    objectParts::destroy(*this, addons);
    objectParts::destroy(*this, docks);
}

GameController& PlayerObject::controller() const
{
    return *GameController::current();
}

bool PlayerObject::hasItsParts() const
{
    return addons && docks && superWeapon && playerOwnerOrNull();
}

int32_t PlayerObject::powerAfterDeath(int32_t level)
{
    return std::max(level - 5, level / 2);
}

bool PlayerObject::isKnownWeapon(int32_t type, int32_t level) const
{
    return type >= 0 && type < WEAPON_TYPES && level >= 0;
}

bool PlayerObject::isValidSpeech(int32_t textId, const std::u16string& text, float) const
{
    return textId >= 0 && textId < TEXT_ID_COUNT && wideToUtf8(text).size() <= size_t(MAX_SPEECH_BYTES);
}

void PlayerObject::local_showSpeech(int32_t textId, ByteText<MAX_SPEECH_BYTES> text, Half seconds)
{
    if (!isValidSpeech(textId, text, seconds)) {
        oxaLog(u"PlayerObject::local_showSpeech", u"Refused speech of text %d.", textId);
        return;
    }
    if (!speech) {
        if (!showsSpeech())
            return;
        speech = std::make_unique<SpeechBubble>(this, false);
        speech->bDeleteWhenDone = false;
    }
    if (textId > 0)
        speech->setText(0, OXA->language->getText(TextId(textId)), seconds);
    else
        speech->setText(0, drawableText(text), seconds);
    playGameSound(u"speechBeep");
}

void PlayerObject::local_construct(PlayerInfo* player)
{
    local_setOwner(player);
    addons = createRegistered<OxaBase>();
    docks = createRegistered<OxaBase>();
    superWeapon = createRegistered<SuperWeaponDefault>();
    superWeapon->rpc_local_setOwner(player);
    objectParts::holdApart(*this, {addons, docks, superWeapon});
    createCircle();
    createDocks();
    rpc_local_gotoState(STATE_DEAD, 0.0);
}

// One circle, the one that bullets hit; it stays off until the ship flies
// in.
void PlayerObject::createCircle()
{
    auto* circle = createRegistered<CollisionCircle>();
    circle->rpc_local_construct(this, 0.0f, 0.0f, Unsent(0), HIT_RADIUS);
    circle->rpc_local_setHitCircle(true);
    setCirclesActive(false);
}

void PlayerObject::createDocks()
{
    PlayerInfo* player = playerOwnerOrNull();
    for (const DockRow& row : DOCKS) {
        auto* dock = createRegistered<Dock>();
        dock->rpc_local_construct(Dock::SHIP_DOCK, player, static_cast<Dock*>(nullptr), row.x, row.y, Unsent(0));
        dock->rpc_local_netPostReplicate();
        docks->rpc_local_addChild(dock);
        if (row.unlockable >= 0 && !controller().unlockables[size_t(row.unlockable)])
            dock->rpc_local_setDisabled(true);
    }
}

void PlayerObject::setCirclesActive(bool flag)
{
    for (BasicLink* link = circles.firstChild; link; link = link->next)
        static_cast<CollisionCircle*>(link)->rpc_local_setActive(flag);
}

CollisionCircle* PlayerObject::getHitCircle() const
{
    for (BasicLink* link = circles.firstChild; link; link = link->next) {
        auto* circle = static_cast<CollisionCircle*>(link);
        if (circle->bHitCircle)
            return circle;
    }
    return nullptr;
}

void PlayerObject::netPostReplicate()
{
    if (!bCirclesRegistered) {
        registerCollisionCircles(controller().playerHitList);
        bCirclesRegistered = true;
    }
    dressVisual();
    snapSmoothing();
    // The host moves the ship to a target it sends in the frame after, so a
    // copy taken on a network tick can hold a ship short of its target.
    placeAt(position);
    placeDocks();
}

SpaceshipVisual* PlayerObject::shownVisual()
{
    if (!visual && weaponsPresented() && findWeaponTexture(u"spaceshipClassic") &&
        findWeaponTexture(u"spaceshipZadizav") && findWeaponTexture(u"exhaustSpaceship")) {
        visual = std::make_unique<SpaceshipVisual>();
        dressVisual();
    }
    return visual.get();
}

void PlayerObject::dressVisual()
{
    const PlayerInfo* player = playerOwnerOrNull();
    if (!visual || !player)
        return;
    const bool bAlternative = controller().unlockables[UNLOCKABLE_ALTERNATIVE_SHIP];
    visual->setShipType(bAlternative ? SpaceshipVisual::SHIP_SECOND : SpaceshipVisual::SHIP_CLASSIC);
    visual->setBank(tilt);
    if (PlayerInfo::isValidPlayerID(player->playerID) && player->playerID < ExhaustSpaceship::COLOURS)
        visual->setExhaustColour(player->playerID, PlayerInfo::playerID2color(player->playerID));
}

void PlayerObject::snapSmoothing()
{
    smoothingX.setValue(target.x);
    smoothingY.setValue(target.y);
    shownPosition = target;
}

void PlayerObject::tick(double time, double dt)
{
    const int stateAsFrameBegan = state;
    GameObject::tick(time, dt);
    if (THEROLE->isServer())
        tickHost();
    else
        tickDisplay(dt);
    // The kick first: what the ship's parts draw after the picture is
    // placed stands where the picture does.
    recoil.tick(time, dt);
    place();
    if (!THEROLE->isServer())
        tickVisual(time, dt);
    if (speech)
        tickSpeech(time, dt);
    tickHeat(dt);
    if (addons)
        addons->tick(time, dt);
    updateDocks(stateAsFrameBegan);
    for (OxaBase* part : {docks, static_cast<OxaBase*>(weapon), static_cast<OxaBase*>(superWeapon)}) {
        if (part)
            part->tick(time, dt);
    }
}

namespace {

constexpr float PICK_UP_RANGE_SQUARED = 22500.0f;

// The nearest dock that would take the satellite, and its squared
// distance.
Dock* findDockFor(const PlayerObject& ship, const Satellite& satellite, float& best)
{
    Dock* found = nullptr;
    ship.forEachDock([&](Dock& dock) {
        const float distance = (dock.position - satellite.position).lengthSquared();
        if (dock.accepts(satellite) && (!found || distance < best)) {
            found = &dock;
            best = distance;
        }
    });
    return found;
}

}  // namespace

// Every peer shows the docks that would take the nearest satellite; the host
// alone decides the catch. The host's ship comes alive after flying in
// within its own tick, where the clients learn of it from the host's call at
// the frame's end: the docks go by the state as the frame began, which every
// peer holds alike. A satellite whose time ran out in this frame is
// still in the list on every peer until its removal at the frame's end, but
// only the host knows it has gone: every peer shows the docks for it alike,
// and only the catch passes over it.
void PlayerObject::updateDocks(int stateAsFrameBegan)
{
    if (!docks)
        return;
    forEachDock([](Dock& dock) { dock.setDisplayMode(Dock::DISPLAY_HIDDEN); });
    if (stateAsFrameBegan != STATE_ALIVE)
        return;
    Satellite* chosen = nullptr;
    float nearest = PICK_UP_RANGE_SQUARED;
    for (BasicLink* link = controller().freeSatellites->firstChild; link; link = link->next) {
        auto* satellite = dynamic_cast<Satellite*>(static_cast<OxaBase*>(link));
        float distance = 0;
        if (satellite && findDockFor(*this, *satellite, distance) && distance < nearest) {
            chosen = satellite;
            nearest = distance;
        }
    }
    if (!chosen)
        return;
    float distance = 0;
    Dock* target = findDockFor(*this, *chosen, distance);
    forEachDock([&](Dock& dock) {
        if (dock.accepts(*chosen))
            dock.setDisplayMode(&dock == target ? Dock::DISPLAY_CHOSEN : Dock::DISPLAY_AVAILABLE);
    });
    // The dock's picture is where it catches.
    ServerOnlyGuard guard;
    const Vec3& at = chosen->position;
    if (guard.bSkip || chosen->bDead || !target->isPointInsideCollisionBounds(at.x, at.y, at.z))
        return;
    // Every peer starts the satellite's blend into the dock from where the
    // host caught it.
    chosen->rpc_local_setMotion(chosen->position.x, chosen->position.y, Unsent(chosen->position.z),
                                chosen->velocity.x, chosen->velocity.y, Unsent(chosen->velocity.z));
    target->rpc_local_dockSatellite(chosen);
}

void PlayerObject::forEachDock(const std::function<void(Dock&)>& visit) const
{
    for (BasicLink* link = docks ? docks->firstChild : nullptr; link; link = link->next) {
        if (auto* dock = objectCast<Dock>(static_cast<OxaBase*>(link)))
            visit(*dock);
    }
}

void PlayerObject::releaseSatellites()
{
    forEachDock([](Dock& dock) {
        if (dock.getSatellite())
            dock.rpc_local_dockSatellite(static_cast<Satellite*>(nullptr));
    });
}

void PlayerObject::tickHost()
{
    ServerOnlyGuard guard;
    const PlayerInfo* player = getPlayerOwner();
    const std::array<float, 4>& rect = controller().playRect;
    // The ship moves when its peers hear of it, and at the precision they
    // receive, so that every peer holds the same position in every frame.
    if (currentRole().bTicked)
        rpc_local_setTarget(halfToFloat(floatToHalf(std::clamp(player->inputPosition.x, rect[0], rect[2]))),
                            halfToFloat(floatToHalf(std::clamp(player->inputPosition.y, rect[3], rect[1]))),
                            player->bPointerStill);
    if (!overheated && getHeat() <= 0) {
        rpc_local_setOverheated(true);
    } else if (overheated && getHeat() >= 1.0f) {
        rpc_local_setHeat(1.0f);
        rpc_local_setOverheated(false);
    }
    const CollisionCircle* primary = getHitCircle();
    if (!primary || !primary->bHitCircle)
        assertionFailed(u"Assertion failed.", "primary->bPrimary", __PRETTY_FUNCTION__, __FILE__, __LINE__);
    if (state == STATE_ALIVE && !isShielded())
        checkCrashCollisions(controller().enemyHitList);
    else if (state == STATE_OUT_OF_LIVES && controller().state == GameController::STATE_WAVE_RUNNING &&
             player->buttons[BUTTON_FIRE].pressed)
        rpc_local_gotoState(STATE_DEAD, 0.0);
}

// The owner shows its ship where the host applies its input now; the
// others follow the host's positions.
void PlayerObject::tickDisplay(double dt)
{
    const PlayerInfo* player = getPlayerOwner();
    const bool bPlayback = currentRole().gameType == NetRole::GAME_PLAYBACK;
    if (!bPlayback && player->isOwnedHere()) {
        predictor.position = player->steeredPosition;
        predictor.updateVisuals();
    } else if (!bPlayback) {
        smoothingX.tick(0, dt);
        smoothingY.tick(0, dt);
    }
    shownPosition = shownPlace();
    tickTilt(dt);
}

// Live rather than as the last frame left it: a shot's flash is made when
// its call comes, before the ship's frame, and the owner's input may have
// moved the ship on this screen since.
Vec3 PlayerObject::shownPlace() const
{
    const PlayerInfo* player = playerOwnerOrNull();
    if (!player || THEROLE->isServer())
        return shownPosition;
    if (currentRole().gameType == NetRole::GAME_PLAYBACK)
        return target;
    if (player->isOwnedHere()) {
        const std::array<float, 4>& rect = controller().playRect;
        return {std::clamp(player->hostSeenPosition.x, rect[0], rect[2]),
                std::clamp(player->hostSeenPosition.y, rect[3], rect[1]), 0};
    }
    return {smoothingX.value, smoothingY.value, 0};
}

Vec3 PlayerObject::drawnPlace() const
{
    return shownPlace() + direction * recoil.value;
}

Vec3 PlayerObject::drawnPoint(const Vec3& local)
{
    return drawnPlace() + (local2world(local.x, local.y, local.z) - position);
}

void PlayerObject::tickTilt(double dt)
{
    const float motion = lateralMotion(controller().viewAngle, getPlayerOwner()->hostSeenDelta);
    const float step = TILT_RATE * float(dt);
    if (motion > 0)
        tilt += step;
    else if (motion < 0)
        tilt -= step;
    else
        tilt = tilt > 0 ? std::max(0.0f, tilt - step) : std::min(0.0f, tilt + step);
    tilt = std::clamp(tilt, -1.0f, 1.0f);
}

void PlayerObject::place()
{
    placeAt(target);
}

void PlayerObject::placeAt(Vec3 spot)
{
    const float heading = controller().viewAngle;
    setAngle(heading);
    rotation.z = heading;
    setPosition(spot.x, spot.y, 0);
    placePicture();
}

void PlayerObject::placePicture()
{
    drawnPosition = drawnPlace();
    if (visual)
        visual->setPlacement(nullptr, &drawnPosition, &rotation, nullptr, nullptr);
}

// The resting flame, longer while the stars race by and as the ship moves.
float PlayerObject::thrust() const
{
    const ContextStarfield* background = controller().starfieldContext;
    const float starfieldSpeed =
        background && background->starfield ? background->starfield->speed.value : (background ? background->speed : 0);
    const PlayerInfo* player = getPlayerOwner();
    return starfieldSpeed * THRUST_PER_STARFIELD_SPEED + 1 +
           motionThrust(controller().viewAngle, player->hostSeenSpeedX, player->hostSeenSpeedY);
}

void PlayerObject::tickVisual(double time, double dt)
{
    SpaceshipVisual* shown = shownVisual();
    if (!shown)
        return;
    shown->setBank(tilt);
    shown->setThrust(thrust());
    shown->setPlacement(nullptr, &drawnPosition, &rotation, nullptr, nullptr);
    shown->tick(time, dt);
}

// A new ship's docks stand by it before their first tick, on every peer.
void PlayerObject::placeDocks()
{
    forEachDock([this](Dock& dock) { dock.settleBy(*this); });
}

void PlayerObject::tickSpeech(double time, double dt)
{
    const float viewScale = PlayerInfo::viewScale();
    speech->position = drawnPosition + SPEECH_OFFSET;
    speech->scale = {viewScale, viewScale, 1};
    speech->updateVisuals();
    speech->tick(time, dt);
}

// The reserve refills by its rate; integers keep every peer's sum alike.
void PlayerObject::tickHeat(double dt)
{
    heat = int32_t(std::min(1.0, double(heat) / FULL_HEAT + dt * heatRefill / FULL_HEAT) * FULL_HEAT);
}

void PlayerObject::render()
{
    if (state != STATE_FLYING_IN && state != STATE_ALIVE)
        return;
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    if (!role || role->isServer())
        return;
    if (docks)
        docks->render();
    renderAddons(true);
    if (weapon)
        weapon->render();
    if (visual)
        visual->render();
    GameObject::render();
    renderAddons(false);
    if (speech)
        speech->render();
    if (getPlayerOwner()->isOwnedHere() && role->gameType == NetRole::GAME_INTERNET)
        predictor.render();
}

void PlayerObject::renderAddons(bool bBehind)
{
    for (BasicLink* link = addons ? addons->firstChild : nullptr; link; link = link->next) {
        auto* addon = dynamic_cast<Addon*>(static_cast<OxaBase*>(link));
        if (addon && addon->bDrawnBehind == bBehind)
            addon->render();
    }
}

bool PlayerObject::isShielded() const
{
    for (BasicLink* link = addons ? addons->firstChild : nullptr; link; link = link->next) {
        const auto* addon = dynamic_cast<const Addon*>(static_cast<OxaBase*>(link));
        if (addon && !link->bDead && addon->bShieldsShip)
            return true;
    }
    return false;
}

void PlayerObject::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    serializeStateMachine(packet, *this);
    packet.doObject(addons);
    packet.doObject(docks);
    packet.doObject(weapon);
    packet.doObject(superWeapon);
    packet.doFloat16(target.x);
    packet.doFloat16(target.y);
    packet.doInt(heat);
    packet.doInt(heatRefill);
    packet.doInt(overheated);
    if (!packet.bWriting)
        target.z = 0;
    // A ship always has its player, and its parts are its own.
    if (!packet.bWriting &&
        (!playerOwnerOrNull() || !objectParts::holdApart(*this, {addons, docks, weapon, superWeapon})))
        packet.fail();
}

// The star system's savegame stays while later waves move the record on,
// so only a full savegame is held to it.
void PlayerObject::matchWeaponPowerRecord(bool partial, bool bSaving, int32_t& level)
{
    ProfileData* profile = GameController::hostProfile();
    if (!profile)
        return;
    if (bSaving)
        profile->weaponPowerRecord = level;
    else if (!partial)
        level = std::min(level, profile->weaponPowerRecord);
}

void PlayerObject::serializeGameState(bool partial, SavegamePacket& packet)
{
    packet.doObjectID(this);
    int32_t type = weapon ? weapon->typeId : 0;
    int32_t level = weapon ? weapon->getPowerLevel() : 0;
    packet.doInt(type);
    packet.doInt(level);
    matchWeaponPowerRecord(partial, packet.bWriting, level);
    if (!packet.bWriting && !packet.isFailed() && isKnownWeapon(type, level))
        rpc_local_installWeapon(type, level);
    forEachDock([&](Dock& dock) {
        if (!packet.isFailed())
            dock.serializeGameState(partial, packet);
    });
}

// Every client keeps the host's target; the other players' ships glide to
// it within a network tick.
void PlayerObject::local_setTarget(Half x, Half y, bool)
{
    PlayerInfo* player = getPlayerOwner();
    target = {x, y, 0};
    if (player->isOwnedHere())
        return;
    player->hostSeenDelta = Vec3(x, y, 0) - Vec3(smoothingX.to, smoothingY.to, 0);
    const float rate = float(1.0 / currentRole().tickPeriod);
    smoothingX.setTarget(x, rate);
    smoothingY.setTarget(y, rate);
}

void PlayerObject::local_jumpTo(Half x, Half y, Unsent z)
{
    target = {x, y, z};
    snapSmoothing();
    placePicture();
}

void PlayerObject::local_setHeat(Half value)
{
    heat = int32_t(std::clamp(float(value), 0.0f, 1.0f) * float(FULL_HEAT));
}

void PlayerObject::local_setOverheated(bool flag)
{
    overheated = flag ? 1 : 0;
    if (flag)
        showOverheat();
}

void PlayerObject::showOverheat()
{
    playSoundAt(u"overheat", drawnPosition, 0, 0);
    if (!weaponsPresented() || !GLOBAL || !GLOBAL->fontMedium)
        return;
    const float viewScale = PlayerInfo::viewScale();
    GameController& game = controller();
    const std::u16string text = OXA->language->getText(TextId::OVERHEAT);
    const Vec3 at = placeWarning(drawnPosition + OVERHEAT_OFFSET, text, *GLOBAL->fontMedium, viewScale, game.viewRect);
    auto* warning = effects::spawnEffect<FloatingText>(game.upperEffects, GLOBAL->fontMedium, at.x, at.y, at.z, text,
                                                       OVERHEAT_COLOUR, 0.0f, OVERHEAT_RISE, 0.0f, OVERHEAT_SECONDS);
    if (warning) {
        warning->scale = {viewScale, viewScale, 1};
        warning->updateVisuals();
    }
}

void PlayerObject::local_recoil(Half strength, Half rate)
{
    if (std::fabs(strength) < std::fabs(recoil.value))
        return;
    recoil.setValue(strength);
    recoil.setTarget(0, rate);
    placePicture();
}

void PlayerObject::local_installWeapon(int32_t type, int32_t level)
{
    objectParts::destroy(*this, weapon);
    assertRegistrable();
    weapon = Weapon::createByType(type);
    THEROLE->registerObject(weapon);
    objectParts::holdApart(*this, {weapon});
    weapon->rpc_local_setOwner(playerOwnerOrNull());
    weapon->rpc_local_netPostReplicate();
    weapon->rpc_local_netPostInitialState();
    weapon->rpc_local_setPowerLevel(level);
    rpc_local_setHeat(1.0f);
}

// The host alone decides that the ship dies: a client may still see the
// ship flying in when the hit reaches it.
int32_t PlayerObject::takeDamage(OxaBase*, int32_t amount, int32_t, float, float, float, CollisionCircle*)
{
    if (!THEROLE->isServer() || state != STATE_ALIVE || isShielded())
        return 0;
    ServerOnlyGuard guard;
    rpc_local_gotoState(STATE_DYING, 0.0);
    return amount;
}

// The enemy is struck first: the host kills the ship at once, and the
// enemy must take its blow from a ship that is still flying, as every
// client's copy does.
void PlayerObject::local_onCrash(CollisionCircle* own, CollisionCircle* other)
{
    if (!own || !other || !own->getOwner() || !other->getOwner())
        return;
    other->getOwner()->takeDamage(this, CRASH_DAMAGE, DAMAGE_CRASH, position.x, position.y, position.z, other);
    own->getOwner()->takeDamage(other->getOwner(), CRASH_DAMAGE, DAMAGE_CRASH, other->centre.x, other->centre.y,
                           other->centre.z, own);
}

void PlayerObject::local_onStateChange()
{
    switch (state) {
        case STATE_DEAD:
            rpc_local_gotoState(STATE_FLYING_IN, DEAD_SECONDS);
            addons->rpc_local_deleteAllChildren();
            break;
        case STATE_FLYING_IN:
            if (visual)
                visual->exhaust.reset();
            enterFlyingIn();
            break;
        case STATE_DYING:
            showExplosion();
            enterDying();
            break;
        case STATE_OUT_OF_LIVES:
            tellOwnerOutOfLives();
            break;
        default:
            break;
    }
}

// A network game goes on without the player's score: its peer learns how
// to fly along.
void PlayerObject::tellOwnerOutOfLives()
{
    GameController& game = controller();
    PlayerInfo* player = playerOwnerOrNull();
    if (player && game.state == GameController::STATE_WAVE_RUNNING)
        game.rpc_local_setPeerMessage(player->ownerHostUID, int32_t(GameController::MESSENGER_TIP),
                                      int32_t(TextId::TIPZOMBIE), std::u16string(), OUT_OF_LIVES_TIP_SECONDS);
}

// The ship comes in from behind the screen's edge behind it and slides
// within a second to where its player steers it; the host takes that from
// the player's input at its next tick.
void PlayerObject::enterFlyingIn()
{
    const GameController& game = controller();
    const float back = game.viewAngle + std::numbers::pi_v<float>;
    const std::array<float, 4>& view = game.viewRect;
    const float halfDiagonal = Vec3((view[2] - view[0]) / 2, (view[1] - view[3]) / 2, 0).length();
    const Vec3 start = rayToBoundsEdge(target.x, target.y, 0, back, boundsOf(game.playRectOuter)) +
                       angleToDirection(game.viewAngle) * (0.25f * halfDiagonal);
    const Vec3 edge = rayToBoundsEdge(target.x, target.y, 0, back, boundsOf(view));
    rpc_local_jumpTo(start.x, start.y, Unsent(start.z));
    rpc_local_recoil(-((edge - start).length() + FLY_IN_MARGIN), RECOIL_RETURN_RATE);
    rpc_local_setHeat(1.0f);
    setCirclesActive(true);
    addHalo();
    rpc_local_gotoState(STATE_ALIVE, FLY_IN_SECONDS);
}

// Every peer makes the same halo; the host ends it.
void PlayerObject::addHalo()
{
    auto* halo = createRegistered<AddonHalo>();
    halo->rpc_local_construct(playerOwnerOrNull(), AddonHalo::SECONDS);
    halo->rpc_local_netPostReplicate();
    halo->rpc_local_netPostInitialState();
    addons->rpc_local_addChild(halo);
}

// Every peer learns of the hit when the ship starts dying; only the peers
// that show the game make the pieces, from the engine's own generator.
void PlayerObject::showExplosion()
{
    if (!weaponsPresented())
        return;
    playSoundAt(u"explosionPlayer", drawnPosition, -0.1f, 0.1f);
    controller().rpc_local_shakeScreen(SHAKE_STRENGTH, SHAKE_SECONDS);
    OxaBase* list = controller().upperEffects;
    const Vec3 at = drawnPosition;
    if (effects::highDetail()) {
        effects::spawnEffect<FireballBurst>(list, effects::FrameList(u"debrisPanel"), FIREBALLS, at,
                                            Spray{3 * PI / 2, PI, 200, 400, 0.125f, 0.5f}, 0, 1.0, 0.0);
        effects::spawnEffect<DebrisBurst>(list, DEBRIS_METAL, DEBRIS_PIECES, at, Spray{3 * PI / 2, PI, 100, 300, 0.5f, 1.0f},
                                          true, 1.0, 0.0);
    }
    effects::spawnEffect<ShardBurst>(list, effects::findSkin(u"sparkB:0"), SHARDS, at,
                                     Spray{0, effects::TWO_PI, 200, 800, 0.5f, 1.0f}, 0.5);
    effects::spawnEffect<ExplosionBurst>(list, BLASTS, at, Cone{10, 100, 0, effects::TWO_PI}, 3.0f, 4.0f,
                                         BLAST_COLOUR, 0.3, 0.6);
}

// The weapon loses power, the player a life; the ship comes back while
// lives are left.
void PlayerObject::enterDying()
{
    addons->rpc_local_deleteAllChildren();
    releaseSatellites();
    setCirclesActive(false);
    if (weapon)
        local_installWeapon(weapon->typeId, powerAfterDeath(weapon->getPowerLevel()));
    PlayerInfo* player = getPlayerOwner();
    player->local_setLives(player->lives - 1);
    ++controller().waveStats.livesLost;
    if (!player->bOutOfLives)
        rpc_local_gotoState(STATE_DEAD, DYING_SECONDS);
    else if (currentRole().gameType != NetRole::GAME_LOCAL)
        rpc_local_gotoState(STATE_OUT_OF_LIVES, DYING_SECONDS);
}
