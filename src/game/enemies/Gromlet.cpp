/*
 * Runs a flapping enemy from construction to death. Construction draws health and carried items,
 * and the post-replication call then sets points, chances and skin. Each tick moves the navigator,
 * places the body from it and the recoil, and lays the wings and face over the result. Hits,
 * attacks and death arrive as calls on every peer. Game state draws from the role's netRandom,
 * while glances and effects use a separate random source.
 */
#include "game/enemies/Gromlet.h"

#include "engine/base/Angles.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerObject.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SpriteEffects.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/Egg.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(Gromlet, 0x1FBA92F5, Enemy);
OXA_REGISTER_RPC(Gromlet, local_construct, 0x9BEA861D);
OXA_REGISTER_RPC(Gromlet, local_onDamageTaken, 0x46802A47);
OXA_REGISTER_RPC(Gromlet, local_onDeath, 0xC370B4BB);
OXA_REGISTER_RPC(Gromlet, local_attack, 0xFD109190);
OXA_REGISTER_RPC(Gromlet, local_setSkinStyle, 0xA2EC830A);
OXA_REGISTER_RPC(Gromlet, local_setLookMode, 0x1BA732CE);

namespace {

// The profile's unlockable that dresses the striped gromlets in leotards.
constexpr size_t UNLOCK_LEOTARD = 15;
constexpr int32_t FACE_COLUMNS = 15;
// World units the body shifts along its up axis: 4 down at phase 0, 4 up at phase 0.5.
constexpr float BOB = 4.0f;
constexpr float HIT_PUSH = 8.0f;
constexpr double AHEAD_RECHECK = 10.0;
constexpr double PLAYER_RECHECK = 0.25;

// Null when the resource is missing or is no texture, so every user of a sheet tests it first.
const Texture* findSheet(const char16_t* name)
{
    return dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, name));
}

// The ship of the peer's own player, if it flies.
const PlayerObject* localShip()
{
    const PlayerInfo* player = static_cast<MyRootObject*>(THEROLE->root)->findLocalPlayerInfo();
    if (!player)
        return nullptr;
    for (const BasicLink* link = GameController::current()->ships->firstChild; link; link = link->next) {
        const auto* ship = dynamic_cast<const PlayerObject*>(static_cast<const OxaBase*>(link));
        if (ship && ship->playerOwnerOrNull() == player)
            return ship;
    }
    return nullptr;
}

}  // namespace

Gromlet::Gromlet()
{
    // Starting values that a subclass constructor may replace, since health, points and skin are
    // worked out from the fields only later.
    attackIntervalMin = 3.0;
    attackIntervalMax = 30.0;
    bMayCarryKey = true;
    keyGlowSize = 200;
    weakMask = DAMAGE_GLOP;
    carryChance[CARRY_RANDOM_FOOD] = 0.05f;
    carryCount[CARRY_RANDOM_FOOD] = 1;
    carryChance[CARRY_FOOD_0] = 0.8f;
    carryCount[CARRY_FOOD_0] = 1;
    wingSheet = findSheet(u"gromletWings");
    faceSheet = findSheet(u"gromletFace");
    animPhase = effects::randomUnit();
}

int32_t Gromlet::wrapFrame(int32_t frame, int32_t n)
{
    // An empty sheet has no frame to wrap to, and the remainder by zero must not be reached.
    if (n <= 0)
        return 0;
    // The remainder keeps the sign of the frame, so -1 of 4 gives -1 and then 3.
    const int32_t f = frame % n;
    return f < 0 ? f + n : f;
}

int32_t Gromlet::faceFrame(float lookX, float lookY, int32_t frames)
{
    // Maps -1..1 to 0..1 across, and 1..-1 to 0..1 down, as the rows run from the top. Looking
    // straight ahead gives 0.5 and 0.5, so row 7, column 7 and frame 15 * 7 + 7 = 112.
    const float cx = std::clamp((lookX + 1) * 0.5f, 0.0f, 1.0f);
    const float ry = std::clamp((1 - lookY) * 0.5f, 0.0f, 1.0f);
    const int32_t index = FACE_COLUMNS * int32_t(FACE_COLUMNS * ry) + int32_t(FACE_COLUMNS * cx);
    // The far corner would go past the sheet, so the index stops at the last frame. With no frames
    // the result is -1, which showSkin ignores.
    return std::min(index, frames - 1);
}

void Gromlet::local_setSkinStyle(int32_t style, int32_t frame)
{
    bodyStyle = style;
    skinFrame = frame;
    updateSkinStyle();
}

void Gromlet::updateSkinStyle()
{
    const bool bLeotard = GameController::current()->unlockables[UNLOCK_LEOTARD];
    // Metal wins over the unlockable, so only the striped style changes dress.
    const char16_t* name = bodyStyle == STYLE_METAL ? u"gromletBodyMetal"
                           : bLeotard               ? u"gromletBodyLeotard"
                                                    : u"gromletBodyStripes";
    const Texture* sheet = findSheet(name);
    // Without a usable sheet the body keeps the skin it has.
    if (!sheet || sheet->skins.empty())
        return;
    Skin* skin = sheet->skins[size_t(wrapFrame(skinFrame, int32_t(sheet->skins.size())))];
    if (skin == pSkin)
        return;
    pSkin = skin;
    updateVisuals();
}

void Gromlet::netPostReplicate()
{
    Enemy::netPostReplicate();
    const GameController& game = *GameController::current();
    // Holding progress to 0..1 keeps the divisors below positive: atoms go from 1 in 45 to 1 in
    // 30, gifts from 1 in 50 to 1 in 30.
    const float p = std::clamp(game.gameProgress, 0.0f, 1.0f);
    points = pointsPerSystem * game.planet + pointsBase;
    carryChance[CARRY_ATOM] = 1.0f / (45.0f - 15.0f * p);
    carryCount[CARRY_ATOM] = 1;
    carryChance[CARRY_GIFT] = 1.0f / (50.0f - 20.0f * p);
    carryCount[CARRY_GIFT] = 1;
    carryChance[CARRY_BIG_FOOD] = 1.0f / 70.0f;
    carryCount[CARRY_BIG_FOOD] = 1;
    updateSkinStyle();
}

void Gromlet::local_construct()
{
    Enemy::local_construct();
    // With the default fields, planet 2 gives 100 * 2 + 100 = 300 health.
    rpc_local_setHealth(healthPerSystem * GameController::current()->planet + healthBase, -1);
    // One gromlet in 200 carries a fortune.
    if (THEROLE->netRandom.getI(200) == 0) {
        carryChance[CARRY_COIN_2] = 1.0f;
        carryCount[CARRY_COIN_2] = 3;
    }
    // Replaces the constructor's phase with one from the role's generator. It is drawn whether or
    // not the fortune came up, so the number of draws stays the same.
    animPhase = THEROLE->netRandom.getF(1.0f);
    addBodyCircle(*this, 0, -4, 16);
}

void Gromlet::tick(double time, double dt)
{
    // The navigator goes first because the body is placed from its position. The recoil advances
    // only after placing, so a hit shows its full push for one frame.
    if (navigator)
        navigator->tick(time, dt);
    advanceFlap(animPhase, animSpeed, dt);
    placeFlappingBody(*this, knockback.value(), animPhase, BOB, bodyScale);
    const int wingFrame = flapFrame(animPhase, wingSheet ? int(wingSheet->skins.size()) : 0);
    tickLook(time, dt, wingFrame);
    knockback.tick(dt);
    Enemy::tick(time, dt);
}

void Gromlet::showSkin(Renderable& layer, const Texture* sheet, int32_t frame)
{
    // The sign is tested before the cast, as a negative frame would turn into a huge index. A
    // frame outside the sheet leaves the old skin showing.
    if (sheet && frame >= 0 && size_t(frame) < sheet->skins.size())
        layer.pSkin = sheet->skins[size_t(frame)];
}

// The eyes and the wings are only looks: each displaying peer keeps its own.
void Gromlet::tickLook(double time, double dt, int wingFrame)
{
    ClientOnlyGuard guard;
    if (guard.bSkip)
        return;
    if (time > nextLookTime)
        chooseLookTarget(time);
    look.tick(dt);
    const Vec3 eyes = look.value();
    const int32_t faceFrames = faceSheet ? int32_t(faceSheet->skins.size()) : 0;
    showSkin(face, faceSheet, faceFrame(eyes.x, eyes.y, faceFrames));
    showSkin(wings, wingSheet, wingFrame);
    // The layers copy the body's transform, so this must follow placeFlappingBody in the tick.
    for (Renderable* layer : {&wings, &face}) {
        layer->position = position;
        layer->rotation = rotation;
        layer->scale = scale;
        layer->updateVisuals();
    }
}

void Gromlet::chooseLookTarget(double time)
{
    switch (lookMode) {
    case LOOK_AHEAD:
        look.jump({}, {});
        nextLookTime = time + AHEAD_RECHECK;
        break;
    case LOOK_AROUND: {
        const float y = 2 * effects::randomUnit() - 1;
        const float x = 2 * effects::randomUnit() - 1;
        look.setTarget({x, y, 0});
        // The next glance waits 0.5 to 2 seconds. At rate 2 the eyes need 0.5 seconds, so they
        // arrive before turning again.
        nextLookTime = time + 0.5 + 1.5 * double(effects::randomUnit());
        break;
    }
    case LOOK_AT_PLAYER:
        if (const PlayerObject* ship = localShip()) {
            const Vec3 d = ship->position - position;
            // The face layer turns with the body, so the body's rotation is taken off the world
            // angle to the ship.
            const float e = std::atan2(d.y, d.x) - rotation.z;
            look.setTarget({std::cos(e), std::sin(e), 0});
        }
        // The recheck comes halfway through the ease, and setTarget starts from the current
        // glance, so the eyes follow without a jump. With no ship they keep their last target.
        nextLookTime = time + PLAYER_RECHECK;
        break;
    default:
        break;
    }
}

void Gromlet::render()
{
    // Drawing order is depth: wings behind the body, face on top.
    wings.render();
    Enemy::render();
    face.render();
}

void Gromlet::local_onDamageTaken(OxaBase*, Half x, Half y, Unsent z, bool bKilled)
{
    // The push points from the hit towards the body's centre. At rate 4 the 8 units ease away in a
    // quarter of a second.
    const Vec3 push = (position - Vec3{x, y, z}).normalized() * HIT_PUSH;
    knockback.jump(push, {});
    // A killing hit stays silent here because the death plays its own sound.
    if (!bKilled)
        playGroupAt(hitSounds, {x, y, z}, 0, 0.2f);
}

void Gromlet::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    if (isFieldPresented())
        showDeath();
}

void Gromlet::showDeath()
{
    OxaBase* list = GameController::current()->upperEffects;
    effects::spawnEffect<ParticleBurst>(list, 4, position, Cone{10, 50, 0, effects::TWO_PI}, 0.5f, 1.0f, 0xFFFFFFFF,
                                        effects::FrameList(u"smoke"), 1.0, 2.0);
    if (effects::highDetail()) {
        const float distance = 25 + 25 * effects::randomUnit();
        effects::spawnEffect<FeatherSprite>(list, 3, position, effects::TWO_PI * effects::randomUnit(), distance);
    }
    playGroupAt(u"gromletDies", position, 0, 0.2f);
}

void Gromlet::local_attack(Half x, Half y, Unsent z, int32_t)
{
    const float p = std::clamp(GameController::current()->gameProgress, 0.0f, 1.0f);
    auto* egg = new Egg;
    GameController::registerNew(egg);
    // Speed is 50 to 100 at the start of the game and 50 to 300 at full progress.
    const float speed = 50 + THEROLE->netRandom.getF(50 + 200 * p);
    // The egg starts below the body, further down for a larger one, and falls straight down. It is
    // set up fully before it joins the enemy shots.
    egg->rpc_local_fire(x, y - 10 * bodyScale, z, -HALF_PI, speed, true, false);
    egg->rpc_local_netPostReplicate();
    egg->rpc_local_netPostInitialState();
    GameController::current()->enemyShots->rpc_local_addChild(egg);
    playSoundAt(u"eggDrop", {x, y, z}, -0.25f, 0.25f);
}

void Gromlet::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    compareBodySinceStart(values);
}

void Gromlet::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    // The style passes through a local, so an invalid number fails the packet without reaching
    // bodyStyle. The skin frame needs no check because wrapFrame takes any number. Reading and
    // writing share this field order.
    int32_t style = bodyStyle;
    packet.doInt(style);
    packet.doInt(skinFrame);
    packet.doInt(lookMode);
    if (packet.bWriting)
        return;
    if (isValidStyle(style))
        bodyStyle = style;
    else
        packet.fail();
}
