/*
 * Adds one voice to a stereo buffer, resampling its source by linear interpolation. Voice::mix
 * cuts the request into runs that stop just short of a slide's end, mixRun picks the loop for the
 * source's layout, and playRun adds the frames and moves the play position. Afterwards mix
 * advances the slides by the frames played, so attributes, slides and position stay in step from
 * one run to the next. Output is accumulated, so the buffer must hold valid samples beforehand.
 */
#include "platform/MixerVoice.h"

#include <algorithm>
#include <cmath>

namespace platform {

// With 0 frames the ramp is inactive at once, and mix then leaves the attribute as it was.
void Slide::begin(float from, float to, int64_t frames)
{
    start = from;
    target = to;
    total = frames;
    done = 0;
}

float Slide::valueAt(int64_t frame) const
{
    // This also keeps a ramp of 0 frames away from the division below.
    if (frame >= total)
        return target;
    return start + (target - start) * float(double(frame) / double(total));
}

float Slide::next()
{
    return skip(1);
}

int64_t Slide::run(int64_t limit, Line& line) const
{
    const int64_t left = total - done;
    // The last frame is handed out as a constant, since the line's rounding could miss the target
    // slightly.
    if (left <= 1) {
        line = Line{target};
        return 1;
    }
    // A fresh ramp of 4 frames gives 1/4, 2/4 and 3/4 of the span here; after skip(3) the next run
    // is the single target frame.
    line = Line{start, target - start, double(done + 1), 1.0 / double(total)};
    return std::min(limit, left - 1);
}

float Slide::skip(int64_t frames)
{
    done += frames;
    return valueAt(done);
}

namespace {

constexpr float kFractionScale = 1.0f / 4294967296.0f;

// The frames of a sample: both frames around a position are in memory, and
// a sample that loops wraps the position, one that does not ends.
template <int Channels>
struct SampleFrames {
    const float* frames;
    int64_t length;
    bool bLoops;

    // Needs a position below length. The frame after the last one is frame 0 in a loop and silence
    // otherwise; for mono, index Channels - 1 is 0, so both sides get the same value.
    bool at(int64_t position, float first[2], float second[2]) const
    {
        static constexpr float silence[2] = {0.0f, 0.0f};
        const float* a = frames + position * Channels;
        const float* b = position + 1 < length ? a + Channels : bLoops ? frames : silence;
        first[0] = a[0];
        first[1] = a[Channels - 1];
        second[0] = b[0];
        second[1] = b[Channels - 1];
        return true;
    }

    bool settle(int64_t& position) const
    {
        if (position < length)
            return true;
        if (!bLoops)
            return false;
        // The remainder copes with a step longer than the whole loop: position 25 in a sample of
        // 10 frames becomes 5.
        position %= length;
        return true;
    }
};

// A stream decodes ahead itself and says where it ends.
struct StreamFrames {
    StreamSource& stream;

    bool at(int64_t position, float first[2], float second[2]) const
    {
        return stream.framesAt(position, first, second);
    }

    static bool settle(int64_t&) { return true; }
};

}  // namespace

void Voice::setFrequency(float hertz)
{
    // The step is derived from outputRate as it is now, so a later change of that rate needs
    // another call.
    frequency = hertz;
    step = stepFor(hertz);
}

// The step is a 32.32 fixed-point count of source frames per output frame: 22050 Hz at an output
// rate of 44100 gives 2^31, half a frame.
uint64_t Voice::stepFor(float hertz) const
{
    // Rounded to the nearest step; hertz is never negative.
    return uint64_t(double(hertz) / outputRate * 4294967296.0 + 0.5);
}

int64_t Voice::sourceLength() const
{
    return kind == Kind::Stream ? stream->length() : sampleData->length;
}

bool Voice::loops() const
{
    return kind == Kind::Stream ? stream->loops() : bSampleLoops;
}

bool Voice::hasSlides() const
{
    return volumeSlide.isActive() || panSlide.isActive() || frequencySlide.isActive();
}

// The frames up to the next end of a slide move every attribute along a line.
int64_t Voice::nextRun(int64_t limit, Run& run) const
{
    // Each active slide can only shorten the shared limit. With 512 frames asked, 100 left on
    // volume and 40 on pan, the runs are 39, 1, 59, 1 and 412 frames.
    const auto follow = [&limit](const Slide& slide, float value, Slide::Line& line) {
        line = Slide::Line{value};
        if (slide.isActive())
            limit = slide.run(limit, line);
    };
    follow(volumeSlide, volume, run.volume);
    follow(panSlide, pan, run.pan);
    follow(frequencySlide, frequency, run.frequency);
    return limit;
}

// The inner loop: `frames` frames of one run. Returns how many frames it
// played; `bEnded` when the source ran out on the way.
template <class Source, bool bSliding>
int Voice::playRun(Source& source, float* out, int frames, const float* groupGain, const Run& run, bool& bEnded)
{
    int64_t at = position;
    uint32_t part = fraction;
    uint64_t stride = step;
    float level = run.volume.from;
    // Pan only lowers the opposite side: -0.5 gives left 1 and right 0.5.
    float leftPan = std::min(1.0f, 1.0f - run.pan.from);
    float rightPan = std::min(1.0f, 1.0f + run.pan.from);
    for (int k = 0; k < frames; ++k) {
        if constexpr (bSliding) {
            level = run.volume.at(k);
            const float panned = run.pan.at(k);
            leftPan = std::min(1.0f, 1.0f - panned);
            rightPan = std::min(1.0f, 1.0f + panned);
            stride = stepFor(run.frequency.at(k));
        }
        float first[2];
        float second[2];
        if (!source.at(at, first, second)) {
            bEnded = true;
            // The frame that meets the end counts as played, though a stream adds nothing for it.
            frames = k + 1;
            break;
        }
        const float t = float(part) * kFractionScale;
        const float gain = level * groupGain[k];
        const float left = first[0] + (second[0] - first[0]) * t;
        const float right = first[1] + (second[1] - first[1]) * t;
        out[2 * k] += left * gain * leftPan;
        out[2 * k + 1] += right * gain * rightPan;

        // The upper 32 bits carry whole frames and the lower ones stay as the fraction: a fraction
        // of 0.5 plus a step of 1.5 moves on 2 frames with fraction 0.
        const uint64_t sum = uint64_t(part) + stride;
        at += int64_t(sum >> 32);
        part = uint32_t(sum);
        if (!source.settle(at)) {
            bEnded = true;
            frames = k + 1;
            break;
        }
    }
    position = at;
    fraction = part;
    return frames;
}

// Plays a run from the channel's source, through the loop made for its layout.
template <bool bSliding>
int Voice::mixRun(float* out, int frames, const float* groupGain, const Run& run, bool& bEnded)
{
    if (kind == Kind::Stream) {
        StreamFrames source{*stream};
        return playRun<StreamFrames, bSliding>(source, out, frames, groupGain, run, bEnded);
    }
    const SampleData& data = *sampleData;
    // A finished sample would be read out of range, and an empty one would reach the remainder in
    // settle with length 0.
    if (position >= data.length) {
        bEnded = true;
        return 1;
    }
    if (data.channels == 2) {
        SampleFrames<2> source{data.frames.data(), data.length, bSampleLoops};
        return playRun<SampleFrames<2>, bSliding>(source, out, frames, groupGain, run, bEnded);
    }
    SampleFrames<1> source{data.frames.data(), data.length, bSampleLoops};
    return playRun<SampleFrames<1>, bSliding>(source, out, frames, groupGain, run, bEnded);
}

bool Voice::mix(float* out, int frames, const float* groupGain)
{
    for (int f = 0; f < frames;) {
        Run run;
        const bool bSliding = hasSlides();
        const int length = int(nextRun(frames - f, run));
        bool bEnded = false;
        const int played = bSliding ? mixRun<true>(out + 2 * f, length, groupGain + f, run, bEnded)
                                    : mixRun<false>(out + 2 * f, length, groupGain + f, run, bEnded);
        bool bFadeEnds = false;
        if (volumeSlide.isActive()) {
            volume = volumeSlide.skip(played);
            // Only a slide that finishes in this run can stop the voice; a cancelled one never
            // enters this branch.
            bFadeEnds = bStopAfterFade && !volumeSlide.isActive();
        }
        if (panSlide.isActive())
            pan = panSlide.skip(played);
        // Going through setFrequency renews the step too, which the runs without slides rely on.
        if (frequencySlide.isActive())
            setFrequency(frequencySlide.skip(played));
        if (bEnded || bFadeEnds)
            return false;
        f += played;
    }
    return true;
}

}  // namespace platform
