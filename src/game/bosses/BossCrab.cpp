/*
 * Carries what the crab encounters share: the layered body, the flight, the orders to the arms and
 * the reactions to damage and death. A subclass's construct calls the one here, hangs its arms and
 * then calls queueFlight; its state changes may then pass tables of orders to bendArms and
 * fireLasers. damageStage ties the damage side together, choosing the plates' frames, the prize
 * and the place of the burst. Steps that affect play stand before the isFieldPresented checks, and
 * sights and sounds after them, so a peer that presents no field still runs the former.
 */
#include "game/bosses/BossCrab.h"

#include "engine/base/EngineCore.h"
#include "engine/base/ErrorManager.h"
#include "engine/media/Sound.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/OxaBaseRef.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/Navigator.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/ShardBurst.h"
#include "game/effects/SoundAt.h"
#include "game/bosses/CrabTentacleLaser.h"
#include "game/enemies/CollectibleAtom.h"
#include "game/enemies/CollectibleGift.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletBody.h"

#include <algorithm>
#include <string>

OXA_REGISTER_CLASS_ID(BossCrab, 0x5E022B2F, EnemyGroupDamageStage);
OXA_REGISTER_NAMED_RPC(BossCrab, local_construct);
OXA_REGISTER_NAMED_RPC(BossCrab, local_onDamageTaken);
OXA_REGISTER_NAMED_RPC(BossCrab, local_onDeath);

using effects::HALF_PI;
using effects::PI;
using effects::TWO_PI;

namespace {

// Relative to the crab's own position: the centre sits 20 units above it.
constexpr struct {
    float x;
    float y;
    float radius;
} BODY_CIRCLE{0, 20, 100};

// The shell plates: each layer shows its cracked frame (its own frame + 4)
// from its stage on; layer 0 is the body beneath them and never cracks.
constexpr int32_t CRACKS_AT_STAGE[BossCrab::LAYERS] = {BossCrab::DAMAGE_STAGES, 3, 2, 1, 4};
// With five layers, frames 0 to 4 are the whole ones and 5 to 8 the cracked plates. Layer 3 cracks
// at stage 1, so it goes from frame 3 to frame 7 there.
constexpr int CRACKED_FRAME_OFFSET = 4;
// Where the plate of each new stage bursts open, from the body's centre in
// world units.
constexpr Vec3 CRACK_OFFSET[BossCrab::DAMAGE_STAGES] = {{0, 0, 0}, {-90, 65, 0}, {70, 80, 0}, {-70, 80, 0}, {90, 65, 0}};
// The body is see-through in the enemies' debug view.
constexpr uint32_t DEBUG_BODY_TINT = 0x40FFFFFF;

constexpr uint32_t VENT_GREEN = 0xFF40FF00;
constexpr int DEBRIS_GLASS = 8;
constexpr int DEBRIS_METAL = 7;
constexpr float LOOP_FADE_IN = 1.0f;
// The flight, in fractions of the top of the play field (T): the entry
// high above the field, the hover point the crab settles on and how long
// it takes, the loop's pace and blend.
constexpr float ENTRY_HEIGHT = 2.0f;
constexpr float HOVER_HEIGHT = 0.5f;
constexpr double HOVER_LIFETIME = 2.0;
constexpr float LOOP_RATE = 0.125f;
constexpr formation::Fade BLEND{CURVE_SINE_IN_OUT, 0.5f};
// The jump point and the entry go; the hover loop repeats for ever.
constexpr int32_t LOOP_FROM = 3;
// The death's explosion frames live 0.3 to 0.6 s.
constexpr double EXPLOSION_SHORTEST = 0.3;
constexpr double EXPLOSION_LONGEST = 0.6;

}  // namespace

BossCrab::BossCrab()
{
    bCountsForStats = true;
    bRemoveWhenEmpty = false;
    numDamageStages = DAMAGE_STAGES;
    carryChance[CARRY_ATOM] = 1.0f;
    carryCount[CARRY_ATOM] = 1;
    // Only the body gets its skin here; the plates get theirs in updateDamageStageSkin, whose loop
    // starts at layer 1.
    bodyLayers[0].pSkin = findSkin(u"bossCrabBody", 0);
}

int BossCrab::layerFrame(int layer, int32_t stage)
{
    if (layer == 0)
        return 0;
    return stage >= CRACKS_AT_STAGE[layer] ? layer + CRACKED_FRAME_OFFSET : layer;
}

void BossCrab::local_construct()
{
    // Names Enemy directly, so a construct declared by a class between Enemy and this one would
    // not run.
    Enemy::local_construct();
    addBodyCircle(*this, BODY_CIRCLE.x, BODY_CIRCLE.y, BODY_CIRCLE.radius);
}

void BossCrab::queueFlight(const HoverLoop& loop)
{
    // With a top of 300 the crab enters at 600 and settles at 150; a loop height of 0.75 then puts
    // both points of the loop at 225, and a half width of 50 puts them at x 50 and -50.
    const float top = formation::playRect().top;
    formation::move(this)
        .repeat(LOOP_FROM)
        .angleMode(Navigator::ANGLE_BANK_SIXTEENTH)
        .jumpTo(0, ENTRY_HEIGHT * top, -HALF_PI)
        .point(0, HOVER_HEIGHT * top, -HALF_PI, {.fade = BLEND, .lifetime = HOVER_LIFETIME})
        .bezier({.rate = LOOP_RATE, .bClosed = true},
                {{loop.halfWidth, loop.height * top, 0, loop.tangent},
                 {-loop.halfWidth, loop.height * top, 0, loop.tangent}},
                {.fade = BLEND});
}

void BossCrab::bendArms(std::span<const Bend> bends, std::span<const OxaBaseRef> arms)
{
    for (const Bend& bend : bends) {
        // Script tables have a fixed size and leave unused slots at arm -1: a step that bends one
        // arm out of four has three such slots. The sign is tested first because a negative number
        // cast to size_t would become a huge one.
        if (bend.arm < 0 || size_t(bend.arm) >= arms.size())
            continue;
        // The cast gives null for an empty reference as well as for another type, so the order to
        // a missing arm is dropped and the rest still go out.
        if (auto* arm = dynamic_cast<CrabTentacle*>(arms[size_t(bend.arm)].target))
            arm->rpc_local_setJointAngles(bend.pose[0], bend.pose[1], bend.pose[2], bend.pose[3], bend.rate);
    }
}

void BossCrab::fireLasers(std::span<const LaserShot> shots, std::span<const OxaBaseRef> arms)
{
    for (const LaserShot& shot : shots) {
        if (shot.arm < 0 || size_t(shot.arm) >= arms.size())
            continue;
        if (auto* arm = dynamic_cast<CrabTentacleLaser*>(arms[size_t(shot.arm)].target))
            arm->getLaserSegment()->rpc_local_fire(shot.seconds);
    }
}

void BossCrab::serializeScript(Packet& packet, std::span<OxaBaseRef> arms)
{
    formation::serializeScriptState(packet, *this);
    // The number of arms is not sent, so writer and reader must pass spans of the same length in
    // the same order, or the reads after them go out of step.
    for (OxaBaseRef& arm : arms) {
        auto* tentacle = dynamic_cast<CrabTentacle*>(arm.target);
        packet.doObject(tentacle);
        // When writing, the reference already holds the arm; only a reader has to store what
        // doObject gave it.
        if (!packet.bWriting)
            arm.set(tentacle);
    }
}

void BossCrab::netPostReplicate()
{
    EnemyGroupDamageStage::netPostReplicate();
    if (!isFieldPresented())
        return;
    auto* engine = dynamic_cast<Sound*>(OXA_OBJECTS->resourceManager->find(true, u"engineCrab"));
    // If the sound isn't found the loop never starts, which is why code that changes its pitch, as
    // in BossCrabA, asks isPlaying first.
    if (engine)
        loopSound.play(engine, position.x, position.y, position.z, 1.0f, 1.0f, LOOP_FADE_IN);
}

void BossCrab::tick(double time, double dt)
{
    // Both casts are unchecked, so whatever is added to the crab as a child must be a Renderable.
    // The children get the matrix before the base's tick, the body layers after it.
    for (BasicLink* link = firstChild; link; link = link->next)
        static_cast<Renderable*>(static_cast<OxaBase*>(link))->setPostMatrix(&xform);
    EnemyGroupDamageStage::tick(time, dt);
    if (!isFieldPresented())
        return;
    // Stops at TICKS_TO_PLACE rather than counting on. Where the field is not presented it stays
    // at 0, and render draws nothing.
    ticksShown = std::min(ticksShown + 1, TICKS_TO_PLACE);
    for (Renderable& layer : bodyLayers)
        layer.setPostMatrix(&xform);
    loopSound.updatePan(position.x);
}

// The arms lie beneath the body.
void BossCrab::render()
{
    if (ticksShown < TICKS_TO_PLACE)
        return;
    Enemy::render();
    bodyLayers[0].color = (OXA_CORE->debugLevel & DEBUG_ENEMIES) ? DEBUG_BODY_TINT : 0xFFFFFFFF;
    // Array order is drawing order, so the body has to stay at index 0 for the plates to cover it.
    for (Renderable& layer : bodyLayers)
        layer.render();
}

void BossCrab::updateDamageStageSkin()
{
    for (int layer = 1; layer < LAYERS; ++layer) {
        Skin* skin = findSkin(u"bossCrabBody", layerFrame(layer, damageStage));
        Renderable& part = bodyLayers[size_t(layer)];
        // Only plates whose frame changed are updated: from stage 1 to stage 2 that is layer 2
        // alone, going from frame 2 to 6.
        if (skin == part.pSkin)
            continue;
        part.pSkin = skin;
        part.updateVisuals();
    }
}

void BossCrab::local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled)
{
    EnemyGroupDamageStage::local_onDamageTaken(bullet, x, y, z, bKilled);
    // The killing hit makes no ricochet; showDeath plays its own sound.
    if (!bKilled)
        playGroupAt(u"ricochets", {x, y, float(z)}, -0.25f, 0.25f);
}

void BossCrab::onDamageStageChanged()
{
    // showCrack uses the stage as an index into the five entries of CRACK_OFFSET, so a stage above
    // 4 would read past the end.
    OXA_ASSERT(damageStage <= 4);
    // Dropped before the check below, so the prize appears even when the peer that creates it
    // presents no field.
    dropStagePrize();
    if (!isFieldPresented())
        return;
    // The breaking glass is played inside showCrack, so at low detail the sound goes along with
    // the bursts and only the shake is left.
    if (effects::highDetail())
        showCrack();
    shakeField(0.025f, 1.0);
}

// Odd stages leave an atom, even ones a weapon gift.
void BossCrab::dropStagePrize()
{
    // Without this early return, each peer that runs the stage change would create a prize of its
    // own.
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const float x = position.x;
    const float y = position.y;
    const Unsent z(position.z);
    Collectible* prize = nullptr;
    if (damageStage % 2 == 0) {
        const int32_t type = randomGiftType(false);
        prize = formation::create<CollectibleGift>([&](CollectibleGift& gift) { gift.rpc_local_spawn(type, x, y, z); });
    } else {
        prize = formation::create<CollectibleAtom>(
            [&](CollectibleAtom& atom) { atom.rpc_local_spawn(x, y, z, static_cast<PlayerInfo*>(nullptr)); });
    }
    GameController::current()->collectibles->rpc_local_addChild(prize);
}

void BossCrab::showCrack()
{
    OxaBase* list = GameController::current()->upperEffects;
    // The offset is added as it is, not turned with the body: at stage 3 a crab at (50, 200)
    // bursts at (-20, 280).
    const Vec3 at = position + CRACK_OFFSET[damageStage];
    effects::spawnEffect<VentBurst>(list, 20, at, Cone{50, 100, HALF_PI, PI}, VENT_GREEN, 1.0);
    effects::spawnEffect<DebrisBurst>(list, DEBRIS_GLASS, 20, at, Spray{HALF_PI, PI, 100, 300, 0.5f, 1.0f}, false,
                                      1.0, 0.0);
    playSoundAt(u"glassShatterHeavy", position, -0.25f, 0.25f);
}

void BossCrab::local_onDeath(OxaBase* killer)
{
    EnemyGroupDamageStage::local_onDeath(killer);
    // Stands outside the presentation check because removing the shots is part of play, not of the
    // show.
    GameController::current()->enemyShots->rpc_local_deleteAllChildren();
    if (isFieldPresented())
        showDeath();
}

void BossCrab::showDeath()
{
    OxaBase* list = GameController::current()->upperEffects;
    const Vec3 at = position;
    // Low detail leaves out just the panels and the metal; the shards, explosions, sound and shake
    // below still come.
    if (effects::highDetail()) {
        effects::spawnEffect<FireballBurst>(list, effects::FrameList(u"debrisPanel"), 7, at,
                                            Spray{HALF_PI, 3 * PI / 2, 300, 600, 0.75f, 1.5f}, 0, 0.5, 0.25);
        effects::spawnEffect<DebrisBurst>(list, DEBRIS_METAL, 20, at, Spray{HALF_PI, 3 * PI / 2, 200, 400, 1.0f, 1.25f},
                                          false, 0.5, 0.0);
    }
    effects::spawnEffect<ShardBurst>(list, effects::findSkin(u"sparkB:0"), 20, at, Spray{0, TWO_PI, 400, 800, 1.0f, 1.0f},
                                     1.0);
    // The lifetimes go in as reciprocals, so the longest, 0.6 s, gives the lower figure of about
    // 1.67 and the shortest, 0.3 s, the higher one of about 3.33.
    effects::spawnEffect<ExplosionBurst>(list, 10, at, Cone{20, 200, 0, TWO_PI}, 3.0f, 4.0f, 0xFFFFFFFFu,
                                         1 / EXPLOSION_LONGEST, 1 / EXPLOSION_SHORTEST);
    playSoundAt(u"explosionGlass", at, -0.1f, 0.1f);
    shakeField(0.12f, 2.5);
}
