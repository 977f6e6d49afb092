/*
 * Runs the flying saucers: a shared base for flight, hull, hum, damage and wreck, and variants
 * that add a pilot's picture, health and attack. Each tick the navigator supplies place and angle,
 * a wobble is added from the game's time, and the hull is animated where weapons are presented.
 * Attack calls show a warning or fire a beam, bolts or an egg. On death the host queues a wreck,
 * and the chick's and gromlet's saucers then release their pilot as a new enemy. New objects are
 * registered, constructed and finished with the netPost calls before they are queued.
 */
#include "game/enemies/UfoSaucer.h"

#include "engine/base/Angles.h"
#include "engine/base/EngineCore.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Skin.h"
#include "engine/media/Sound.h"
#include "engine/media/Texture.h"
#include "engine/net/NetRole.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/SpriteEffects.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/GromletBody.h"
#include "game/enemies/SheetAnimation.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/Egg.h"
#include "game/weapons/Presentation.h"
#include "game/effects/SoundAt.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(UfoSaucer, 0xF8C5FEAD, EnemyDamageStage);
OXA_REGISTER_RPC(UfoSaucer, local_construct, 0xA347C0D5);
OXA_REGISTER_RPC(UfoSaucer, local_onDamageTaken, 0xDAEC00FF);
OXA_REGISTER_RPC(UfoSaucer, local_onDeath, 0x964FE173);
OXA_REGISTER_CLASS_ID(UfoSaucerAlien, 0x52967096, Enemy);
OXA_REGISTER_RPC(UfoSaucerAlien, local_construct, 0xFD71387E);
OXA_REGISTER_RPC(UfoSaucerAlien, local_attack, 0x41D87791);
OXA_REGISTER_CLASS_ID(UfoSaucerChick, 0x52B86FCF, Enemy);
OXA_REGISTER_RPC(UfoSaucerChick, local_construct, 0x650252F7);
OXA_REGISTER_RPC(UfoSaucerChick, local_onDeath, 0x169B8315);
OXA_REGISTER_RPC(UfoSaucerChick, local_attack, 0xE08DFCAA);
OXA_REGISTER_CLASS_ID(UfoSaucerChickPassive, 0xACF9B424, UfoSaucerChick);
OXA_REGISTER_CLASS_ID(UfoSaucerGromlet, 0xE293AD02, Enemy);
OXA_REGISTER_RPC(UfoSaucerGromlet, local_construct, 0xD0F794EA);
OXA_REGISTER_RPC(UfoSaucerGromlet, local_onDeath, 0xF861AC48);
OXA_REGISTER_RPC(UfoSaucerGromlet, local_attack, 0x7ACA4B7D);

namespace {

// Hull frames a second.
constexpr float HULL_RATE = 8.0f;
constexpr double HUM_FADE_IN = 1.0;
constexpr int DEBRIS_GLASS = 8;
constexpr uint32_t WARNING_BLUE = 0xFF0080FF;
constexpr double WARNING_SECONDS = 1.0;
constexpr float VIRTUAL_SCREEN_HEIGHT = float(OxaGraphics::VIRTUAL_HEIGHT);
constexpr float BOLT_SPEED = 150.0f;
constexpr int32_t GROMLET_FRAMES = 48;
constexpr int32_t LOOK_AT_LOCAL_SHIP = 2;
constexpr float PILOT_SPEED = 100.0f;
constexpr float PILOT_TANGENT = 100.0f;

Skin* findSkin(const char16_t* name)
{
    return dynamic_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, name));
}

// The game's time as every peer plays it.
double playedTime()
{
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    // Without a NetRole the time stays 0, and the wobble then stands still at its full swing, as
    // the cosine of 0 is 1.
    return role ? role->gameTime : 0;
}

int32_t planet()
{
    return GameController::current()->planet;
}

// The chick's and the gromlet's saucers carry the same things.
void carryLikeAPilot(Enemy& saucer)
{
    const struct {
        Enemy::CarryKind kind;
        float chance;
    } table[] = {
        {Enemy::CARRY_ATOM, 0.02f},   {Enemy::CARRY_GIFT, 0.02f},        {Enemy::CARRY_FOOD_9, 0.02f},
        {Enemy::CARRY_FOOD_8, 0.025f}, {Enemy::CARRY_FOOD_7, 1.0f / 30.0f}, {Enemy::CARRY_RANDOM_FOOD, 0.05f},
    };
    for (const auto& item : table) {
        saucer.carryChance[size_t(item.kind)] = item.chance;
        saucer.carryCount[size_t(item.kind)] = 1;
    }
}

void setPilotMasks(Enemy& saucer, uint32_t weakness)
{
    saucer.resistMask = DAMAGE_GLOP;
    saucer.weakMask = weakness;
}

// Host: the pilot joins the fight as an enemy of the wave.
template <class Pilot>
Pilot* server_bailOut()
{
    auto* pilot = new Pilot;
    GameController::registerNew(pilot);
    // Construction must come before the netPost calls and the queueing, so that the pilot joins
    // the wave complete.
    pilot->rpc_local_construct();
    pilot->rpc_local_netPostReplicate();
    pilot->rpc_local_netPostInitialState();
    GameController::current()->rpc_local_queueEnemy(static_cast<GameObject*>(pilot));
    return pilot;
}

// Host: from the dome the pilot flies off on a wandering path through the
// field; the jump point goes once the path has taken over, and the path
// starts again each time it ends, so the pilot wanders until it is shot.
void server_flyOff(Enemy& pilot, const Vec3& dome)
{
    // The pilot must already have its navigator, so this runs after server_bailOut has constructed
    // it.
    Navigator& navigator = *pilot.navigator;
    navigator.rpc_local_setAngleMode(int32_t(Navigator::ANGLE_BANK_HALF));
    navigator.rpc_local_setLoopFrom(2);
    // The jump is given before the path is added, so that the wandering begins at the dome and not
    // where the pilot was created.
    navigator.rpc_local_jumpTo(dome.x, dome.y, Unsent(dome.z), 0.0f, static_cast<GameObject*>(nullptr));
    auto* path = new NavTargetRandomPath;
    GameController::registerNew(path);
    path->rpc_local_setArea(PILOT_SPEED, false, RawFloat{-0.8f}, RawFloat{0.8f}, RawFloat{0.8f}, RawFloat{-0.5f},
                            PILOT_TANGENT);
    path->rpc_local_netPostReplicate();
    path->rpc_local_netPostInitialState();
    navigator.rpc_local_addTarget(static_cast<NavTarget*>(path));
}

}  // namespace

UfoSaucer::UfoSaucer()
{
    // The two stages are the whole and the broken dome; stageSkins and the two wobble widths are
    // matched to them.
    numDamageStages = 2;
    bMayCarryKey = true;
    keyGlowSize = 250;
    sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"ufoSaucer"));
    // The phase drives nothing but the hull's picture, and a random start keeps several saucers
    // from animating in step.
    animPhase = effects::randomUnit();
}

void UfoSaucer::setStageSkins(const char16_t* intact, const char16_t* broken)
{
    // Both pictures must be stored before the update, which picks one of them by the damage stage.
    // The variants call this from their constructors, so a saucer has its pilot's picture from the
    // start.
    stageSkins = {findSkin(intact), findSkin(broken)};
    updateDamageStageSkin();
}

void UfoSaucer::local_construct()
{
    Enemy::local_construct();
    addBodyCircle(*this, 0, 0, RADIUS);
}

float UfoSaucer::wobbleAngle(float base, int32_t stage, double time)
{
    // The result depends on the arguments alone, so peers with the same base angle, stage and game
    // time tilt the saucer alike. The tilt swings from base + wobble at time 0 to base - wobble
    // half a period later.
    const float wobble = stage == 0 ? WOBBLE_INTACT : WOBBLE_DAMAGED;
    return base + wobble * float(std::cos(WOBBLE_RATE * time));
}

void UfoSaucer::tick(double time, double dt)
{
    if (navigator) {
        navigator->tick(time, dt);
        // When the navigator faces the motion, its angle is a heading, while a saucer at rotation
        // 0 stands upright. Taking off a quarter turn makes a heading of HALF_PI, straight up,
        // come out as 0 before the wobble.
        const float a = navigator->angleMode == Navigator::ANGLE_FACE_MOTION ? navigator->outputAngle - HALF_PI
                                                                              : navigator->outputAngle;
        rotation.z = wobbleAngle(a, damageStage, playedTime());
        position = navigator->position;
        updateVisuals();
    }
    // This follows the navigator's step because the hull copies the place and rotation set there;
    // run earlier, it would trail by a tick.
    if (weaponsPresented()) {
        animateHull(dt);
        // While collisions are off the hum is neither started nor panned.
        if (!bCollisionsOff)
            hum(u"engineUfo", false);
    }
    EnemyDamageStage::tick(time, dt);
}

void UfoSaucer::animateHull(double dt)
{
    animPhase = advanceSheetPhase(animPhase, HULL_RATE * float(dt));
    showSheetFrame(hullVisual, sheet, animPhase);
    // The hull is a visual of its own, so it has to be given the saucer's place and rotation on
    // each animated tick.
    hullVisual.position = position;
    hullVisual.rotation = rotation;
    hullVisual.updateVisuals();
}

// Starts the loop when none plays or on a restart, else pans it along. A
// hum that has fallen silent comes back as the intact saucer's: only the
// dome's breaking brings in the damaged one.
void UfoSaucer::hum(const char16_t* sound, bool bRestart)
{
    if (engineSound.isPlaying() && !bRestart) {
        engineSound.updatePan(position.x);
        return;
    }
    if (auto* loop = dynamic_cast<Sound*>(OXA_OBJECTS->resourceManager->find(true, sound)))
        engineSound.play(loop, position.x, position.y, position.z, 0.5f + 0.5f * effects::randomUnit(), 1.0f,
                         HUM_FADE_IN);
}

void UfoSaucer::render()
{
    // The base draws first, so the hull lies over the pilot's picture.
    EnemyDamageStage::render();
    hullVisual.render();
}

void UfoSaucer::updateDamageStageSkin()
{
    // Any stage but 0 shows the broken picture, which keeps the index within the two stored skins.
    Skin* skin = stageSkins[size_t(damageStage == 0 ? 0 : 1)];
    if (skin == pSkin)
        return;
    pSkin = skin;
    updateVisuals();
}

void UfoSaucer::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    EnemyDamageStage::local_onDamageTaken(bullet, x, y, z, bKilled);
    if (!bKilled)
        playGroupAt(u"ricochets", Vec3{x, y, z}, -0.25f, 0.25f);
}

Vec3 UfoSaucer::domePoint()
{
    // The point lies ten units along the saucer's own y axis, so it moves with the tilt. Released
    // pilots start from here.
    return local2world(0, 10, 0);
}

// The dome shatters.
void UfoSaucer::onDamageStageChanged()
{
    if (!weaponsPresented())
        return;
    effects::spawnEffect<DebrisBurst>(GameController::current()->upperEffects, DEBRIS_GLASS, 6, local2world(0, 30, 0),
                                      Spray{HALF_PI, PI, 100, 300, 1.0f, 1.0f}, true, 1.0, 0.0);
    playSoundAt(u"glassShatterLight", position, -0.25f, -0.25f);
    // The restart is needed because the intact hum is usually still playing, and without it hum
    // would only pan that loop.
    hum(u"engineUfoDamaged", true);
}

void UfoSaucer::local_onDeath(OxaBase* killer)
{
    EnemyDamageStage::local_onDeath(killer);
    // The host-only guard lives inside this call and ends with it, so the sounds below are not
    // held back on other peers.
    server_leaveWreck();
    playGroupAt(u"impactMetal2s", position, 0.0f, 0.2f);
    playSoundAt(u"engineSputter", position, -0.25f, 0.25f);
}

void UfoSaucer::server_leaveWreck()
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const float r = rotation.z;
    auto* wreck = new UfoSaucerWreck;
    GameController::registerNew(wreck);
    // The throw goes along the saucer's own upward direction: with r at 0 the wreck is given (0,
    // WRECK_THROW), and a tilt to the left throws it to the left.
    wreck->rpc_local_construct(position.x, position.y, Unsent(position.z), r, WRECK_THROW * std::cos(r + HALF_PI),
                               WRECK_THROW * std::sin(r + HALF_PI), Unsent(0));
    wreck->rpc_local_netPostReplicate();
    wreck->rpc_local_netPostInitialState();
    GameController::current()->rpc_local_queueEnemy(static_cast<GameObject*>(wreck));
}

UfoSaucerAlien::UfoSaucerAlien()
{
    setStageSkins(u"ufoPilot:0", u"ufoPilot:1");
    points = 9999;
    setPilotMasks(*this, DAMAGE_LIGHTNING);
    carryChance[CARRY_COIN_2] = 1.0f;
    carryCount[CARRY_COIN_2] = 1;
}

void UfoSaucerAlien::local_construct()
{
    UfoSaucer::local_construct();
    // Planet 0 gives 1500 health and planet 4 gives 2500. The maximum is set before the health
    // that is filled up to it.
    maxHealth = 250 * (planet() + 6);
    rpc_local_setHealth(maxHealth, -1);
}

void UfoSaucerAlien::local_attack(Half x, Half y, Unsent z, int32_t kind)
{
    // The warning line and the beam are both given the heading -HALF_PI, so a change to one needs
    // the same change in the other, or the line would no longer announce the beam's path. Other
    // kinds do nothing.
    if (kind == ATTACK_WARNING) {
        showWarning(x, y, z);
    } else if (kind == ATTACK_BEAM) {
        Bullet::spawn<BulletTaperBlue>(GameController::current()->enemyShots, [&](BulletTaperBlue& beam) {
            beam.rpc_local_fire(static_cast<OxaBase*>(this), x, y, float(z), -HALF_PI, PI / 16, 2.0, 0.25);
        });
    }
}

void UfoSaucerAlien::showWarning(float x, float y, float z)
{
    if (!weaponsPresented())
        return;
    GameController& game = *GameController::current();
    if (StretchSprite* line = spawnWarningLine(game.lowerEffects, VIRTUAL_SCREEN_HEIGHT))
        placeWarning(*line, this, {x, y, z}, -HALF_PI, WARNING_BLUE, WARNING_SECONDS, game.zoom);
}

UfoSaucerChick::UfoSaucerChick()
{
    setStageSkins(u"ufoPilot:2", u"ufoPilot:3");
    points = 2500;
    setPilotMasks(*this, DAMAGE_HEAVY);
    attackIntervalMin = 5.0;
    attackIntervalMax = 20.0;
    carryLikeAPilot(*this);
}

void UfoSaucerChick::local_construct()
{
    UfoSaucer::local_construct();
    // Planet 3 gives 500 + 600 = 1100 health.
    maxHealth = 500 + 200 * planet();
    rpc_local_setHealth(maxHealth, -1);
}

void UfoSaucerChick::local_attack(Half x, Half y, Unsent z, int32_t kind)
{
    if (kind != 0)
        return;
    GameController& game = *GameController::current();
    const float down = game.viewAngle + PI;
    for (int i = 0; i < 2; ++i)
        Bullet::spawn<BulletBolt1Cyan>(game.enemyShots, [&](BulletBolt1Cyan& bolt) {
            // The first bolt leaves at down - PI / 16 and the second at down + PI / 16, so they
            // straddle the way down the screen by 11.25 degrees each.
            bolt.rpc_local_fire(x, y, float(z), down + float(i) * PI / 8 - PI / 16, BOLT_SPEED * game.zoom);
        });
    playSoundAt(u"zap4", Vec3{x, y, z}, 0, 0);
}

void UfoSaucerChick::local_onDeath(OxaBase* killer)
{
    UfoSaucer::local_onDeath(killer);
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    // The base class has already queued the wreck, so wreck and pilot both come from the saucer's
    // last place. The dome point is taken from the saucer, not from the new pilot.
    const Vec3 dome = domePoint();
    server_flyOff(*server_bailOut<Chick>(), dome);
}

UfoSaucerGromlet::UfoSaucerGromlet()
{
    setStageSkins(u"ufoPilot:4", u"ufoPilot:5");
    // This picture is kept apart from the stage skins because it has to be drawn over the hull,
    // while they are drawn under it.
    pilotOverlay.pSkin = findSkin(u"ufoPilot:6");
    points = 5000;
    setPilotMasks(*this, DAMAGE_HEAVY);
    attackIntervalMin = 5.0;
    attackIntervalMax = 20.0;
    carryLikeAPilot(*this);
}

void UfoSaucerGromlet::local_construct()
{
    UfoSaucer::local_construct();
    // Planet 3 gives 1000 + 600 = 1600 health.
    maxHealth = 1000 + 200 * planet();
    rpc_local_setHealth(maxHealth, -1);
}

void UfoSaucerGromlet::tick(double time, double dt)
{
    // The base tick comes first because it sets the place and rotation that the overlay copies
    // below.
    UfoSaucer::tick(time, dt);
    if (!weaponsPresented())
        return;
    pilotOverlay.position = position;
    pilotOverlay.rotation = rotation;
    pilotOverlay.updateVisuals();
}

void UfoSaucerGromlet::render()
{
    // The order gives three layers: the stage skin, the hull and, on top, the overlay.
    UfoSaucer::render();
    pilotOverlay.render();
}

void UfoSaucerGromlet::local_attack(Half x, Half y, Unsent z, int32_t)
{
    // Every kind of attack lays an egg. The guard ends inside this call, so the sound plays on
    // peers that create no egg themselves.
    server_layEgg(x, y, z);
    playSoundAt(u"eggDrop", Vec3{x, y, z}, -0.25f, 0.25f);
}

// At a player drawn at random, from a little to one side or the other.
void UfoSaucerGromlet::server_layEgg(float x, float y, float z)
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const PlayerInfo* player = static_cast<MyRootObject*>(THEROLE->root)->findRandomPlayerInfo_local();
    const PlayerObject* ship = player ? player->getShip() : nullptr;
    // With no player drawn, or one without a ship, there is nothing to aim at and no egg is laid.
    if (!ship)
        return;
    const float toward = std::atan2(ship->position.y - y, ship->position.x - x);
    // A random unit of 0.25 gives -EGG_SCATTER / 2, and 0.5 gives no shift. The start moves at
    // right angles to the aim while the heading stays, so the egg flies parallel to the line to
    // the ship. With the ship straight to the right, toward is 0 and the shift is purely up or
    // down.
    const float aside = 2 * EGG_SCATTER * effects::randomUnit() - EGG_SCATTER;
    const Vec3 start = Vec3{x, y, z} + Vec3{std::cos(toward + HALF_PI), std::sin(toward + HALF_PI), 0} * aside;
    Bullet::spawn<Egg>(GameController::current()->enemyShots, [&](Egg& egg) {
        egg.rpc_local_fire(start.x, start.y, Unsent(start.z), toward, EGG_SPEED, false, false);
    });
}

void UfoSaucerGromlet::local_onDeath(OxaBase* killer)
{
    UfoSaucer::local_onDeath(killer);
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const Vec3 dome = domePoint();
    auto* pilot = server_bailOut<Gromlet>();
    // The host draws the value, from 0 to 47, and the call carries it, so peers need not draw
    // their own. The cast to unsigned comes before the remainder, which could otherwise be
    // negative.
    pilot->rpc_local_setSkinStyle(0, int32_t(uint32_t(oxaRandom()) % GROMLET_FRAMES));
    pilot->rpc_local_setLookMode(LOOK_AT_LOCAL_SHIP);
    server_flyOff(*pilot, dome);
}
