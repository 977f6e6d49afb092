/*
 * Moves a falling hull that can still be shot, and gives it frames, smoke and a blast.
 * local_construct hands over the throw once; from then on tick works out the motion from velocity
 * and the elapsed time, so no further calls are needed to steer it. A single guarded step in tick
 * ends a wreck that has left the view, while a killing shot ends in local_onDeath. Pictures and
 * sounds depend on the role and on weaponsPresented; the motion does not.
 */
#include "game/enemies/UfoSaucerWreck.h"

#include "engine/base/Interval.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/ShardBurst.h"
#include "game/enemies/GromletBody.h"
#include "game/enemies/SheetAnimation.h"
#include "game/enemies/Visibility.h"
#include "game/weapons/Presentation.h"
#include "game/effects/SoundAt.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(UfoSaucerWreck, 0x5427C4A9, Enemy);
OXA_REGISTER_RPC(UfoSaucerWreck, local_construct, 0x399D0051);
OXA_REGISTER_RPC(UfoSaucerWreck, local_onDamageTaken, 0x108C9E7B);
OXA_REGISTER_RPC(UfoSaucerWreck, local_onDeath, 0x1E1711EF);

namespace {

// Two circles of radius 18 set 15 to either side of the centre make a body 66 wide and 36 high,
// overlapping by 6 in the middle.
constexpr float RADIUS = 18.0f;
constexpr float CIRCLE_OFFSET = 15.0f;
// Hull frames a second.
constexpr float ANIMATION_RATE = 8.0f;
constexpr uint32_t SMOKE_GREY = 0x80404040;
constexpr uint32_t BLAST_GREEN = 0xFF00FF00;

}  // namespace

UfoSaucerWreck::UfoSaucerWreck()
{
    points = BONUS;
    sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"ufoSaucer"));
    animPhase = effects::randomUnit();
}

void UfoSaucerWreck::local_construct(Half x, Half y, Unsent z, Half newAngle, Half vx, Half vy, Unsent vz)
{
    Enemy::local_construct();
    position = {x, y, z};
    angle = newAngle;
    direction = {std::cos(newAngle), std::sin(newAngle), 0};
    rotation.z = newAngle;
    velocity = {vx, vy, vz};
    updateVisuals();
    // The bonus figure serves as the health too, so a change to BONUS also changes how much damage
    // the wreck takes.
    rpc_local_setHealth(BONUS, -1);
    addBodyCircle(*this, -CIRCLE_OFFSET, 0, RADIUS);
    addBodyCircle(*this, CIRCLE_OFFSET, 0, RADIUS);
}

void UfoSaucerWreck::tick(double time, double dt)
{
    // Gravity goes in before the move, so each step uses the new speed: rising at 100 with dt 0.1,
    // the wreck slows to 74.4 and climbs 7.44.
    velocity.y -= GRAVITY * float(dt);
    position = position + velocity * float(dt);
    // The spin adds to the lean it already has, so its direction never flips. An upright wreck, at
    // exactly 0, turns the negative way.
    rotation.z += (rotation.z > 0 ? TUMBLE : -TUMBLE) * float(dt);
    updateVisuals();
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip && !isVisibleNow(*this)) {
            // The early return also leaves out the animation and the base tick for a wreck just
            // marked dead.
            bDead = true;
            return;
        }
    }
    // The host has no picture of the wreck: it culls the wreck by its centre.
    if (THEROLE->isClient())
        animate(dt);
    Enemy::tick(time, dt);
}

void UfoSaucerWreck::animate(double dt)
{
    animPhase = advanceSheetPhase(animPhase, ANIMATION_RATE * float(dt));
    showSheetFrame(*this, sheet, animPhase);
    if (!weaponsPresented() || !effects::highDetail())
        return;
    // At most one puff comes from each call, so ticks longer than the 0.05 s interval give fewer
    // than 20 puffs a second.
    if (!intervalElapsed(smokeTimer, dt, smokeInterval))
        return;
    OxaBase* underlay = GameController::current()->lowerEffects;
    auto* puff = effects::spawnEffect<SmokeBurst>(underlay, 1, position, Cone{0, 10, 0, effects::TWO_PI}, 1.0f, 2.0f,
                                                  SMOKE_GREY, 1.0, 2.0);
    // The newest puff goes beneath all the others.
    if (puff) {
        underlay->removeChild(puff);
        underlay->prependChild(puff);
    }
}

void UfoSaucerWreck::local_onDamageTaken(OxaBase*, Half x, Half y, Unsent z, bool bKilled)
{
    // The killing hit makes no ricochet; local_onDeath plays the explosion instead.
    if (!bKilled)
        playGroupAt(u"ricochets", Vec3{x, y, z}, -0.25f, 0.25f);
}

void UfoSaucerWreck::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    if (!weaponsPresented())
        return;
    // This pointer does not hide the namespace of the same name: before "::" only namespaces and
    // types are looked up.
    OxaBase* effects = GameController::current()->upperEffects;
    // Multiplies the ranges of both bursts: at a scale of 2 the shards' 50 to 300 becomes 100 to
    // 600.
    const float s = scale.x;
    if (effects::highDetail())
        effects::spawnEffect<ShardBurst>(effects, effects::findSkin(u"sparkB:2"), 5, position,
                                         Spray{0, effects::TWO_PI, 50 * s, 300 * s, 0.5f, 1.0f}, 4.0);
    effects::spawnEffect<SmokeBurst>(effects, 8, position, Cone{10 * s, 75 * s, 0, effects::TWO_PI}, 0.75f * s,
                                     1.5f * s, BLAST_GREEN, 1.5, 2.0);
    playSoundAt(u"explosionMedium", position, 0, 0);
}

void UfoSaucerWreck::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    values.own(pSkin);
}

// The same calls write and read, so both sides keep one field order. The z speed is not sent; a
// reader sets it to 0.
void UfoSaucerWreck::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    packet.doFloat16(velocity.x);
    packet.doFloat16(velocity.y);
    if (!packet.bWriting)
        velocity.z = 0;
}
