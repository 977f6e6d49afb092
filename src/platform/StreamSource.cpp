/*
 * Keeps a sliding window of decoded frames for a play position that moves forward. framesAt calls
 * fill when t + 1 is not held yet, and fill drops old frames and decodes more through decodeInto.
 * The decoder always stands at the window's end, so windowStart + windowFrames numbers the next
 * frame decoded, even across a loop.
 */
#include "platform/StreamSource.h"

#include <algorithm>

namespace platform {

namespace {

// About 0.1 s of music at 44.1 kHz: one decoding step in every few mixing steps.
constexpr int kWindowFrames = 4096;

}  // namespace

// The decoder must be open already, since its channel count sizes the window.
StreamSource::StreamSource(std::unique_ptr<OggDecoder> decoder_, bool bLoop_)
    : decoder(std::move(decoder_)), bLoop(bLoop_), window(size_t(kWindowFrames) * size_t(decoder->channels()))
{
    // A loop over nothing would spin for ever.
    if (length() == 0)
        bLoop = false;
}

bool StreamSource::framesAt(int64_t t, float first[2], float second[2])
{
    if (t + 1 >= windowStart + windowFrames && !bExhausted)
        fill(t);
    if (t < windowStart || t >= windowStart + windowFrames)
        return false;
    readFrame(t, first);
    if (t + 1 < windowStart + windowFrames)
        readFrame(t + 1, second);
    else
        second[0] = second[1] = 0.0f;
    return true;
}

bool StreamSource::restartAt(int64_t frame)
{
    windowStart = frame;
    windowFrames = 0;
    // A failed seek leaves an empty, exhausted window, so framesAt returns false until a restart
    // succeeds.
    bExhausted = !decoder->seek(frame);
    return !bExhausted;
}

void StreamSource::fill(int64_t t)
{
    const int channelCount = channels();
    const int64_t windowEnd = windowStart + windowFrames;
    if (t >= windowEnd) {
        windowStart = windowEnd;
        windowFrames = 0;
    }
    while (!bExhausted && t + 1 >= windowStart + windowFrames) {
        // At most one frame survives: with frames 0 to 4095 held and t = 4095, 4095 are dropped
        // and the last moves to the front.
        const int64_t drop = std::min<int64_t>(t - windowStart, windowFrames);
        if (drop > 0) {
            std::copy(window.begin() + drop * channelCount, window.begin() + int64_t(windowFrames) * channelCount,
                      window.begin());
            windowStart += drop;
            windowFrames -= int(drop);
        }
        const int room = kWindowFrames - windowFrames;
        const int decoded = decodeInto(window.data() + size_t(windowFrames) * size_t(channelCount), room);
        windowFrames += decoded;
        if (decoded == 0)
            bExhausted = true;
        // Frames skipped by a fast playback rate are decoded and dropped.
        if (t >= windowStart + windowFrames) {
            windowStart += windowFrames;
            windowFrames = 0;
        }
    }
}

int StreamSource::decodeInto(float* out, int maxFrames)
{
    const int decoded = decoder->read(out, maxFrames);
    if (decoded > 0 || !bLoop)
        return decoded;
    // If the read after rewinding also gives 0, fill marks the stream exhausted instead of
    // retrying for ever.
    if (!decoder->seek(0))
        return 0;
    return decoder->read(out, maxFrames);
}

void StreamSource::readFrame(int64_t t, float frame[2]) const
{
    // The caller must have checked that t lies in the window.
    const float* p = window.data() + (t - windowStart) * channels();
    frame[0] = p[0];
    frame[1] = channels() == 2 ? p[1] : p[0];
}

}  // namespace platform
