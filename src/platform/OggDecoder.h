#pragma once

#include "platform/AudioError.h"

#include <cstdint>
#include <memory>
#include <span>

struct OggVorbis_File;

namespace platform {

// Decodes an Ogg Vorbis file held in memory, on demand. The bytes belong to
// the caller and must stay in place as long as the decoder lives. Only files
// of one logical stream, mono or stereo, are accepted, so that the layout
// never changes while a sound plays.
class OggDecoder {
public:
    OggDecoder();
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    AudioError open(std::span<const uint8_t> bytes);

    int channels() const { return channelCount; }
    int frequency() const { return rate; }
    int64_t lengthFrames() const { return length; }

    // Decodes up to `maxFrames` interleaved frames into `out`; 0 at the end of
    // the file, and from then on after a damaged page.
    int read(float* out, int maxFrames);
    bool seek(int64_t frame);

private:
    struct Source {
        const uint8_t* data = nullptr;
        size_t size = 0;
        size_t offset = 0;
    };

    static size_t readSource(void* buffer, size_t size, size_t count, void* source);
    static int seekSource(void* source, int64_t offset, int whence);
    static long tellSource(void* source);

    Source source;
    std::unique_ptr<OggVorbis_File> file;
    bool bOpen = false;
    bool bFailed = false;
    int channelCount = 0;
    int rate = 0;
    int64_t length = 0;
};

}  // namespace platform
