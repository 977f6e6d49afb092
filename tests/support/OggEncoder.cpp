/*
 * Feeds the frames through the Vorbis encoder and collects the Ogg pages in a byte vector. Samples
 * become analysis blocks, blocks become packets, and packets fill pages that appendPage() adds to
 * the output. The three header packets must go in first, and the end of the input must be
 * signalled before the last packets come out.
 */
#include "support/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

void appendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encodeOgg(std::span<const float> frames, int channels, int frequency)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, frequency, 0.5f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<uint8_t> out;
    ogg_packet header;
    ogg_packet headerComment;
    ogg_packet headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing puts the headers on pages of their own, since Vorbis requires the audio to begin on
    // a fresh page.
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    // An incomplete last frame is dropped: 5 values in 2 channels make 2 frames.
    const size_t total = frames.size() / size_t(channels);
    constexpr size_t kBlock = 1024;
    for (size_t done = 0;; done += kBlock) {
        // 2500 frames are written as 1024, 1024, 452 and then 0.
        const size_t n = done < total ? std::min(kBlock, total - done) : 0;
        // A zero-length write marks the end of the input.
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (size_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = frames[(done + i) * size_t(channels) + size_t(c)];
            }
        }
        vorbis_analysis_wrote(&dsp, int(n));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    appendPage(out, page);
            }
        }
        if (n == 0)
            break;
    }
    // ogg_stream_pageout() gives out a page only when enough data has gathered, so the remainder
    // is flushed here.
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
