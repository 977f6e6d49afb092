/*
 * Holds at most one sound channel and pans it by where a field point appears on the virtual
 * screen. play, stop and the destructor all give up the old channel through release, while
 * updatePan and setFrequency do nothing when there is none.
 */
#include "game/effects/PositionalSound.h"

#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/SoundChannel.h"
#include "engine/net/NetRole.h"
#include "engine/object/ObjectRegistry.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/SoundAt.h"

#include <algorithm>

namespace {

// A volume set to 0 at once only silences a channel; the shortest slide to 0
// ends it, so that no released loop plays on unheard.
constexpr double SHORTEST_FADE = 0.001;

float virtualWidth()
{
    return float(OXA_MEDIA->pOxaGraphics->virtualWidth);
}

// The host plays nothing, nor does a client that neither draws nor sounds.
bool soundsPlay()
{
    if (!effects::displaysEffects())
        return false;
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    return !role || !role->bHeadless;
}

}  // namespace

PositionalSound::~PositionalSound()
{
    // A virtual call in a destructor reaches this class's own stop, not an override.
    stop(FADE_OUT);
}

float PositionalSound::panAt(float x)
{
    const float w = virtualWidth();
    // With a width of 800, x = 200 gives 600 / 800 = 0.75 and so a pan of 0.5.
    return 2 * std::clamp((x + w / 2) / w, 0.0f, 1.0f) - 1;
}

float PositionalSound::panOfFieldPoint(float x)
{
    const float w = virtualWidth();
    const FieldListener listener = fieldListener();
    // The default distance makes the camera factor below exactly 1. With a width of 800, zoom 1
    // and cameraZ -800, x = 400 appears at 200.
    const float cameraZ = listener.cameraZ != 0 ? listener.cameraZ : -w / 2;
    return panAt(x * listener.zoom * (-w / 2) / cameraZ);
}

void PositionalSound::release(double fade)
{
    if (!channel)
        return;
    channel->setVolume(0, std::max(fade, SHORTEST_FADE));
    delete channel;
    // Makes a second release do nothing, and isPlaying false.
    channel = nullptr;
}

void PositionalSound::play(Sound* sound, float x, float, float, float frequencyRatio, float volume, double fadeIn)
{
    if (!soundsPlay())
        return;
    release(FADE_OUT);
    channel = new SoundChannel(sound);
    channel->setFrequency(frequencyRatio);
    channel->setPan(panOfFieldPoint(x));
    if (fadeIn > 0) {
        // Silence first, so that the slide to the wanted volume starts from 0.
        channel->setVolume(0);
        channel->setVolume(volume, fadeIn);
    } else {
        channel->setVolume(volume);
    }
    channel->play();
}

void PositionalSound::updatePan(float x)
{
    if (channel)
        channel->setPan(panOfFieldPoint(x));
}

void PositionalSound::setFrequency(float ratio, double seconds)
{
    if (channel)
        channel->setFrequency(ratio, seconds);
}

void PositionalSound::stop(double seconds)
{
    release(seconds);
}
