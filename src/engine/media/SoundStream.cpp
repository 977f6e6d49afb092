/*
 * Plays long sounds as mixer streams over file data held in memory. recreateSoundStream reads the
 * file and opens the stream, and freeStream closes it and drops the data; setVolume and play
 * reopen a missing stream by themselves. When the device is lost the position is kept as a
 * fraction of the length, so that playback can go on in a newly created stream.
 */
#include "engine/media/SoundStream.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/FileManager.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/SoundChannel.h"

#include <algorithm>

int32_t residentStreamBytes = 0;

SoundStream::SoundStream(uint32_t flags, const std::u16string& name, bool bDelayedLoad)
    : name(name), flags(flags), bSavedDiskOverride(false)
{
    OxaAudio* audio = engineAudio();
    if (!audio)
        return;
    bSavedDiskOverride = audio->getFiles().bDiskOverride;
    if (bDelayedLoad)
        audio->getFiles().verifyFile(name);
    else
        recreateSoundStream();
}

SoundStream::~SoundStream()
{
    freeStream();
    // The music must not name a stream that is gone.
    if (OxaAudio* audio = engineAudio(); audio && audio->currentMusic == this)
        audio->currentMusic = nullptr;
    name.clear();
}

void SoundStream::recreateSoundStream()
{
    OxaAudio* audio = audibleAudio();
    if (!audio || pStream)
        return;
    if (sourceData.size() == 0)
        audio->readFile(name, bSavedDiskOverride, sourceData);
    residentStreamBytes += int32_t(sourceData.size());
    platform::Mixer& mixer = audio->getMixer();
    pStream = mixer.createStream({sourceData.data(), sourceData.size()}, (flags & LOOP) != 0);
    if (!pStream)
        assertionFailed(OxaAudio::getBASSErrorString(int32_t(mixer.lastError())),
                        "pStream = mixer.createStream({sourceData.data(), sourceData.size()}, bLoop)",
                        __PRETTY_FUNCTION__, __FILE__, __LINE__);
}

void SoundStream::setVolume(float volume, double seconds)
{
    if (!pStream)
        recreateSoundStream();
    volume = std::clamp(volume, 0.0f, 1.0f);
    // Records the requested volume, not the current one, so a stream still fading to 0 already
    // counts as silent and is not resumed after a lost device.
    bSilent = volume == 0.0f;
    setOrSlideAttribute(pStream, platform::ChannelAttribute::Volume, volume, seconds);
}

void SoundStream::play(float fraction)
{
    if (!pStream)
        recreateSoundStream();
    OxaAudio* audio = audibleAudio();
    if (!audio)
        return;
    platform::Mixer& mixer = audio->getMixer();
    // A stream that is already playing goes on undisturbed; neither its volume nor its position
    // changes.
    if (mixer.state(pStream) == platform::ChannelState::Playing)
        return;
    // Undoes an earlier fade or mute, and clears bSilent with it.
    setVolume(1, 0);
    mixer.play(pStream, true);
    const int64_t length = mixer.length(pStream);
    if (length > 0 && fraction > 0) {
        // The fraction is capped at 1 and the position at the last valid one: a length of 1000
        // gives 250 for 0.25, and 999 instead of 1000 for 1.
        const auto frame = int64_t(double(length) * double(std::min(fraction, 1.0f)));
        mixer.setPosition(pStream, std::min(frame, length - 1));
    }
}

void SoundStream::freeStream()
{
    if (pStream) {
        // Needs the size of the data, so it has to come before sourceData is emptied below.
        residentStreamBytes -= int32_t(sourceData.size());
        if (OxaAudio* audio = engineAudio()) {
            audio->getMixer().stop(pStream);
            audio->getMixer().freeStream(pStream);
        }
        pStream = 0;
    }
    sourceData = MemoryBuffer();
}

void SoundStream::onOXAmodeChange(int oldMode, int newMode)
{
    OxaAudio* audio = audibleAudio();
    if (oldMode == 2 && newMode == 1 && pStream && audio) {
        platform::Mixer& mixer = audio->getMixer();
        const int64_t length = mixer.length(pStream);
        // Read before freeStream, which discards the stream and its position. Stopped or silenced
        // streams store nothing here.
        if (mixer.state(pStream) != platform::ChannelState::Stopped && !bSilent && length > 0)
            resumeFraction = std::clamp(float(double(mixer.position(pStream)) / double(length)), 0.0f, 1.0f);
        freeStream();
    } else if (oldMode == 2 && newMode == 3 && resumeFraction > 0) {
        play(resumeFraction);
        // Cleared so that the next change from 2 to 3 does not jump back to this place.
        resumeFraction = 0;
    }
}

void SoundStream::purgeUnused()
{
    OxaAudio* audio = audibleAudio();
    // Any state but playing lets the stream go, a paused one included; its position is not kept.
    if (pStream && audio && audio->getMixer().state(pStream) != platform::ChannelState::Playing)
        freeStream();
}
