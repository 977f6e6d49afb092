#pragma once

#include "engine/base/MemoryBuffer.h"
#include "engine/object/OxaBase.h"
#include "platform/Mixer.h"

#include <cstdint>
#include <string>

// Bytes of stream files held in memory, for the debug statistics.
extern int32_t residentStreamBytes;

// Music or a long jingle: the file's compressed bytes stay in memory and are
// decoded while the stream plays. The stream is created on first use when
// loading is delayed, let go when the device is lost (an audible stream
// remembers where it was and goes on from there when the engine runs again)
// or when a purge finds it idle. While sound is muted nothing is ever loaded.
class SoundStream : public OxaBase {
public:
    enum Flags : uint32_t { LOOP = 1 };

    // Creates the stream now, or with delayed loading only checks that the
    // file is there.
    SoundStream(uint32_t flags, const std::u16string& name, bool bDelayedLoad = false);
    ~SoundStream() override;

    void recreateSoundStream();
    // 0 to 1, set at once or slid over `seconds`; a slide to 0 stops the
    // stream when it gets there.
    void setVolume(float volume, double seconds = 0);
    // Starts from `fraction` of the length at full volume, unless the stream
    // is playing already. A stopped or faded-out stream starts over.
    void play(float fraction = 0);
    // Lets the stream and the file's bytes go.
    void freeStream();

    // 2 to 1 (device lost): remember the position of an audible stream and
    // let it go; 2 to 3: play a remembered stream on from there.
    void onOXAmodeChange(int oldMode, int newMode) override;
    // Lets a stream go that is not playing.
    void purgeUnused() override;

    // The file, held while the stream exists.
    MemoryBuffer sourceData;
    // The last volume set was 0.
    bool bSilent = false;
    // Where to go on after a device loss, as a fraction of the length; 0 for
    // nowhere.
    float resumeFraction = 0;
    platform::AudioHandle pStream = 0;
    std::u16string name;
    uint32_t flags;
    // Whether the file comes from the disk, as it did at construction.
    bool bSavedDiskOverride;
};
