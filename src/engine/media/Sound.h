#pragma once

#include "engine/object/OxaBase.h"
#include "platform/Mixer.h"

#include <cstdint>
#include <optional>
#include <string>

// Bytes held by the loaded samples of all sounds, for the debug statistics.
extern int32_t residentSoundBytes;

// A short sound effect: a sound file decoded once into a sample of the
// mixer. The sample is loaded on first use when loading is delayed, let go
// when the device is lost or when a purge finds it idle, and loaded again on
// the next play. While sound is muted nothing is ever loaded.
class Sound : public OxaBase {
public:
    enum Flags : uint32_t { LOOP = 1 };

    // Loads the sample now, or with delayed loading only checks that the file
    // is there.
    Sound(uint32_t flags, uint32_t maxPlaybacks, const std::u16string& fileName, bool bDelayedLoad = false);
    ~Sound() override;

    OXA_DECLARE_CLASS()

    void recreateSound();
    // Plays the sound once at its default volume, pitched by a random offset
    // between pitchMin and pitchMax.
    void play();
    // Plays the sound once at a frequency ratio (above 100: in Hz).
    void playAtFrequency(float ratio);

    // The step from paused (2) to device lost (1) lets the sample go.
    void onOXAmodeChange(int oldMode, int newMode) override;
    // Lets the sample go when none of its channels is left.
    void purgeUnused() override;

    // Engine time of the last start, counted from the engine's start for a
    // sound never played.
    double lastPlayTime;
    // The least time between two starts, in seconds.
    double minInterval = 0;
    float pitchMin = 0;
    float pitchMax = 0;
    platform::AudioHandle pSample = 0;
    // Valid while the sample is loaded.
    platform::SampleInfo info;
    std::u16string fileName;
    uint32_t flags;
    // How many channels of the sample may play at once; one more takes over
    // the one that has played furthest.
    uint32_t savedMaxPlaybacks;
    // Whether the file comes from the disk, as it did at construction.
    bool bSavedDiskOverride;

private:
    void playOnce(std::optional<float> ratio);
    void freeSample();
};
