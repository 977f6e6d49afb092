/*
 * Loads a sound file into a mixer sample and starts short playbacks of it. recreateSound and
 * freeSample are the pair that takes and releases the sample, and both keep residentSoundBytes in
 * step; a pSample of 0 means not loaded. Each play goes through a temporary SoundChannel, which
 * reloads a missing sample.
 */
#include "engine/media/Sound.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/FileManager.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/SoundChannel.h"

OXA_REGISTER_CLASS_NO_FACTORY(Sound, OxaBase);

int32_t residentSoundBytes = 0;

Sound::Sound(uint32_t flags, uint32_t maxPlaybacks, const std::u16string& fileName, bool bDelayedLoad)
    : lastPlayTime(0),
      fileName(fileName),
      flags(flags),
      savedMaxPlaybacks(maxPlaybacks),
      bSavedDiskOverride(false)
{
    OxaAudio* audio = engineAudio();
    if (!audio)
        return;
    // Remembered so that a later reload reads from the same source, even if the global setting has
    // changed.
    bSavedDiskOverride = audio->getFiles().bDiskOverride;
    if (bDelayedLoad)
        audio->getFiles().verifyFile(fileName);
    else
        recreateSound();
}

Sound::~Sound()
{
    freeSample();
}

void Sound::recreateSound()
{
    OxaAudio* audio = audibleAudio();
    // A second call while loaded does nothing, so the bytes are not counted twice.
    if (!audio || pSample)
        return;
    MemoryBuffer file;
    audio->readFile(fileName, bSavedDiskOverride, file);
    platform::Mixer& mixer = audio->getMixer();
    pSample = mixer.loadSample({file.data(), file.size()}, int(savedMaxPlaybacks), (flags & LOOP) != 0);
    if (!pSample)
        assertionFailed(OxaAudio::getBASSErrorString(int32_t(mixer.lastError())),
                        "pSample = mixer.loadSample({file.data(), file.size()}, savedMaxPlaybacks, bLoop)",
                        __PRETTY_FUNCTION__, __FILE__, __LINE__);
    info = {};
    if (!mixer.getSampleInfo(pSample, info))
        assertionFailed(OxaAudio::getBASSErrorString(int32_t(mixer.lastError())),
                        "mixer.getSampleInfo(pSample, info)", __PRETTY_FUNCTION__, __FILE__, __LINE__);
    residentSoundBytes += int32_t(info.lengthBytes);
}

void Sound::freeSample()
{
    if (!pSample)
        return;
    // Uses the length recorded at loading, so info must stay untouched while the sample is held.
    residentSoundBytes -= int32_t(info.lengthBytes);
    if (OxaAudio* audio = engineAudio())
        audio->getMixer().freeSample(pSample);
    pSample = 0;
}

void Sound::play()
{
    playOnce(std::nullopt);
}

void Sound::playAtFrequency(float ratio)
{
    playOnce(ratio);
}

// Without a ratio the pitch is drawn at random. A channel that the minimum
// interval refuses ends with its object here.
void Sound::playOnce(std::optional<float> ratio)
{
    SoundChannel channel(this);
    if (!ratio) {
        const float u = float(oxaRandom()) / 65536.0f;
        // With pitchMin -0.1, pitchMax 0.1 and u 0.25 the ratio is 1 - 0.1 + 0.2 * 0.25 = 0.95.
        // The default limits of 0 give exactly 1.
        ratio = 1.0f + pitchMin + (pitchMax - pitchMin) * u;
    }
    channel.setFrequency(*ratio, 0);
    channel.play();
}

void Sound::onOXAmodeChange(int oldMode, int newMode)
{
    if (oldMode == 2 && newMode == 1)
        freeSample();
}

void Sound::purgeUnused()
{
    OxaAudio* audio = engineAudio();
    // A sample with channels left is kept, as they may still be playing it.
    if (pSample && audio && audio->getMixer().sampleChannelCount(pSample) == 0)
        freeSample();
}
