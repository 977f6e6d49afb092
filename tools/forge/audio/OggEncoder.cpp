/*
 * Encodes sample buffers into an Ogg Vorbis file in memory through libvorbis and libogg. encodeOgg
 * checks the input, then drives one Encoder through start, write and take, in that order. Samples
 * pass from the dsp state to analysis blocks, then to packets, then to pages, whose bytes gather
 * in one vector. An Encoder cannot be reused, since write ends the stream.
 */
#include "OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace forge::audio {

namespace {

// Any constant serves; it only has to be the same on every run.
constexpr int STREAM_SERIAL = 0x4B535452;
constexpr int BLOCK = 4096;

class Encoder
{
public:
    Encoder() { vorbis_info_init(&info); }

    ~Encoder()
    {
        // When setup is refused only info has been initialised, so the flag keeps the other three
        // from being cleared.
        if (streamReady) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_info_clear(&info);
    }

    bool start(int channels, float quality)
    {
        // Everything after this relies on the mode chosen here, so a refusal must return before
        // the dsp state is created.
        if (vorbis_encode_init_vbr(&info, channels, SAMPLE_RATE, quality) != 0)
            return false;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, STREAM_SERIAL);
        streamReady = true;

        vorbis_comment comment;
        vorbis_comment_init(&comment);
        ogg_packet header, commentHeader, codeHeader;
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
            int count = static_cast<int>(std::min<size_t>(BLOCK, length - offset));
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            // The encoder's buffer is laid out as one array per channel, as the input is, so no
            // interleaving is needed.
            for (size_t c = 0; c < channels.size(); ++c)
                std::copy_n(channels[c].begin() + static_cast<std::ptrdiff_t>(offset), count, buffer[c]);
            vorbis_analysis_wrote(&dsp, count);
            drain();
        }
        // Marks the end of the input; without it the final samples would stay inside the encoder
        // and the stream would have no end flag.
        vorbis_analysis_wrote(&dsp, 0);
        drain();
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0)
            append(page);
    }

    std::vector<uint8_t> take() { return std::move(bytes); }

private:
    void drain()
    {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here because the bitrate manager receives the block and gives out
            // the packets below.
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

} // namespace

std::vector<uint8_t> encodeOgg(const std::vector<Samples>& channels, float quality)
{
    if (channels.empty() || channels.size() > 2 || channels[0].empty())
        return {};
    // write takes its length from the first channel and reads that many samples from each, so a
    // shorter one would be read past its end.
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
