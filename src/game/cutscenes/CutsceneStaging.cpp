/*
 * Gives the story scenes shared helpers for building a stage, steering ships and playing sounds.
 * The builders set an object up before they append it, and return the pointer for the scene to
 * keep; some return null when what they need is absent, so callers have to check. The one-shot
 * sounds with a fixed frequency ratio go through playChannel, which tests for a missing sound and
 * for a game that is not shown. Nothing is stored here: language, resources and music are reached
 * through global objects.
 */
#include "game/cutscenes/CutsceneStaging.h"

#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/Renderable.h"
#include "engine/media/Sound.h"
#include "engine/media/SoundChannel.h"
#include "engine/media/SoundStream.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameResources.h"
#include "game/records/Global.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/effects/EnergyPull.h"
#include "game/effects/PositionalSound.h"
#include "game/effects/ProgressBar.h"
#include "game/effects/SoundAt.h"
#include "game/effects/SoundGroup.h"
#include "game/effects/SpeechBubble.h"

#include <numbers>

namespace cutscene {

// The text is looked up at the time of the call, so the scenes' constant tables need to hold no
// more than the id.
std::u16string text(TextId id)
{
    return OXA->language->getText(id);
}

Renderable* addSprite(OxaBase& parent, const std::u16string& skin, const Vec3& at)
{
    auto* sprite = new Renderable;
    sprite->pSkin = findSkin(skin);
    sprite->position = at;
    sprite->updateVisuals();
    parent.addChild(sprite);
    return sprite;
}

EnergyPull* makeEnergyPull(const Vec3& at, float size, int kind, double spawnRate, double growRate)
{
    return hasGameData() ? new EnergyPull(at, size, kind, spawnRate, growRate) : nullptr;
}

EnergyPull* addEnergyPull(OxaBase& parent, const Vec3& at, float size, int kind, double spawnRate, double growRate)
{
    EnergyPull* pull = makeEnergyPull(at, size, kind, spawnRate, growRate);
    if (pull)
        parent.addChild(pull);
    return pull;
}

ProgressBar* makeBar(const std::u16string& texture, int fillFrame, const Vec3& at)
{
    Texture* frames = findTexture(texture);
    // Frames count from 0, so a fillFrame of 3 needs a texture with at least four frames.
    if (frameCount(frames) <= fillFrame)
        return nullptr;
    auto* bar = new ProgressBar(frames, -1, fillFrame);
    bar->rotation = {0, 0, std::numbers::pi_v<float>};
    bar->position = at;
    bar->updateVisuals();
    return bar;
}

void insertAfter(OxaBase& parent, BasicLink* node, BasicLink* after)
{
    // If after is the last child, appending gives the same place; if it is null, the node goes to
    // the end. Otherwise after must be a child of this parent, as its next link is used as the
    // place to insert.
    if (after && after->next)
        parent.insertChildBefore(node, after->next);
    else
        parent.addChild(node);
}

void removeProp(OxaBase& stage, Renderable* prop)
{
    // Unlinking comes first, or the stage would still be linked to a deleted object. The caller
    // must drop its own pointer to the prop as well.
    stage.removeChild(prop);
    delete prop;
}

SpeechBubble* addFreeBubble(OxaBase& stage, OxaBase* owner, const Vec3& at, bool bMirrored, std::u16string_view words,
                            double duration, bool bAlternate)
{
    if (!GLOBAL)
        return nullptr;
    auto* bubble = new SpeechBubble(owner, bAlternate);
    bubble->position = at;
    if (bMirrored)
        bubble->scale = {-1, 1, 1};
    bubble->updateVisuals();
    bubble->setText(0, words, duration);
    stage.addChild(bubble);
    return bubble;
}

CutsceneShip* addShip(OxaBase& stage, CutsceneShip* ship, const Vec3& at, float heading, float thrust,
                      float thrustRate)
{
    ship->position = at;
    ship->heading = heading;
    ship->thrust.rate = thrustRate;
    // setValue puts the engine at this thrust from the start; the rate matters for the targets
    // that setThrust gives later.
    ship->thrust.setValue(thrust);
    stage.addChild(ship);
    return ship;
}

void setThrust(CutsceneShip* ship, float target)
{
    // A null ship is passed over. The change is gradual: from 0.25 to 1 at a rate of 0.5 takes 1.5
    // seconds.
    if (ship)
        ship->thrust.setTarget(target, 0);
}

namespace {

constexpr float SIX_TURNS = 12 * std::numbers::pi_v<float>;

void setSize(CutsceneShip& ship, float size)
{
    ship.scale = {size, size, ship.scale.z};
}

}  // namespace

// Both size and turning slow down towards the end. At progress 0.5, s is 0.75, so the ship has
// three quarters of its size and 1.5 turns left to go. Progress must stay within 0 to 1: beyond 1
// the ship would shrink again.
void spinIn(CutsceneShip& ship, float progress)
{
    const float s = 1 - (1 - progress) * (1 - progress);
    setSize(ship, s);
    ship.heading = SIX_TURNS * (s - 1);
}

// Runs spinIn backwards: progress p gives the size and heading that spinIn gives at 1 - p. It sets
// the heading to 0 at the start, so a ship with another heading would jump.
void spinOut(CutsceneShip& ship, float progress)
{
    const float q = progress * progress;
    setSize(ship, 1 - q);
    ship.heading = -SIX_TURNS * q;
}

Sound* findSound(const std::u16string& name)
{
    // The cast gives null both for a missing resource and for one that is not a sound, so callers
    // need a single test.
    return dynamic_cast<Sound*>(findResource(name));
}

void startHum(PositionalSound& hum, const std::u16string& sound, const Vec3& at, float frequencyRatio, float volume,
              double fadeIn)
{
    // Without the sound the hum is left as it was; whatever it played before is not stopped here.
    if (Sound* loaded = findSound(sound))
        hum.play(loaded, at.x, at.y, at.z, frequencyRatio, volume, fadeIn);
}

void playAt(std::u16string_view sound, const Vec3& at, float low, float high)
{
    playSoundAt(sound, at, low, high);
}

namespace {

// The channel is let go once started: the sound plays on to its end.
void playChannel(Sound* sound, float pan, float frequencyRatio, float volume, float panTo = 0, double panSeconds = 0)
{
    if (!sound || !presentsGame())
        return;
    SoundChannel channel(sound);
    // Frequency, pan and volume are set before play so that the sound starts with them. The slide
    // to panTo is asked for afterwards, and a panSeconds of 0 means no slide.
    channel.setFrequency(frequencyRatio);
    channel.setPan(pan);
    channel.setVolume(volume);
    channel.play();
    if (panSeconds > 0)
        channel.setPan(panTo, panSeconds);
}

}  // namespace

void playPanning(std::u16string_view sound, const Vec3& at, float panTo, double seconds)
{
    // The start is an x that panAt turns into a pan, but panTo is a pan already and is passed on
    // unchanged.
    playChannel(findSound(std::u16string(sound)), PositionalSound::panAt(at.x), 1, 1, panTo, seconds);
}

void play(std::u16string_view sound, float volume)
{
    playChannel(findSound(std::u16string(sound)), 0, 1, volume);
}

void playOnce(std::u16string_view sound, const Vec3& at, float frequencyRatio, float volume)
{
    playChannel(findSound(std::u16string(sound)), PositionalSound::panAt(at.x), frequencyRatio, volume);
}

void playGroupMember(std::u16string_view group, const Vec3& at, float frequencyRatio, float volume)
{
    auto* sounds = dynamic_cast<SoundGroup*>(OXA->resourceManager->find(true, std::u16string(group)));
    if (!sounds || !presentsGame())
        return;
    // The member is picked after the test above, so a run that shows no game does not use up a
    // pick. A null pick ends quietly in playChannel.
    playChannel(sounds->pick(), PositionalSound::panAt(at.x), frequencyRatio, volume);
}

void slideMusic(float volume, double seconds, bool bForget)
{
    OxaAudio* audio = OXA_MEDIA->audio.get();
    if (!audio || !audio->currentMusic)
        return;
    // The slide must be started before the pointer is cleared. Once the music is forgotten,
    // further calls return early until there is current music again.
    audio->currentMusic->setVolume(volume, seconds);
    if (bForget)
        audio->currentMusic = nullptr;
}

}  // namespace cutscene
