#include "platform/MixerVoice.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Slide::begin(float from, float to, int64_t frames)
{
    start = from;
    target = to;
    total = frames;
    done = 0;
}

float Slide::next()
{
    ++done;
    if (done >= total)
        return target;
    return start + (target - start) * float(double(done) / double(total));
}

void Voice::setFrequency(float hertz)
{
    frequency = hertz;
    step = uint64_t(std::llround(double(hertz) / outputRate * 4294967296.0));
}

int64_t Voice::sourceLength() const
{
    return kind == Kind::Stream ? stream->length() : sampleData->length;
}

bool Voice::loops() const
{
    return kind == Kind::Stream ? stream->loops() : bSampleLoops;
}

bool Voice::mix(float* out, int frames, const float* groupGain)
{
    for (int f = 0; f < frames; ++f) {
        bool bFadeEnds = false;
        if (volumeSlide.isActive()) {
            volume = volumeSlide.next();
            bFadeEnds = bStopAfterFade && !volumeSlide.isActive();
        }
        if (panSlide.isActive())
            pan = panSlide.next();
        if (frequencySlide.isActive())
            setFrequency(frequencySlide.next());

        float first[2];
        float second[2];
        if (!framesAt(first, second))
            return false;
        const float t = float(double(fraction) * (1.0 / 4294967296.0));
        const float gain = volume * groupGain[f];
        const float left = first[0] + (second[0] - first[0]) * t;
        const float right = first[1] + (second[1] - first[1]) * t;
        out[2 * f] += left * gain * std::min(1.0f, 1.0f - pan);
        out[2 * f + 1] += right * gain * std::min(1.0f, 1.0f + pan);

        if (!advance() || bFadeEnds)
            return false;
    }
    return true;
}

bool Voice::framesAt(float first[2], float second[2])
{
    if (kind == Kind::Stream)
        return stream->framesAt(position, first, second);
    const SampleData& data = *sampleData;
    if (position >= data.length)
        return false;
    const auto read = [&data](int64_t index, float frame[2]) {
        const float* p = data.frames.data() + index * data.channels;
        frame[0] = p[0];
        frame[1] = data.channels == 2 ? p[1] : p[0];
    };
    read(position, first);
    if (position + 1 < data.length)
        read(position + 1, second);
    else if (bSampleLoops)
        read(0, second);
    else
        second[0] = second[1] = 0.0f;
    return true;
}

bool Voice::advance()
{
    const uint64_t sum = uint64_t(fraction) + step;
    position += int64_t(sum >> 32);
    fraction = uint32_t(sum);
    if (kind == Kind::Stream || position < sampleData->length)
        return true;
    if (!bSampleLoops)
        return false;
    position %= sampleData->length;
    return true;
}

}  // namespace platform
