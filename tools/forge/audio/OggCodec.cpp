/*
 * Converts between per-channel sample buffers and Ogg Vorbis data held in memory, using libvorbis,
 * libogg and vorbisfile. An Encoder serves one file: start writes the headers, write feeds the
 * samples and ends the stream, and take hands over the bytes, in that order. A Decoder reads the
 * caller's vector through file-like callbacks on a MemorySource, so that vector must outlive it. A
 * refused setup, a failed open or a failed read comes back as an empty vector or a rate of 0.
 */
#include "OggCodec.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace forge::audio {

namespace {

// Any constant serves; it only has to be the same on every run.
constexpr int STREAM_SERIAL = 0x4B535452;
// Samples per channel handed to the encoder at a time, and the most asked for in one decoder read.
constexpr int BLOCK = 4096;

class Encoder
{
public:
    Encoder() { vorbis_info_init(&info); }

    ~Encoder()
    {
        // The stream, block and dsp exist only once start has passed the encoder setup, while info
        // is set up by the constructor and is cleared either way. Info goes last because the dsp
        // state points to it.
        if (streamReady) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_info_clear(&info);
    }

    bool start(int channels, float quality)
    {
        if (vorbis_encode_init_vbr(&info, channels, SAMPLE_RATE, quality) != 0)
            return false;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, STREAM_SERIAL);
        streamReady = true;

        vorbis_comment comment;
        vorbis_comment_init(&comment);
        ogg_packet header, commentHeader, codeHeader;
        // Vorbis requires these three packets first and in this order: identification, comments,
        // codebooks.
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentHeader);
        ogg_stream_packetin(&stream, &codeHeader);
        vorbis_comment_clear(&comment);
        // The audio data must begin on a fresh page.
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0)
            append(page);
        return true;
    }

    void write(const std::vector<Samples>& channels)
    {
        size_t length = channels[0].size();
        for (size_t offset = 0; offset < length; offset += BLOCK) {
            // The last block is cut to what remains: 10000 samples go in as 4096, 4096 and 1808.
            int count = static_cast<int>(std::min<size_t>(BLOCK, length - offset));
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (size_t c = 0; c < channels.size(); ++c)
                std::copy_n(channels[c].begin() + static_cast<std::ptrdiff_t>(offset), count, buffer[c]);
            vorbis_analysis_wrote(&dsp, count);
            drain();
        }
        // Zero samples tells libvorbis that the input has ended, so the second drain can collect
        // the closing blocks.
        vorbis_analysis_wrote(&dsp, 0);
        drain();
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0)
            append(page);
    }

    std::vector<uint8_t> take() { return std::move(bytes); }

private:
    // One block of input may complete several analysis blocks or none, and a packet need not fill
    // a page, hence a loop at each stage.
    void drain()
    {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    append(page);
            }
        }
    }

    void append(const ogg_page& page)
    {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    }

    vorbis_info info;
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool streamReady = false;
    std::vector<uint8_t> bytes;
};

// Reading from a byte vector through vorbisfile's callbacks.
struct MemorySource
{
    const std::vector<uint8_t>& bytes;
    // Stays between 0 and the vector's size, which keeps the subtraction in readMemory from
    // wrapping.
    size_t position = 0;
};

// Behaves like fread: near the end it copies what is left and returns that count in whole items,
// so 0 means end of data.
size_t readMemory(void* target, size_t size, size_t count, void* source)
{
    auto* memory = static_cast<MemorySource*>(source);
    size_t wanted = size * count;
    size_t available = memory->bytes.size() - memory->position;
    size_t n = std::min(wanted, available);
    std::memcpy(target, memory->bytes.data() + memory->position, n);
    memory->position += n;
    return size == 0 ? 0 : n / size;
}

int seekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* memory = static_cast<MemorySource*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(memory->position)
                                            : static_cast<ogg_int64_t>(memory->bytes.size());
    ogg_int64_t target = base + offset;
    // A seek to exactly the end is allowed, as vorbisfile does this to measure the file; a refused
    // seek leaves the position alone.
    if (target < 0 || target > static_cast<ogg_int64_t>(memory->bytes.size()))
        return -1;
    memory->position = static_cast<size_t>(target);
    return 0;
}

long tellMemory(void* source)
{
    return static_cast<long>(static_cast<MemorySource*>(source)->position);
}

class Decoder
{
public:
    explicit Decoder(const std::vector<uint8_t>& bytes) : source{bytes}
    {
        // There is no close callback because the bytes belong to the caller.
        ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
        open = ov_open_callbacks(&source, &file, nullptr, 0, callbacks) == 0;
    }

    ~Decoder()
    {
        if (open)
            ov_clear(&file);
    }

    int rate() { return open ? static_cast<int>(ov_info(&file, -1)->rate) : 0; }

    std::vector<Samples> decode()
    {
        if (!open)
            return {};
        int channels = ov_info(&file, -1)->channels;
        std::vector<Samples> out(static_cast<size_t>(channels));
        float** pcm = nullptr;
        int section = 0;
        long count;
        // The pcm pointers belong to vorbisfile and last only until the next read, so the samples
        // are copied out at once.
        while ((count = ov_read_float(&file, &pcm, BLOCK, &section)) > 0)
            for (int c = 0; c < channels; ++c)
                out[static_cast<size_t>(c)].insert(out[static_cast<size_t>(c)].end(), pcm[c], pcm[c] + count);
        // An error part way through discards the samples gathered so far.
        if (count < 0)
            return {};
        return out;
    }

private:
    MemorySource source;
    OggVorbis_File file{};
    bool open = false;
};

} // namespace

std::vector<Samples> decodeOgg(const std::vector<uint8_t>& bytes)
{
    return Decoder(bytes).decode();
}

int oggSampleRate(const std::vector<uint8_t>& bytes)
{
    return Decoder(bytes).rate();
}

std::vector<uint8_t> encodeOgg(const std::vector<Samples>& channels, float quality)
{
    if (channels.empty() || channels.size() > 2 || channels[0].empty())
        return {};
    for (const Samples& c : channels)
        if (c.size() != channels[0].size())
            return {};
    Encoder encoder;
    if (!encoder.start(static_cast<int>(channels.size()), quality))
        return {};
    encoder.write(channels);
    return encoder.take();
}

} // namespace forge::audio
