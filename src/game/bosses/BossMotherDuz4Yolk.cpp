#include "game/bosses/BossMotherDuz4Yolk.h"

#include "engine/base/StringUtil.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/bosses/BossBlast.h"
#include "game/bosses/BossMotherDuz4.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/Navigator.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/GridMeshSkin.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletBody.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/Satellite.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(BossMotherDuz4Yolk, 0x037F730C, Enemy);
OXA_REGISTER_NAMED_RPC(BossMotherDuz4Yolk, local_construct);
OXA_REGISTER_NAMED_RPC(BossMotherDuz4Yolk, local_onDamageTaken);
OXA_REGISTER_NAMED_RPC(BossMotherDuz4Yolk, local_onDeath);
OXA_REGISTER_NAMED_RPC(BossMotherDuz4Yolk, local_attack);

using effects::PI;
using effects::TWO_PI;

namespace {

constexpr double FIRST_VOLLEY = 7.0;
constexpr double VOLLEY_INTERVAL = 1.0;
constexpr float HIT_RADIUS = 70.0f;
// The slow figure round the ship's centre, one every twenty seconds.
constexpr float HOVER_RADIUS = 60.0f;
constexpr float HOVER_CYCLES = 0.05f;
// The wobble after a hit: how far it squashes and how fast it swings.
constexpr float SQUASH = 0.1f;
constexpr float SQUASH_PACE = 32.0f;
constexpr uint32_t HEALTHY = 0xFFFFFFFF;
constexpr uint32_t WEAK = 0xFFFF0000;
constexpr int EGG_WHITE_CELLS = 8;
constexpr float EGG_WHITE_SWAY = 4.0f;
constexpr float EGG_WHITE_PACE = 8.0f;

// The three bolts of a volley leave from the yolk's front, top and bottom.
constexpr Vec3 MUZZLES[] = {{-50, 0, 0}, {0, 50, 0}, {0, -50, 0}};
constexpr float BOLT_SPEED = 256.0f;

constexpr int DEBRIS_EGGSHELL = 5;

}  // namespace

BossMotherDuz4Yolk::BossMotherDuz4Yolk()
{
    pSkin = findSkin(u"bossMotherDuz4Yolk", 0);
    firstAttackDelay = FIRST_VOLLEY;
    attackIntervalMin = VOLLEY_INTERVAL;
    attackIntervalMax = VOLLEY_INTERVAL;
    points = POINTS;
    carryChance[CARRY_ATOM] = 1.0f;
    carryCount[CARRY_ATOM] = 1;
    structureBack.pSkin = findSkin(u"bossMotherDuz4StructureBack", 0);
    structureFront.pSkin = findSkin(u"bossMotherDuz4StructureFront", 0);
    eggWhite.pSkin = new GridMeshSkin(findSkin(u"bossMotherDuz4EggWhite", 0), EGG_WHITE_CELLS, EGG_WHITE_CELLS);
    eggWhite.bOwnsSkin = true;
}

BossMotherDuz4* BossMotherDuz4Yolk::getMother() const
{
    return dynamic_cast<BossMotherDuz4*>(mother.target);
}

void BossMotherDuz4Yolk::local_construct(OxaBase* ship, Half shipScale)
{
    Enemy::local_construct();
    auto* motherShip = dynamic_cast<BossMotherDuz4*>(ship);
    mother.set(motherShip);
    if (isFieldPresented())
        placeLayers();
    yolkScale = shipScale;
    setScaleXY(yolkScale);
    updateVisuals();
    rpc_local_setHealth(FULL_HEALTH, -1);
    formation::move(this)
        .repeat(1)
        .angleMode(Navigator::ANGLE_NONE)
        .lissajous(HOVER_RADIUS, HOVER_CYCLES, 0, 0, {.attach = motherShip});
    addBodyCircle(*this, 0, 0, HIT_RADIUS);
}

void BossMotherDuz4Yolk::tick(double time, double dt)
{
    if (navigator)
        navigator->tick(time, dt);
    jiggle.advance(dt);
    const float v = jiggle.value;
    const float g = 1 + SQUASH * v * std::sin(SQUASH_PACE * v);
    if (navigator) {
        position = navigator->position;
        rotation.z = navigator->outputAngle;
    }
    scale = {yolkScale * g, yolkScale / g, 1};
    updateVisuals();
    if (isFieldPresented()) {
        static_cast<GridMeshSkin*>(eggWhite.pSkin)
            ->wobble(EGG_WHITE_PACE * float(time), EGG_WHITE_SWAY, 2 * TWO_PI, TWO_PI);
        placeLayers();
    }
    // The reddening is a look of the peers that show the fight.
    if (effects::displaysEffects())
        lerpColor(color, HEALTHY, WEAK, float(FULL_HEALTH - health) / float(FULL_HEALTH));
    Enemy::tick(time, dt);
}

// The ship's frame and the egg white stand where the ship stands. Left where
// they were made, at the field's middle, they would show there in the frame
// that brings the yolk to a client, before the yolk's first tick.
void BossMotherDuz4Yolk::placeLayers()
{
    if (const BossMotherDuz4* ship = getMother()) {
        for (Renderable* layer : {&structureBack, &eggWhite, &structureFront})
            layer->setPostMatrix(&ship->xform);
    }
}

// The ship's frame lies behind the yolk, the egg white and the frame's
// front over it.
void BossMotherDuz4Yolk::render()
{
    const bool bLayers = getMother() != nullptr;
    if (bLayers)
        structureBack.render();
    Enemy::render();
    if (bLayers) {
        eggWhite.render();
        structureFront.render();
    }
}

void BossMotherDuz4Yolk::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    auto* ship = getMother();
    packet.doObject(ship);
    if (!packet.bWriting)
        mother.set(ship);
    packet.doFloat16(yolkScale);
}

void BossMotherDuz4Yolk::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    values.own(color);
    // Every peer restarts the jiggle with each hit and squashes the yolk by
    // it, and the volleys leave from that squash; no copy carries it, so a
    // peer that joins during one squashes its yolk from rest.
    values.sinceStart(*this, jiggle.value);
    values.sinceStart(*this, scale);
}

void BossMotherDuz4Yolk::local_onDamageTaken(OxaBase*, Half x, Half y, Unsent z, bool)
{
    jiggle.setValue(1.0f);
    jiggle.setTarget(0.0f, 0.0f);
    playSoundAt(u"bubbleGlop", {x, y, float(z)}, -0.25f, 0.0f);
}

void BossMotherDuz4Yolk::local_attack(Half x, Half y, Unsent z, int32_t)
{
    const float s = scale.x;
    for (const Vec3& muzzle : MUZZLES) {
        auto* bolt = formation::create<BulletBolt4Red>([&](BulletBolt4Red& shot) {
            shot.rpc_local_fire(x + s * muzzle.x, y + s * muzzle.y, float(z), PI, BOLT_SPEED);
        });
        GameController::current()->enemyShots->rpc_local_addChild(bolt);
    }
    playSoundAt(u"zap4", {x, y, float(z)}, 0, 0);
}

void BossMotherDuz4Yolk::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    GameController::current()->enemyShots->rpc_local_deleteAllChildren();
    server_dropSatellites();
    if (isFieldPresented())
        showDeath();
}

// The ship goes with its yolk, and so do the chips still on it; a yolk the
// players had laid bare leaves satellites.
void BossMotherDuz4Yolk::server_dropSatellites()
{
    ServerOnlyGuard guard;
    BossMotherDuz4* ship = getMother();
    if (guard.bSkip || !ship)
        return;
    ship->bDead = true;
    int linked = 0;
    for (BasicLink* link = ship->firstChild; link; link = link->next)
        ++linked;
    if (linked != 1)
        return;
    for (int i = 0; i < SATELLITES; ++i)
        Satellite::releaseAt(position);
}

void BossMotherDuz4Yolk::showDeath()
{
    OxaBase* list = GameController::current()->upperEffects;
    const float s = scale.x;
    const Vec3 at = position;
    if (effects::highDetail())
        effects::spawnEffect<FireballBurst>(list, effects::FrameList(), 10, at,
                                            Spray{0, TWO_PI, 200 * s, 600 * s, 0.4f * s, 0.8f * s}, 1, 0.5, 0.25);
    effects::spawnEffect<DebrisBurst>(list, DEBRIS_EGGSHELL, 30, at, Spray{0, TWO_PI, 100 * s, 500 * s, 0.5f * s, s},
                                      false, 1.0, 0.125);
    showCoreBlast(at, s);
}
