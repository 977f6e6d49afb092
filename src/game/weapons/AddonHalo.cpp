#include "game/weapons/AddonHalo.h"

#include "engine/media/Texture.h"
#include "engine/object/ExecutionGuard.h"
#include "game/core/PlayerObject.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/RingSkin.h"
#include "game/effects/SpriteEffects.h"
#include "game/weapons/Presentation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

OXA_REGISTER_CLASS_ID(AddonHalo, 0xD42693C2, Addon);
OXA_REGISTER_RPC(AddonHalo, local_construct, 0xE9857D2A);

namespace {

constexpr int SEGMENTS = 32;
constexpr float RING_REPEAT = 6.0f;
constexpr float GLOW_TURN = 0.6981317f;
// The last stretch, in which the ring flares out and fades.
constexpr double FLARE_SECONDS = std::numbers::pi / 8;
constexpr uint32_t PULSING_ALPHA = 0x80;

uint32_t withAlpha(uint32_t color, uint32_t alpha)
{
    return (color & 0xFFFFFF) | alpha << 24;
}

}  // namespace

AddonHalo::AddonHalo()
{
    bDrawnBehind = true;
    bShieldsShip = true;
}

AddonHalo::~AddonHalo() = default;

RingSkin* AddonHalo::ring() const
{
    return static_cast<RingSkin*>(ringSprite->pSkin);
}

void AddonHalo::local_construct(PlayerInfo* owner, HalfDouble seconds)
{
    GameObject::rpc_local_setOwner(owner);
    timeLeft = seconds;
    if (!weaponsPresented()) {
        bHidden = true;
        return;
    }
    ringSprite = std::make_unique<Renderable>();
    ringSprite->pSkin = new RingSkin(effects::highDetail() ? 2 * SEGMENTS : SEGMENTS);
    ringSprite->bOwnsSkin = true;
    glow = std::make_unique<DiscSprite>(effects::findSkin(u"godcorona2:0"), 0.0f, 4.0);
    glow->rotation.z = GLOW_TURN;
}

void AddonHalo::netPostReplicate()
{
    const PlayerInfo* owner = playerOwnerOrNull();
    if (!glow || !owner)
        return;
    const effects::FrameList frames(u"ringA");
    const int frame = std::clamp(int(owner->playerID), 0, std::max(frames.count() - 1, 0));
    ring()->build(effects::findSkin(u"ringA:" + std::u16string(1, char16_t(u'0' + frame))), RING_REPEAT);
    ringSprite->color = withAlpha(ringSprite->color, PULSING_ALPHA);
    glow->color = PlayerInfo::playerID2color(owner->playerID);
    // A halo made after its ship's frame is drawn round the ship already.
    pulse(0);
}

void AddonHalo::tick(double, double dt)
{
    timeLeft = std::max(timeLeft - dt, 0.0);
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip && timeLeft <= 0)
            bDead = true;
    }
    // Every peer keeps the halo on its ship; only a peer that shows it pulses.
    if (const PlayerObject* ship = ownerShip())
        position = ship->position;
    if (glow)
        pulse(dt);
}

// A pulse of a quarter pi seconds; in the last stretch the ring flares out
// wide and fades from full to nothing.
void AddonHalo::pulse(double dt)
{
    if (effects::highDetail())
        glow->tick(0, dt);
    const float c = 0.5f + 0.5f * std::cos(8 * float(timeLeft));
    float outer = 50 + 50 * c;
    if (timeLeft > FLARE_SECONDS) {
        ring()->setRadii(outer, 25 * c);
    } else {
        outer = 50 + 800 * c;
        ring()->setRadii(outer, 400 * c);
        const auto alpha = uint32_t(255 * (timeLeft / FLARE_SECONDS));
        ringSprite->color = withAlpha(ringSprite->color, alpha);
        glow->color = withAlpha(glow->color, alpha);
    }
    glow->setScaleXY(outer / 100);
    // Drawn round the ship where this peer draws it; the halo's own place is
    // the game's.
    const PlayerObject* ship = ownerShip();
    const Vec3 drawn = ship ? ship->drawnPlace() : position;
    ringSprite->position = drawn;
    glow->position = drawn;
    updateVisuals();
    ringSprite->updateVisuals();
    glow->updateVisuals();
}

void AddonHalo::render()
{
    GameObject::render();
    if (ringSprite)
        ringSprite->render();
    if (glow && effects::highDetail())
        glow->render();
}

