#pragma once

#include "platform/OggDecoder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The frames of a stream, decoded a little ahead of the play position. Frames
// are numbered along the time line of the playback: a looping stream goes on
// counting past its end, and the decoder starts the file over right behind
// its last frame, so that the loop has no gap.
class StreamSource {
public:
    StreamSource(std::unique_ptr<OggDecoder> decoder, bool bLoop);

    int channels() const { return decoder->channels(); }
    int frequency() const { return decoder->frequency(); }
    int64_t length() const { return decoder->lengthFrames(); }
    bool loops() const { return bLoop; }

    // The frames at `t` and at `t` + 1 as left/right pairs (silence past the
    // end); false when `t` lies beyond the last frame. `t` may only grow
    // between calls, except through `restartAt`.
    bool framesAt(int64_t t, float first[2], float second[2]);
    bool restartAt(int64_t frame);

private:
    // Makes the window start at `t` and hold `t` + 1 when the stream has it.
    void fill(int64_t t);
    int decodeInto(float* out, int maxFrames);
    void readFrame(int64_t t, float frame[2]) const;

    std::unique_ptr<OggDecoder> decoder;
    bool bLoop;
    std::vector<float> window;
    int64_t windowStart = 0;
    int windowFrames = 0;
    bool bExhausted = false;
};

}  // namespace platform
