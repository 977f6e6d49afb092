#pragma once

#include "platform/StreamSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A decoded sample: interleaved frames of one or two channels.
struct SampleData {
    std::vector<float> frames;
    int channels = 1;
    int frequency = 0;
    int64_t length = 0;
};

// A linear ramp over a whole number of output frames. Frame k of the ramp
// (from 0) takes start + (target - start) * (k + 1) / total, so that the last
// frame lands exactly on the target and nothing jumps.
class Slide {
public:
    void begin(float from, float to, int64_t frames);
    void cancel() { done = total; }
    bool isActive() const { return done < total; }
    float next();

    // The values of a run of frames: frame k of the run (from 0) takes
    // at(k), the value next() would give it but for the last bit of rounding.
    struct Line {
        float from = 0.0f;
        float span = 0.0f;
        double frame = 0.0;
        double perFrame = 0.0;

        float at(int k) const { return from + span * float((frame + double(k)) * perFrame); }
    };
    // The coming frames of an active ramp as a line, so that a run of them
    // is mixed at once; returns how many frames follow it, at most `limit`
    // (at least 1). The ramp's last frame comes in a run of its own, at
    // exactly the target.
    int64_t run(int64_t limit, Line& line) const;
    // Moves on by `frames`; returns the value of the last of them.
    float skip(int64_t frames);

private:
    float valueAt(int64_t frame) const;

    float start = 0.0f;
    float target = 0.0f;
    int64_t total = 0;
    int64_t done = 0;
};

// One playback: a channel of a sample, or a stream. Positions count frames
// of the source; the fraction between two frames is 32-bit fixed point, so
// that a playback never drifts.
struct Voice {
    enum class Kind { Sample, Stream };

    // Mixes `frames` frames into the stereo `out`, scaled by the gain of its
    // volume group frame by frame. False when the playback ended on the way:
    // its source ran out or a fade to silence finished.
    bool mix(float* out, int frames, const float* groupGain);
    // The frequency is in Hz here; the output rate is the mixer's.
    void setFrequency(float hertz);
    int64_t sourceLength() const;
    bool loops() const;

    uint16_t generation = 0;
    bool bUsed = false;
    bool bPlaying = false;
    Kind kind = Kind::Sample;
    uint32_t sample = 0;  // the handle of the sample that a sample channel plays
    std::shared_ptr<const SampleData> sampleData;
    bool bSampleLoops = false;
    std::unique_ptr<StreamSource> stream;
    uint64_t serial = 0;  // creation order, to settle ties when a channel is taken over

    int64_t position = 0;
    uint32_t fraction = 0;
    uint64_t step = uint64_t(1) << 32;
    double outputRate = 44100.0;
    float sourceRate = 44100.0f;
    float frequency = 44100.0f;
    float volume = 1.0f;
    float pan = 0.0f;
    Slide frequencySlide;
    Slide volumeSlide;
    Slide panSlide;
    bool bStopAfterFade = false;

private:
    // How each attribute moves over a run of frames.
    struct Run {
        Slide::Line volume;
        Slide::Line pan;
        Slide::Line frequency;
    };

    bool hasSlides() const;
    int64_t nextRun(int64_t limit, Run& run) const;
    template <class Source, bool bSliding>
    int playRun(Source& source, float* out, int frames, const float* groupGain, const Run& run, bool& bEnded);
    template <bool bSliding>
    int mixRun(float* out, int frames, const float* groupGain, const Run& run, bool& bEnded);
    uint64_t stepFor(float hertz) const;
};

}  // namespace platform
