#pragma once

#include "engine/object/OxaBase.h"
#include "platform/Mixer.h"

class Sound;

// Sets a channel attribute at once, or slides it over `seconds` (counted in
// whole milliseconds). A volume that slides to 0 ends the playback when it
// gets there; one set to 0 at once only silences it.
void setOrSlideAttribute(platform::AudioHandle channel, platform::ChannelAttribute attribute, float value,
                         double seconds);

// One playback of a sound, made for a single play. The playback goes on in
// the mixer once the object is gone; a channel that was never started ends
// with it.
class SoundChannel : public OxaBase {
public:
    // Loads the sound's sample when it is not loaded. When every channel the
    // sound may have exists, the one that has played furthest is taken over.
    explicit SoundChannel(Sound* sound);
    ~SoundChannel() override;

    OXA_DECLARE_CLASS()

    // A ratio of the sound's own frequency; above 100 a frequency in Hz. A
    // negative ratio counts as 0, which plays the sound at its own rate.
    void setFrequency(float ratio, double seconds = 0);
    // 0 to 1; a slide to 0 ends the playback when it gets there.
    void setVolume(float volume, double seconds = 0);
    // -1 (left) to 1 (right).
    void setPan(float pan, double seconds = 0);
    // Starts the playback unless the sound started one less than its minimum
    // interval ago.
    void play();

    Sound* pSound;
    bool bStarted = false;
    platform::AudioHandle channel = 0;
};
