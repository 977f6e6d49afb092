/*
 * Feeds vorbisfile from a block of memory and hands out interleaved float frames. The static
 * callbacks act as a file over Source, whose offset is the read position; open registers them, and
 * read and seek then reach the bytes through the library. The library keeps a pointer to the
 * source member, so the object must stay at its address.
 */
#include "platform/OggDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

OggDecoder::OggDecoder() : file(std::make_unique<OggVorbis_File>())
{
}

OggDecoder::~OggDecoder()
{
    if (bOpen)
        ov_clear(file.get());
}

size_t OggDecoder::readSource(void* buffer, size_t size, size_t count, void* opaque)
{
    Source& s = *static_cast<Source*>(opaque);
    // Only whole items are copied: with 10 bytes left and items of 4, two are read and the offset
    // moves by 8.
    const size_t items = size == 0 ? 0 : std::min(count, (s.size - s.offset) / size);
    if (items == 0)
        return 0;
    std::memcpy(buffer, s.data + s.offset, items * size);
    s.offset += items * size;
    return items;
}

int OggDecoder::seekSource(void* opaque, int64_t offset, int whence)
{
    Source& s = *static_cast<Source*>(opaque);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = int64_t(s.offset);
    else if (whence == SEEK_END)
        base = int64_t(s.size);
    else if (whence != SEEK_SET)
        return -1;
    // Comparing against the remaining room avoids overflow in base + offset; the end itself is a
    // valid position.
    if (offset < -base || offset > int64_t(s.size) - base)
        return -1;
    s.offset = size_t(base + offset);
    return 0;
}

long OggDecoder::tellSource(void* opaque)
{
    return long(static_cast<Source*>(opaque)->offset);
}

AudioError OggDecoder::open(std::span<const uint8_t> bytes)
{
    if (bOpen)
        return AudioError::IllegalParameter;
    source = Source{bytes.data(), bytes.size(), 0};
    // There is no close callback because the bytes belong to the caller.
    const ov_callbacks callbacks{readSource, seekSource, nullptr, tellSource};
    if (ov_open_callbacks(&source, file.get(), nullptr, 0, callbacks) != 0)
        return AudioError::FileForm;
    // Set before the format check so that the destructor also clears a rejected file; its
    // channelCount stays 0, which makes read and seek refuse it.
    bOpen = true;
    const vorbis_info* info = ov_info(file.get(), -1);
    length = ov_pcm_total(file.get(), -1);
    if (ov_streams(file.get()) != 1 || !info || info->channels < 1 || info->channels > 2 || info->rate <= 0
        || length < 0)
        return AudioError::Format;
    channelCount = info->channels;
    rate = int(info->rate);
    return AudioError::Ok;
}

int OggDecoder::read(float* out, int maxFrames)
{
    if (!bOpen || bFailed || channelCount == 0)
        return 0;
    for (;;) {
        float** pcm = nullptr;
        int bitstream = 0;
        const long frames = ov_read_float(file.get(), &pcm, maxFrames, &bitstream);
        // A hole is a gap in the data that decoding can continue after, while other errors stop
        // reading until a seek succeeds.
        if (frames == OV_HOLE)
            continue;
        if (frames < 0) {
            bFailed = true;
            return 0;
        }
        // The library delivers one array per channel.
        for (long i = 0; i < frames; ++i) {
            for (int c = 0; c < channelCount; ++c)
                *out++ = pcm[c][i];
        }
        return int(frames);
    }
}

bool OggDecoder::seek(int64_t frame)
{
    if (!bOpen || channelCount == 0 || frame < 0 || frame > length)
        return false;
    bFailed = ov_pcm_seek(file.get(), frame) != 0;
    return !bFailed;
}

}  // namespace platform
