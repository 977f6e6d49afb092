#pragma once

#include "platform/AudioError.h"
#include "platform/MixerVoice.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace platform {

// Names a sample or a channel; 0 names nothing. A handle dies with what it
// names and is never valid again, so a stale handle is refused, not misused.
using AudioHandle = uint32_t;

enum class ChannelState { Stopped = 0, Playing = 1 };
enum class ChannelAttribute { Frequency, Volume, Pan };
enum class VolumeGroup { Samples, Streams };

struct SampleInfo {
    int frequency = 0;  // Hz
    int channels = 0;
    int64_t lengthFrames = 0;
    int64_t lengthBytes = 0;  // what the decoded sample occupies
    int maxPlaybacks = 0;
    bool bLoop = false;
};

// The software mixer behind all sound: samples decoded once and played on
// channels, streams decoded while they play, mixed into stereo at the output
// rate. It renders into any buffer, so it runs without a device as well.
//
// Channels are what plays. A sample gives out channels, at most its maximum
// number at once; asking for one more takes over the one that has played
// furthest. A sample channel ends (and its handle dies) when it is stopped,
// when a fade to silence finishes, or when a sample that does not loop runs
// out. A stream is a channel that lives until it is freed; stopping it only
// halts it.
//
// Attributes of a channel: the volume (0 to 1), the pan (-1 left to 1 right,
// 0 both at full level) and the frequency. A frequency of at most 100 is a
// ratio of the source's own rate, above 100 it is in Hz; 0 or less stands
// for the source's own rate. Each is set at once or slid linearly over a
// time; slides advance only while the channel plays.
//
// Every call is safe from any thread: the game changes channels while the
// device thread renders.
class Mixer {
public:
    static constexpr int kDefaultOutputRate = 22050;

    // The output rate is 11025, 22050 or 44100 Hz; any other asks for the default.
    explicit Mixer(int outputRate = kDefaultOutputRate);

    int outputRate() const { return rate; }

    // Decodes a whole Ogg Vorbis file; the bytes are not needed afterwards.
    AudioHandle loadSample(std::span<const uint8_t> oggFile, int maxPlaybacks, bool bLoop);
    // A sample from interleaved frames of one or two channels.
    AudioHandle createSample(std::span<const float> frames, int channels, int frequency, int maxPlaybacks,
                             bool bLoop);
    // Ends the sample's channels too.
    bool freeSample(AudioHandle sample);
    bool getSampleInfo(AudioHandle sample, SampleInfo& info);
    // How many channels of the sample exist, started or not.
    int sampleChannelCount(AudioHandle sample);
    // A new channel of the sample at full volume, centred, at the sample's own
    // rate, not yet started.
    AudioHandle newChannel(AudioHandle sample);

    // A stream over an Ogg Vorbis file that the caller keeps in memory, unchanged
    // and in place, until it frees the stream. Created stopped.
    AudioHandle createStream(std::span<const uint8_t> oggFile, bool bLoop);
    bool freeStream(AudioHandle stream);

    // Starts a channel; a playing one only goes back to the start when asked to.
    bool play(AudioHandle channel, bool bRestart);
    bool stop(AudioHandle channel);
    // Stopped for every handle that names nothing (any more).
    ChannelState state(AudioHandle channel);
    // In frames of the source; -1 for an invalid handle. The position of a
    // looping stream stays within its length.
    int64_t length(AudioHandle channel);
    int64_t position(AudioHandle channel);
    bool setPosition(AudioHandle channel, int64_t frame);

    bool setAttribute(AudioHandle channel, ChannelAttribute attribute, float value);
    // Over no time at all this is setAttribute.
    bool slideAttribute(AudioHandle channel, ChannelAttribute attribute, float target, double seconds);
    // The volume slides to 0 and the channel ends there, on a silent frame.
    bool fadeOutAndStop(AudioHandle channel, double seconds);

    // Scales every channel of the group (0 to 1); the change is ramped over a
    // few milliseconds, so that it does not click.
    void setGroupVolume(VolumeGroup group, float volume);
    // The volume last set for the group, which its ramp is heading to.
    float groupVolume(VolumeGroup group);
    // While paused, the output is silent and nothing advances.
    void pauseAll();
    void resumeAll();
    bool isPaused();
    // Ends every sample channel and stops every stream.
    void stopAll();

    // The share of real time spent mixing, in percent, over the last half
    // second of output or so.
    float cpuLoad();

    // Interleaved stereo, samples in [-1, 1].
    void render(float* out, int frames);
    void render(int16_t* out, int frames);

    // What made the last failed call of this mixer fail.
    AudioError lastError();

private:
    struct SampleSlot {
        uint16_t generation = 0;
        bool bUsed = false;
        std::shared_ptr<const SampleData> data;
        int maxPlaybacks = 1;
        bool bLoop = false;
    };

    AudioHandle addSample(std::shared_ptr<const SampleData> data, int maxPlaybacks, bool bLoop);
    SampleSlot* findSample(AudioHandle handle);
    Voice* findVoice(AudioHandle handle);
    AudioHandle allocateVoice(Voice*& voice);
    void releaseVoice(Voice& voice);
    void endPlayback(Voice& voice);
    Voice* takeOverVictim(AudioHandle sample);
    bool fail(AudioError error);
    AudioHandle refuse(AudioError error);
    int64_t framesOf(double seconds) const;
    float resolveFrequency(const Voice& voice, float value) const;
    void renderChunk(float* out, int frames);

    std::mutex mutex;
    int rate;
    std::vector<SampleSlot> samples;
    std::vector<Voice> voices;
    uint64_t nextSerial = 1;
    bool bPaused = false;
    float groupGain[2] = {1.0f, 1.0f};
    float groupVolumeSet[2] = {1.0f, 1.0f};
    Slide groupSlide[2];
    AudioError error = AudioError::Ok;
    int64_t measuredNanoseconds = 0;
    int64_t measuredFrames = 0;
    float load = 0.0f;
};

}  // namespace platform
