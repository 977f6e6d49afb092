#include "engine/media/SoundChannel.h"

#include "engine/base/ErrorManager.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/Sound.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_NO_FACTORY(SoundChannel, OxaBase);

void setOrSlideAttribute(platform::AudioHandle channel, platform::ChannelAttribute attribute, float value,
                         double seconds)
{
    OxaAudio* audio = audibleAudio();
    if (!audio)
        return;
    platform::Mixer& mixer = audio->getMixer();
    if (seconds == 0) {
        mixer.setAttribute(channel, attribute, value);
        return;
    }
    const double slide = std::trunc(seconds * 1000.0) / 1000.0;
    if (attribute == platform::ChannelAttribute::Volume && value == 0.0f)
        mixer.fadeOutAndStop(channel, slide);
    else
        mixer.slideAttribute(channel, attribute, value, slide);
}

SoundChannel::SoundChannel(Sound* sound) : pSound(sound)
{
    OXA_ASSERT(pSound != NULL);
    if (!pSound->pSample)
        pSound->recreateSound();
    if (OxaAudio* audio = audibleAudio())
        channel = audio->getMixer().newChannel(pSound->pSample);
}

SoundChannel::~SoundChannel()
{
    OxaAudio* audio = audibleAudio();
    if (!bStarted && audio)
        audio->getMixer().stop(channel);
}

// The mixer reads a value of at most 100 as a ratio of the sample's own rate,
// which is the rate the sound's information gives: passing the ratio itself
// spares a conversion to Hz that could land at or below 100 and be misread.
void SoundChannel::setFrequency(float ratio, double seconds)
{
    if (ratio <= 100.0f)
        ratio = std::max(ratio, 0.0f);
    setOrSlideAttribute(channel, platform::ChannelAttribute::Frequency, ratio, seconds);
}

void SoundChannel::setVolume(float volume, double seconds)
{
    setOrSlideAttribute(channel, platform::ChannelAttribute::Volume, std::clamp(volume, 0.0f, 1.0f), seconds);
}

void SoundChannel::setPan(float pan, double seconds)
{
    setOrSlideAttribute(channel, platform::ChannelAttribute::Pan, std::clamp(pan, -1.0f, 1.0f), seconds);
}

void SoundChannel::play()
{
    const double now = OXA_MEDIA->getTime();
    if (now < pSound->lastPlayTime + pSound->minInterval)
        return;
    if (OxaAudio* audio = audibleAudio())
        audio->getMixer().play(channel, false);
    pSound->lastPlayTime = now;
    bStarted = true;
}
