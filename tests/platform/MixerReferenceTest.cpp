/*
 * Plays the same lists of sounds and playbacks through two mixers and compares the interleaved
 * stereo results value by value. mixFrameByFrame is the yardstick: it holds one PlainVoice per
 * playback, whose Ramp members move volume, pan and frequency before each frame is read.
 * mixWithMixer makes the same settings on a real Mixer through its public calls. Both apply a
 * playback's settings in list order, then its fade, and only then produce sound, so the two
 * functions have to be changed together.
 */
#include "platform/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using platform::AudioHandle;
using platform::ChannelAttribute;
using platform::Mixer;

// The mixer against a plain frame-by-frame mixer that steps every slide and
// recomputes every step for each output frame, as the mixer first did: the
// two must agree within one step of 16-bit output.

namespace {

constexpr int kRate = 22050;
constexpr float kOneStep = 1.0f / 32767.0f;

struct Sound {
    // Interleaved, so the length in frames is frames.size() / channels.
    std::vector<float> frames;
    int channels;
    int frequency;
    bool bLoop;
};

// The phase shift of 0.7 per channel makes left and right differ, so swapped channels would show.
// The 0.3 lets even the first frame differ from zero.
Sound sine(int frames, int channels, int frequency, double hertz, float level, bool bLoop)
{
    Sound sound{std::vector<float>(size_t(frames) * size_t(channels)), channels, frequency, bLoop};
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            sound.frames[size_t(i * channels + c)] =
                level * float(std::sin(2 * std::numbers::pi * hertz * i / frequency + 0.3 + 0.7 * c));
    }
    return sound;
}

// An attribute set at once, or slid over a number of output frames.
struct Setting {
    ChannelAttribute attribute;
    float value;
    // 0 sets the value at once.
    int slideFrames;
};

struct Playback {
    int sound;
    // Applied in order, each starting from what the one before left: {Volume, 0.2f, 0} followed by
    // {Volume, 1.0f, 1500} slides from 0.2 to 1.
    std::vector<Setting> settings;
    int fadeOutFrames = 0;  // 0 for no fade
};

// The frame-by-frame mixer.
class Ramp {
public:
    // Replaces a slide that is still running. With 0 frames the ramp is inactive straight away, so
    // next() is not asked.
    void begin(float from, float to, int64_t frames)
    {
        start = from;
        target = to;
        total = frames;
        done = 0;
    }
    bool isActive() const { return done < total; }
    // Counts before it computes, so the first frame has already moved one step and the last is the
    // target itself, free of rounding. From 1 to 0 over 4 frames it gives 0.75, 0.5, 0.25 and 0.
    float next()
    {
        ++done;
        if (done >= total)
            return target;
        return start + (target - start) * float(double(done) / double(total));
    }

private:
    float start = 0.0f;
    float target = 0.0f;
    int64_t total = 0;
    int64_t done = 0;
};

struct PlainVoice {
    const Sound* sound = nullptr;
    bool bPlaying = true;
    // The place in the sound is position whole frames plus fraction / 2^32 of a frame. step holds
    // both parts in one number, with the whole frames in its upper 32 bits.
    int64_t position = 0;
    uint32_t fraction = 0;
    uint64_t step = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    float frequency = 0.0f;
    Ramp volumeRamp;
    Ramp panRamp;
    Ramp frequencyRamp;
    bool bStopAfterFade = false;

    // Keeps step in line with the frequency, so a change has to go through here. At the output
    // rate of 22050, 44100 Hz gives 2 * 2^32, two source frames for each output frame.
    void setFrequency(float hertz)
    {
        frequency = hertz;
        step = uint64_t(std::llround(double(hertz) / kRate * 4294967296.0));
    }

    // The index counts frames, not floats, and must lie within the sound. Mono is copied to both
    // sides.
    void read(int64_t index, float frame[2]) const
    {
        const float* p = sound->frames.data() + index * sound->channels;
        frame[0] = p[0];
        frame[1] = sound->channels == 2 ? p[1] : p[0];
    }

    // Adds one output frame to out, so several voices can share it. The order matters: the slides
    // step first, the frame is read at the old position, and only then does the position move, by
    // the step that was just updated.
    void mixFrame(float* out)
    {
        bool bFadeEnds = false;
        if (volumeRamp.isActive()) {
            volume = volumeRamp.next();
            // Only remembered here: the fade's last frame, at volume 0, is still mixed, and the
            // voice ends after it.
            bFadeEnds = bStopAfterFade && !volumeRamp.isActive();
        }
        if (panRamp.isActive())
            pan = panRamp.next();
        if (frequencyRamp.isActive())
            setFrequency(frequencyRamp.next());
        const int64_t length = int64_t(sound->frames.size()) / sound->channels;
        float first[2];
        // Stays zero behind the last frame of a sound that does not loop, so that frame blends
        // towards silence. A looping sound blends towards its frame 0.
        float second[2] = {0.0f, 0.0f};
        read(position, first);
        if (position + 1 < length)
            read(position + 1, second);
        else if (sound->bLoop)
            read(0, second);
        const float t = float(double(fraction) * (1.0 / 4294967296.0));
        const float left = first[0] + (second[0] - first[0]) * t;
        const float right = first[1] + (second[1] - first[1]) * t;
        // Panning only turns the far side down: a pan of 0.75 leaves the right at 1 and takes the
        // left to 0.25.
        out[0] += left * volume * std::min(1.0f, 1.0f - pan);
        out[1] += right * volume * std::min(1.0f, 1.0f + pan);
        // The sum needs 64 bits so that the carry lands in the upper half. With a fraction of one
        // half and a step of 1.5 it is exactly 2: the position moves by 2 and the fraction becomes
        // 0.
        const uint64_t sum = uint64_t(fraction) + step;
        position += int64_t(sum >> 32);
        fraction = uint32_t(sum);
        // Restores position < length, which the next read relies on. The modulo keeps the
        // overshoot: in the loop of 37 frames, position 38 goes on at 1.
        if (position >= length) {
            if (sound->bLoop)
                position %= length;
            else
                bPlaying = false;
        }
        if (bFadeEnds)
            bPlaying = false;
    }
};

std::vector<float> mixFrameByFrame(const std::vector<Sound>& sounds, const std::vector<Playback>& playbacks,
                                   int frames)
{
    std::vector<PlainVoice> voices;
    for (const Playback& playback : playbacks) {
        PlainVoice& voice = voices.emplace_back();
        voice.sound = &sounds[size_t(playback.sound)];
        // Comes before the settings, because a frequency slide starts from the value found here.
        voice.setFrequency(float(voice.sound->frequency));
        for (const Setting& s : playback.settings) {
            float* value = s.attribute == ChannelAttribute::Volume ? &voice.volume
                           : s.attribute == ChannelAttribute::Pan  ? &voice.pan
                                                                   : &voice.frequency;
            Ramp& ramp = s.attribute == ChannelAttribute::Volume ? voice.volumeRamp
                         : s.attribute == ChannelAttribute::Pan  ? voice.panRamp
                                                                 : voice.frequencyRamp;
            // Begun even for a setting without a slide: with 0 frames it switches off an earlier
            // slide of the same attribute, which would otherwise overwrite the new value.
            ramp.begin(*value, s.value, s.slideFrames);
            // Writing through the pointer would change frequency but leave step at the old speed.
            if (s.slideFrames == 0 && s.attribute == ChannelAttribute::Frequency)
                voice.setFrequency(s.value);
            else if (s.slideFrames == 0)
                *value = s.value;
        }
        if (playback.fadeOutFrames > 0) {
            // Starts from the volume the settings left and takes the place of a volume slide.
            voice.volumeRamp.begin(voice.volume, 0.0f, playback.fadeOutFrames);
            voice.bStopAfterFade = true;
        }
    }
    std::vector<float> out(2 * size_t(frames), 0.0f);
    for (int f = 0; f < frames; ++f) {
        for (PlainVoice& voice : voices) {
            if (voice.bPlaying)
                voice.mixFrame(&out[2 * size_t(f)]);
        }
        // Clamped once the voices are summed, not voice by voice, so loud voices can still cancel
        // each other out.
        out[2 * size_t(f)] = std::clamp(out[2 * size_t(f)], -1.0f, 1.0f);
        out[2 * size_t(f) + 1] = std::clamp(out[2 * size_t(f) + 1], -1.0f, 1.0f);
    }
    return out;
}

// The mixer, rendering in uneven pieces so that its blocks fall anywhere.
std::vector<float> mixWithMixer(const std::vector<Sound>& sounds, const std::vector<Playback>& playbacks,
                                int frames)
{
    Mixer mixer(kRate);
    std::vector<AudioHandle> samples;
    // 64 playbacks are more than a signal asks of one sound, so no channel is taken over by a
    // later one.
    for (const Sound& sound : sounds)
        samples.push_back(mixer.createSample(sound.frames, sound.channels, sound.frequency, 64, sound.bLoop));
    for (const Playback& playback : playbacks) {
        const AudioHandle channel = mixer.newChannel(samples[size_t(playback.sound)]);
        EXPECT_NE(channel, 0u);
        for (const Setting& s : playback.settings) {
            // The mixer takes seconds, so the frame count is divided by the output rate and has to
            // come out as the same number of frames inside.
            EXPECT_TRUE(mixer.slideAttribute(channel, s.attribute, s.value, double(s.slideFrames) / kRate));
        }
        if (playback.fadeOutFrames > 0) {
            EXPECT_TRUE(mixer.fadeOutAndStop(channel, double(playback.fadeOutFrames) / kRate));
        }
        EXPECT_TRUE(mixer.play(channel, false));
    }
    // -9 lies outside the clamped range, so a value that render does not write fails the
    // comparison.
    std::vector<float> out(2 * size_t(frames), -9.0f);
    // One round of the six pieces makes 1987 frames. For 5000 frames that is two rounds, then 1,
    // 100 and 255, and a last piece cut from 1024 to 670.
    const int pieces[] = {1, 100, 255, 1024, 7, 600};
    for (int done = 0, i = 0; done < frames; ++i) {
        const int n = std::min(pieces[i % 6], frames - done);
        mixer.render(&out[2 * size_t(done)], n);
        done += n;
    }
    return out;
}

struct Signal {
    const char* name;
    std::vector<Playback> playbacks;
};

TEST(MixerAgainstFrameByFrame, EveryTestSignalAgreesWithinOneStepOf16BitOutput)
{
    using enum ChannelAttribute;
    const std::vector<Sound> sounds = {
        sine(3000, 1, kRate, 441.0, 0.6f, true),      // 0: mono, own rate
        sine(3000, 2, 44100, 300.0, 0.5f, true),      // 1: stereo, twice the output rate
        sine(37, 1, 11025, 900.0, 0.7f, true),        // 2: a short loop
        sine(1000, 2, kRate, 250.0, 0.8f, false),     // 3: ends
        sine(2500, 1, 44100, 1234.5, 0.9f, false),    // 4: ends, resampled
    };
    std::vector<Playback> clipping;
    // The 32 voices take the five sounds in turn, with volumes from 0.3 to 0.92, pans from -1 to
    // 0.9375 and frequencies from 15000 to 36700 Hz.
    for (int i = 0; i < 32; ++i) {
        clipping.push_back({i % 5,
                            {{Volume, 0.3f + 0.02f * float(i), 0},
                             {Pan, -1.0f + float(i) / 16.0f, 0},
                             {Frequency, 15000.0f + 700.0f * float(i), 0}}});
    }
    // A playback reads as sound index, settings, fade length: {0, {}, 777} is sound 0 unchanged,
    // faded out over 777 frames. Frequencies must stay above 100, because Mixer takes smaller
    // values as a multiple of the sound's own rate, while PlainVoice knows only hertz.
    const Signal signals[] = {
        {"plain", {{0, {}}}},
        {"plain, resampled", {{1, {{Volume, 0.7f, 0}}}, {0, {{Frequency, 17000.0f, 0}}}}},
        {"panned", {{1, {{Pan, -0.4f, 0}}}, {0, {{Pan, 0.75f, 0}, {Frequency, 30000.0f, 0}}}}},
        {"volume slide", {{0, {{Volume, 0.2f, 0}, {Volume, 1.0f, 1500}}}, {1, {{Volume, 0.9f, 333}}}}},
        {"pan slide", {{1, {{Pan, -1.0f, 0}, {Pan, 1.0f, 2000}}}}},
        {"frequency slide",
         {{1, {{Frequency, 11025.0f, 0}, {Frequency, 50000.0f, 1800}}},
          {0, {{Frequency, 30000.0f, 700}, {Volume, 0.25f, 900}, {Pan, 0.5f, 1100}}}}},
        {"looping", {{2, {{Frequency, 14000.0f, 0}}}, {2, {{Frequency, 700.0f, 0}}}, {2, {}}}},
        {"end of sound mid-block", {{3, {}}, {4, {{Frequency, 29000.0f, 0}}}, {3, {{Frequency, 1000.0f, 0}}}}},
        {"fade to silence", {{0, {}, 777}, {1, {{Frequency, 12345.0f, 0}}, 1}}},
        {"32 voices clipping", clipping},
    };
    // Longer than the longest slide (2000 frames), so the time after each slide is compared too.
    constexpr int kFrames = 5000;
    for (const Signal& signal : signals) {
        SCOPED_TRACE(signal.name);
        const std::vector<float> expected = mixFrameByFrame(sounds, signal.playbacks, kFrames);
        const std::vector<float> actual = mixWithMixer(sounds, signal.playbacks, kFrames);
        // Keeps the index of the largest difference, so a failing signal gives one message instead
        // of thousands. The buffer is interleaved: index 2001 is frame 1000, right.
        size_t worst = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            if (std::abs(actual[i] - expected[i]) > std::abs(actual[worst] - expected[worst]))
                worst = i;
        }
        EXPECT_LE(std::abs(actual[worst] - expected[worst]), kOneStep)
            << "frame " << worst / 2 << (worst % 2 ? " right: " : " left: ") << actual[worst] << " against "
            << expected[worst];
    }
}

}  // namespace
