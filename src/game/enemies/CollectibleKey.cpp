/*
 * Throws a spinning key out of a spot, bounces it and pays the player whose ship picks it up. The
 * constructor finds the pictures and may end without a halo, so the tick and the drawing both test
 * for one. Each tick runs the base, wobbles the halo, picks the key's frame from the phase and
 * then bounces the key. Spawning and collecting also count in the wave's statistics.
 */
#include "game/enemies/CollectibleKey.h"

#include "engine/media/Texture.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/records/ProfileData.h"
#include "game/records/Stats.h"
#include "game/core/GameController.h"
#include "game/core/PlayerInfo.h"
#include "game/weapons/Presentation.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(CollectibleKey, 0x0702F9CB, Collectible);
OXA_REGISTER_RPC(CollectibleKey, local_spawn, 0x620E87F3);
OXA_REGISTER_RPC(CollectibleKey, local_setMotion, 0x6B4D64EA);
OXA_REGISTER_RPC(CollectibleKey, local_collect, 0xF3B0D5D1);

CollectibleKey::CollectibleKey()
{
    acceleration = {0, GRAVITY, 0};
    points = POINTS;
    frames = findSheet(u"key");
    showFrame(*this, frames, 0);
    phase = randomPhase();
    const Texture* disc = findSheet(u"godcorona2");
    if (!disc || disc->skins.empty())
        return;
    halo = std::make_unique<DiscSprite>(disc->skins.front(), 0.0f, HALO_WOBBLE);
    halo->color = HALO_COLOUR;
    halo->setScaleXY(HALO_SCALE);
}

void CollectibleKey::local_spawn(Half x, Half y, Unsent z)
{
    throwFrom(x, y, z);
    ++waveStats().keysSpawned;
}

// The key turns through every frame of its sheet. Each peer starts the turn
// where its own generator says, so the frame is each peer's own.
void CollectibleKey::tick(double time, double dt)
{
    Collectible::tick(time, dt);
    if (halo)
        halo->tick(time, dt);
    // The phase stays in 0 to 1, one full turn a second. fmod keeps the sign of its input, so a
    // negative result is lifted by 1.
    phase = std::fmod(phase + float(dt), 1.0f);
    if (phase < 0)
        phase += 1;
    if (frames && !frames->skins.empty()) {
        const int last = int(frames->skins.size()) - 1;
        // With 8 frames a phase of 0.5 shows frame 4. The min guards against a product that rounds
        // up to 8.
        showFrame(*this, frames, std::min(int(phase * float(last + 1)), last));
    }
    bounceAndTell(*this, dt);
}

void CollectibleKey::render()
{
    // The halo is drawn first so that the key lies over it.
    if (halo) {
        halo->position = position;
        halo->updateVisuals();
        halo->render();
    }
    GameObject::render();
}

void CollectibleKey::local_collect(CollisionCircle* circle)
{
    Collectible::local_collect(circle);
    PlayerInfo* player = playerOf(circle);
    // Without a player the pickup ends here: no bonus, sound or count.
    if (!player)
        return;
    // The career counts the key on its collector's own machine only.
    ProfileData* profile = GameController::hostProfile();
    if (profile && player->isOwnedHere() && !player->bOutOfLives)
        ++profile->keysCollected;
    player->rpc_local_giveBonus(int32_t(PlayerInfo::BONUS_KEY_COLLECTED), profile ? profile->keysCollected : 0);
    playWeaponSound(u"keyCollect", 1.0f);
    ++waveStats().keysCollected;
}

void CollectibleKey::listPeerValues(PeerValues& values) const
{
    Collectible::listPeerValues(values);
    values.own(pSkin);
}

void CollectibleKey::netSerializeContents(Packet& packet)
{
    Collectible::netSerializeContents(packet);
    codeVelocity(packet);
}
