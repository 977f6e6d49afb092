#include "game/bosses/BossChef.h"

#include "engine/base/EngineCore.h"
#include "engine/media/Sound.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/Navigator.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/CollectibleFood.h"
#include "game/enemies/CollectibleGift.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletBody.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(BossChef, 0x5E02012D, EnemyGroupDamageStage);
OXA_REGISTER_NAMED_RPC(BossChef, local_construct);
OXA_REGISTER_NAMED_RPC(BossChef, local_onDamageTaken);
OXA_REGISTER_NAMED_RPC(BossChef, local_onDeath);

using effects::HALF_PI;
using effects::PI;
using effects::TWO_PI;

namespace {

// The circles that take the players' shots, in the chef's own frame.
constexpr struct {
    float x;
    float y;
    float radius;
} HIT_CIRCLES[] = {
    {0, -60, 70},
    {0, 55, 35},
};
constexpr Vec3 APRON_PLACE{0, 2, 0};
// The body is see-through in the enemies' debug view.
constexpr uint32_t DEBUG_BODY_TINT = 0x40FFFFFF;
constexpr float LOOP_FADE_IN = 1.0f;

// A swoop, in half widths and half heights of the field: the end point
// within 0.75 either side and between 0.5 and 0.75 up, high in the field,
// where at the highest rests the toque reaches in over the top edge; the
// way point as wide, between the centre line and 0.75 up. Ends leave and
// arrive straight up.
constexpr struct {
    float xSpan;
    float xFrom;
    float endYSpan;
    float endYFrom;
    float wayYSpan;
    float endTangent;
} SWOOP{1.5f, -0.75f, 0.25f, 0.5f, 0.75f, 100};

constexpr uint32_t RING_ORANGE = 0xFFFF8000;
constexpr int DEBRIS_METAL = 7;
// The death's explosion frames live 0.3 to 0.6 s.
constexpr double EXPLOSION_SHORTEST = 0.3;
constexpr double EXPLOSION_LONGEST = 0.6;

}  // namespace

BossChef::BossChef()
{
    bCountsForStats = true;
    bPrimary = true;
    bRemoveWhenEmpty = false;
    numDamageStages = DAMAGE_STAGES;
    points = POINTS;
    weakMask = DAMAGE_GLOP;
    resistMask = DAMAGE_CRAZY;
    carryChance[CARRY_GIFT] = 1.0f;
    carryCount[CARRY_GIFT] = 1;
    body.pSkin = findSkin(u"ironchefBody", 0);
    apron.position = APRON_PLACE;
    apronFrames = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"ironchefApron"));
}

int BossChef::apronFrame(float phase, int frames)
{
    if (frames <= 0)
        return 0;
    return std::clamp(int(float(frames) * phase), 0, frames - 1);
}

void BossChef::local_construct()
{
    Enemy::local_construct();
    for (const auto& circle : HIT_CIRCLES)
        addBodyCircle(*this, circle.x, circle.y, circle.radius);
    startEngineSound();
    // The body and apron wait where the chef waits until its first tick:
    // left where they were made, at the field's middle, they would show
    // there in the frame that brings the chef to a client.
    if (isFieldPresented()) {
        body.setPostMatrix(&xform);
        apron.setPostMatrix(&xform);
    }
}

void BossChef::startEngineSound()
{
    if (!isFieldPresented())
        return;
    if (auto* engine = dynamic_cast<Sound*>(OXA_OBJECTS->resourceManager->find(true, u"engineChef")))
        loopSound.play(engine, position.x, position.y, position.z, 1.0f, 1.0f, LOOP_FADE_IN);
}

void BossChef::moveToRandomPoint(double rate)
{
    NetRandom& random = THEROLE->netRandom;
    const float x1 = random.getF(SWOOP.xSpan) + SWOOP.xFrom;
    const float y1 = random.getF(SWOOP.endYSpan) + SWOOP.endYFrom;
    const float x2 = random.getF(SWOOP.xSpan) + SWOOP.xFrom;
    const float y2 = random.getF(SWOOP.wayYSpan);
    const formation::PlayRect field = formation::playRect();
    const Vec3 from = navigator->position;
    const Vec3 to{x1 * field.halfWidth(), y1 * field.halfHeight(), 0};
    const Vec3 via{x2 * field.halfWidth(), y2 * field.halfHeight(), 0};
    formation::move(this).bezier({.rate = float(rate)}, {{from.x, from.y, 0, SWOOP.endTangent},
                                                         {via.x, via.y, to.x - from.x, to.y - from.y},
                                                         {to.x, to.y, 0, SWOOP.endTangent}});
}

void BossChef::tick(double time, double dt)
{
    EnemyGroupDamageStage::tick(time, dt);
    if (!isFieldPresented())
        return;
    body.setPostMatrix(&xform);
    animateApron(dt);
    loopSound.updatePan(position.x);
}

void BossChef::animateApron(double dt)
{
    apronPhase += float(dt);
    apronPhase -= std::floor(apronPhase);
    if (apronPhase >= 1)
        apronPhase = 0;
    const int frames = apronFrames ? int(apronFrames->skins.size()) : 0;
    Skin* frame = frames > 0 ? apronFrames->skins[size_t(apronFrame(apronPhase, frames))] : nullptr;
    if (frame != apron.pSkin)
        apron.pSkin = frame;
    apron.setPostMatrix(&xform);
}

// The arms lie over the apron, the body over both.
void BossChef::render()
{
    apron.render();
    Enemy::render();
    body.color = (OXA_CORE->debugLevel & DEBUG_ENEMIES) ? DEBUG_BODY_TINT : 0xFFFFFFFF;
    body.render();
}

void BossChef::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    EnemyGroupDamageStage::local_onDamageTaken(bullet, x, y, z, bKilled);
    if (!bKilled)
        playGroupAt(u"ricochets", {x, y, float(z)}, -0.25f, 0.25f);
}

void BossChef::onDamageStageChanged()
{
    dropStageGift();
    playSoundAt(u"whistle", position, -0.25f, 0.25f);
}

void BossChef::dropStageGift()
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const int32_t type = randomGiftType(false);
    const Vec3 at = position;
    auto* gift = formation::create<CollectibleGift>(
        [&](CollectibleGift& g) { g.rpc_local_spawn(type, at.x, at.y, Unsent(at.z)); });
    GameController::current()->collectibles->rpc_local_addChild(gift);
}

void BossChef::local_onDeath(OxaBase* killer)
{
    EnemyGroupDamageStage::local_onDeath(killer);
    GameController::current()->enemyShots->rpc_local_deleteAllChildren();
    dropFood();
    if (isFieldPresented())
        showDeath();
}

// Each piece flies off in a direction of its own.
void BossChef::dropFood()
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const Vec3 at = position;
    for (int32_t i = 0; i < FOOD_PIECES; ++i) {
        auto* food = formation::create<CollectibleFood>(
            [&](CollectibleFood& f) { f.rpc_local_spawn(FOOD_TYPE, at.x, at.y, Unsent(at.z)); });
        GameController::current()->collectibles->rpc_local_addChild(food);
    }
}

void BossChef::showDeath()
{
    OxaBase* list = GameController::current()->upperEffects;
    const Vec3 at = position;
    if (effects::highDetail()) {
        effects::spawnEffect<ExpandingRing>(list, effects::findSkin(u"ringB:0"), at, RING_ORANGE, 800.0f, 0.25, 1.25);
        effects::spawnEffect<FireballBurst>(list, effects::FrameList(u"debrisPanel"), 7, at,
                                            Spray{HALF_PI, 3 * PI / 2, 300, 600, 0.75f, 1.5f}, 0, 0.5, 0.25);
        effects::spawnEffect<DebrisBurst>(list, DEBRIS_METAL, 20, at, Spray{HALF_PI, 3 * PI / 2, 200, 400, 1.0f, 1.25f},
                                          false, 0.5, 0.0);
    }
    effects::spawnEffect<ExplosionBurst>(list, 10, at, Cone{20, 200, 0, TWO_PI}, 3.0f, 4.0f, 0xFFFFFFFFu,
                                         1 / EXPLOSION_LONGEST, 1 / EXPLOSION_SHORTEST);
    playSoundAt(u"explosionBoss", at, 0, 0);
    playSoundAt(u"explosionMetalLarge", at, 0, 0);
    shakeField(0.12f, 2.5);
}
