#include "game/enemies/Vexling.h"

#include "engine/base/Angles.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/core/Navigator.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/GromletBody.h"
#include "game/weapons/BulletVexling.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(Vexling, 0xFC80FB49, Enemy);
OXA_REGISTER_RPC(Vexling, local_construct, 0x143E6771);
OXA_REGISTER_RPC(Vexling, local_onDeath, 0xCCF4310F);
OXA_REGISTER_RPC(Vexling, local_attack, 0x432BD364);

namespace {

constexpr float RADIUS = 20.0f;
constexpr float SHOT_DROP = 20.0f;
constexpr float SHOT_SPEED = 100.0f;
constexpr float STRAIGHT_DOWN = 3 * HALF_PI;

// The wave's number within its star system, 0 to 9.
int32_t waveInSystem()
{
    return GameController::current()->waveInPlanet;
}

}  // namespace

Vexling::Vexling()
{
    alienSheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"vexlingAliens"));
    attackIntervalMin = 3.0;
    attackIntervalMax = 30.0;
    carryChance[CARRY_ATOM] = 1.0f / 30.0f;
    carryCount[CARRY_ATOM] = 1;
}

void Vexling::local_construct(int32_t newAlienType)
{
    Enemy::local_construct();
    alienType = newAlienType;
    rpc_local_setHealth(500 + 60 * waveInSystem(), -1);
    addBodyCircle(*this, 0, 0, RADIUS);
}

void Vexling::netPostReplicate()
{
    Enemy::netPostReplicate();
    points = 1000 + 100 * waveInSystem();
    showTypeFrame();
}

// A newcomer draws the alien before its first tick: it wears its type's
// first frame from its arrival, until that tick picks the frame of the
// clock's second.
void Vexling::showTypeFrame()
{
    const auto frame = size_t(frameAt(alienType, 0));
    if (alienSheet && frame < alienSheet->skins.size() && pSkin != alienSheet->skins[frame]) {
        pSkin = alienSheet->skins[frame];
        updateVisuals();
    }
}

int32_t Vexling::frameAt(int32_t alienType, double time)
{
    const auto k = int64_t(time);
    return 2 * alienType + int32_t(k % 2);
}

void Vexling::tick(double time, double dt)
{
    if (navigator)
        navigator->tick(time, dt);
    const auto frame = size_t(frameAt(alienType, time));
    if (alienSheet && frame < alienSheet->skins.size())
        pSkin = alienSheet->skins[frame];
    if (navigator)
        position = BulletVexling::snapToGrid(BulletVexling::GRID, navigator->position);
    updateVisuals();
    Enemy::tick(time, dt);
}

// Each peer flips the frames at the whole seconds of its own clock, which
// trails the host's by the way the game's news travels.
void Vexling::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    values.own(pSkin);
}

// Every peer makes the same shot in the same order.
void Vexling::local_attack(Half x, Half y, Unsent z, int32_t)
{
    auto* shot = new BulletVexling;
    GameController::registerNew(shot);
    shot->rpc_local_fire(x, y - SHOT_DROP, z, STRAIGHT_DOWN, SHOT_SPEED);
    shot->rpc_local_netPostReplicate();
    shot->rpc_local_netPostInitialState();
    GameController::current()->enemyShots->rpc_local_addChild(shot);
    playSoundAt(u"zapVexling", position, 0, 0);
}

// The alien bursts into squares.
void Vexling::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    if (!isFieldPresented())
        return;
    effects::spawnEffect<ParticleBurst>(GameController::current()->upperEffects, effects::highDetail() ? 16 : 4,
                                        position, Cone{20, 80, 0, effects::TWO_PI}, 0.5f, 1.0f, 0xFFFFFFFFu,
                                        effects::FrameList(u"vexlingSquare"), 1.0, 2.0);
    playSoundAt(u"explosionVexling", position, 0, 0);
}

void Vexling::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    packet.doInt(alienType);
    if (!packet.bWriting && !isValidAlienType(alienType)) {
        alienType = 0;
        packet.fail();
    }
}
