#include "game/bosses/BossEggCannon.h"

#include "engine/base/EngineCore.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/bosses/EggCannonBody.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletBody.h"

#include <iterator>

OXA_REGISTER_CLASS_ID(BossEggCannon, 0x79833B27, EnemyGroupDamageStage);
OXA_REGISTER_NAMED_RPC(BossEggCannon, local_construct);
OXA_REGISTER_NAMED_RPC(BossEggCannon, local_onDamageTaken);
OXA_REGISTER_NAMED_RPC(BossEggCannon, local_onDeath);
OXA_REGISTER_CLASS_ID(BossEggCannonA, 0xA9EAA048, BossEggCannon);
OXA_REGISTER_NAMED_RPC(BossEggCannonA, local_construct);

using effects::HALF_PI;
using effects::PI;
using effects::TWO_PI;

namespace {

// The circles in the cannon's own units: the barrel's mouth, its upper and
// lower rims, and the two shoulders behind them.
constexpr struct {
    float x;
    float y;
    float radius;
} HIT_CIRCLES[] = {{84, 0, 140}, {84, 300, 100}, {84, -300, 100}, {160, 180, 150}, {160, -180, 150}};

// The cannon is see-through in the enemies' debug view.
constexpr uint32_t DEBUG_TINT = 0x40FFFFFF;
constexpr float RESTING_INSET = 110.0f;
constexpr double GLIDE_SECONDS = 4.0;
constexpr float GLIDE_RATE = 0.25f;
constexpr double TAUNT_SECONDS = 3.0;

constexpr int DEBRIS_METAL = 7;
// The blast's three points down the right edge, in fractions of the top.
constexpr float EDGE_SPREAD = 0.75f;
constexpr int EDGE_BLASTS = 3;

}  // namespace

BossEggCannon::BossEggCannon()
{
    pSkin = findSkin(u"bossEggCannon", 1);
    bChildrenBehind = true;
    bRemoveWhenEmpty = false;
    bCountsForStats = true;
    bPrimary = true;
    numDamageStages = DAMAGE_STAGES;
    weakMask = DAMAGE_GLOP;
    points = POINTS;
}

// Clients lose the body through replication.
BossEggCannon::~BossEggCannon()
{
    ServerOnlyGuard guard;
    if (!guard.bSkip) {
        if (EggCannonBody* drawn = getBody())
            drawn->bDead = true;
    }
    body.set(nullptr);
}

EggCannonBody* BossEggCannon::getBody() const
{
    return dynamic_cast<EggCannonBody*>(body.target);
}

float BossEggCannon::restingX()
{
    return formation::playRect().right - RESTING_INSET * GameController::current()->zoom;
}

void BossEggCannon::local_construct()
{
    Enemy::local_construct();
    auto* drawn = formation::registered<EggCannonBody>();
    GameController::current()->lowerEffects->rpc_local_addChild(drawn);
    body.set(drawn);
    placeBody();
    setScaleXY(GameController::current()->zoom);
    updateVisuals();
    for (const auto& circle : HIT_CIRCLES)
        addBodyCircle(*this, circle.x, circle.y, circle.radius);
}

void BossEggCannon::tick(double time, double dt)
{
    EnemyGroup::tick(time, dt);
    placeBody();
}

// Only the place is the cannon's: the body keeps its own turn and size. A
// body made where it was made, at the field's middle, would show there in
// the frame that brings it to a client, before the cannon's first tick; at
// the cannon's place it waits with the cannon, below the field, until the
// cannon's way brings both in.
void BossEggCannon::placeBody()
{
    if (EggCannonBody* drawn = getBody()) {
        drawn->position = position;
        drawn->updateVisuals();
    }
}

void BossEggCannon::render()
{
    // A developer's tint is drawn, never kept: the colour is replicated.
    const uint32_t kept = color;
    if (OXA_CORE->debugLevel & DEBUG_ENEMIES)
        color = DEBUG_TINT;
    EnemyGroupDamageStage::render();
    color = kept;
}

void BossEggCannon::netSerializeContents(Packet& packet)
{
    EnemyGroupDamageStage::netSerializeContents(packet);
    auto* drawn = getBody();
    packet.doObject(drawn);
    if (!packet.bWriting)
        body.set(drawn);
}

void BossEggCannon::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    EnemyGroupDamageStage::local_onDamageTaken(bullet, x, y, z, bKilled);
    if (!isFieldPresented())
        return;
    const Vec3 at{x, y, float(z)};
    if (effects::highDetail())
        effects::spawnEffect<ExplosionBurst>(GameController::current()->upperEffects, 1, at, Cone{0, 20, 0, TWO_PI},
                                             0.5f, 1.0f, 0xFFFFFFFFu, 0.5, 1.0);
    if (!bKilled)
        playSoundAt(u"explosionSmall", at, -0.4f, 0.0f);
}

void BossEggCannon::local_onDeath(OxaBase* killer)
{
    EnemyGroupDamageStage::local_onDeath(killer);
    GameController::current()->enemyShots->rpc_local_deleteAllChildren();
    if (isFieldPresented())
        showDeath();
}

// The blast runs along the right edge, where the cannon stands; only the
// flashes and the sounds are at the cannon itself.
void BossEggCannon::showDeath()
{
    GameController& game = *GameController::current();
    OxaBase* list = game.upperEffects;
    const formation::PlayRect rect = formation::playRect();
    const float s = scale.x;
    const struct {
        uint32_t colour;
        double rate;
    } rings[] = {{0xFFFF0000u, 1.0}, {0xFFFF8000u, 0.8}, {0xFFFFFF00u, 0.6}};
    for (const auto& ring : rings)
        effects::spawnEffect<ExpandingRing>(list, effects::findSkin(u"ringB:0"), Vec3{rect.right, 0, 0}, ring.colour,
                                            1200 * s, 0.25, ring.rate);
    for (int i = 0; i < EDGE_BLASTS; ++i) {
        const float y = -EDGE_SPREAD * rect.top + 2 * EDGE_SPREAD * rect.top * float(i) / float(EDGE_BLASTS - 1);
        const Vec3 at{rect.right, y, 0};
        effects::spawnEffect<DebrisBurst>(list, DEBRIS_METAL, 20, at, Spray{PI, HALF_PI, 300 * s, 600 * s, 0.5f * s,
                                                                              0.75f * s},
                                          false, 0.5, 0.0);
        if (effects::highDetail())
            effects::spawnEffect<FireballBurst>(list, effects::FrameList(u"debrisPanel"), 7, at,
                                                Spray{PI, 3 * PI / 4, 400 * s, 800 * s, 0.4f * s, 0.8f * s}, 2, 0.5,
                                                0.25);
    }
    Skin* flare = effects::findSkin(u"flareBig:0");
    effects::spawnEffect<FlashSprite>(list, flare, position, 0xFFFF0000u, 16 * s, 2.0);
    effects::spawnEffect<FlashSprite>(list, flare, position, 0xFFFFFF00u, 12 * s, 2.0);
    playSoundAt(u"explosionBoss", position, -0.5f, -0.5f);
    playSoundAt(u"explosionMetalLarge", position, -0.5f, -0.5f);
    shakeField(0.12f, 2.5);
}

// In from beyond the right edge, a halt, out again, and gone without a
// death.
void BossEggCannonA::local_construct()
{
    BossEggCannon::local_construct();
    const float outside = OUTSIDE * formation::playRect().right;
    formation::move(this)
        .angleMode(Navigator::ANGLE_NONE)
        .jumpTo(outside, 0, 0)
        .point(restingX(), 0, 0, {.fade = {CURVE_QUADRATIC_OUT, GLIDE_RATE}, .lifetime = GLIDE_SECONDS})
        .wait(TAUNT_SECONDS)
        .point(outside, 0, 0, {.fade = {CURVE_QUADRATIC_IN, GLIDE_RATE}, .lifetime = GLIDE_SECONDS})
        .kill();
}
