/*
 * Decodes a JPEG held in memory into 32-bit pixels and encodes an image back to JPEG bytes, both
 * through libjpeg. The two public methods own the buffers, while decode and encode run the library
 * on them and hand failures back as return values. Loading changes the image only after decoding
 * has succeeded, so a refused file leaves the earlier contents in place.
 */
#include "engine/media/PixelImage.h"

#include "engine/base/FormatString.h"
#include "engine/base/StringUtil.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

// libjpeg reports errors through a callback that must not return; it jumps
// back to the decoder or encoder, which then refuses the image. No object with
// a destructor lives between the jump point and the jump.

namespace {

// The libjpeg record must stay the first member: the callbacks receive only a pointer to it and
// cast that back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf jumpBack;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr info)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
    // The text is formatted before the jump, because decode reads it once control is back at its
    // setjmp.
    errors->standard.format_message(info, errors->message);
    std::longjmp(errors->jumpBack, 1);
}

void ignoreSource(j_decompress_ptr)
{
}

// The whole file is in memory: asking for more means it was cut short,
// which a complete file never does.
boolean refillSource(j_decompress_ptr info)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", "Should not ever be called.");
    std::longjmp(errors->jumpBack, 1);
}

void skipSource(j_decompress_ptr info, long count)
{
    jpeg_source_mgr* source = info->src;
    // A count of zero or less moves nothing, and past this test the cast to size_t cannot wrap.
    if (count <= 0)
        return;
    // refillSource jumps away, so the subtraction below cannot underflow: with 10 bytes left, a
    // skip of 12 ends the decode and a skip of 10 leaves 0.
    if (size_t(count) > source->bytes_in_buffer)
        refillSource(info);
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

// The pixels pointer refers to the caller's array, which is filled only by a full decode of a
// three-component image.
struct Decoded {
    int width = 0;
    int height = 0;
    int components = 0;
    PixelArray* pixels = nullptr;
};

// Returns the libjpeg message on failure, an empty text on success.
std::u16string decode(std::span<const uint8_t> file, bool bHeaderOnly, Decoded& out)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    jpeg_source_mgr source{};
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = errorExit;
    // The jump point is set before the first libjpeg call that can fail. The struct was zeroed
    // above, so destroying it is harmless even if creation did not get far.
    if (setjmp(errors.jumpBack)) {
        jpeg_destroy_decompress(&info);
        return widen(errors.message);
    }
    jpeg_create_decompress(&info);
    source.next_input_byte = file.data();
    source.bytes_in_buffer = file.size();
    source.init_source = ignoreSource;
    source.fill_input_buffer = refillSource;
    source.skip_input_data = skipSource;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = ignoreSource;
    info.src = &source;
    jpeg_read_header(&info, TRUE);
    out.width = int(info.image_width);
    out.height = int(info.image_height);
    out.components = info.num_components;
    // The size is judged from the header, before memory for the pixels is requested.
    if (!PixelImage::isValidSize(out.width, out.height)) {
        jpeg_destroy_decompress(&info);
        return formatString(u"JPEG of %dx%d pixels is too large.", out.width, out.height);
    }
    // When this block is skipped, components keeps the header's count, which loadJPG tests: a
    // greyscale file gives 1 and is refused there.
    if (!bHeaderOnly && info.num_components == 3) {
        jpeg_start_decompress(&info);
        out.components = info.output_components;
        if (out.components == 3) {
            out.pixels->assign(size_t(out.width) * size_t(out.height), 0);
            // The row belongs to libjpeg's image pool, so destroying the decompressor frees it on
            // the normal path and after an error alike.
            JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                       info.output_width * 3, 1);
            while (info.output_scanline < info.output_height) {
                const size_t y = info.output_scanline;
                jpeg_read_scanlines(&info, row, 1);
                for (size_t x = 0; x < size_t(out.width); ++x) {
                    // Each pixel becomes opaque ARGB: the bytes 12 34 56 (hex) give 0xFF123456.
                    const JSAMPLE* rgb = row[0] + x * 3;
                    (*out.pixels)[y * size_t(out.width) + x] =
                        0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
                }
            }
            jpeg_finish_decompress(&info);
        }
    }
    jpeg_destroy_decompress(&info);
    return {};
}

}  // namespace

bool PixelImage::loadJPG(std::span<const uint8_t> file, int flags, std::u16string& error)
{
    PixelArray decodedPixels;
    Decoded decoded;
    decoded.pixels = &decodedPixels;
    const std::u16string message = decode(file, flags & FLAG_HEADER_ONLY, decoded);
    if (!message.empty()) {
        error = message;
        return false;
    }
    if (decoded.components != 3) {
        error = u"Not implemented.";
        return false;
    }
    width = decoded.width;
    height = decoded.height;
    bHasAlpha = false;
    // After a header-only load the decoded array is empty, so the size is set while any earlier
    // pixels are dropped.
    pixels = std::move(decodedPixels);
    return true;
}

namespace {

struct Encoded {
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
};

bool encode(const PixelImage& image, int quality, std::vector<uint8_t>& row, Encoded& out)
{
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = errorExit;
    if (setjmp(errors.jumpBack)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // With a null pointer and size 0, libjpeg allocates the output itself, enlarges it as needed
    // and reports it through these two fields.
    jpeg_mem_dest(&info, &out.bytes, &out.size);
    info.image_width = JDIMENSION(image.width);
    info.image_height = JDIMENSION(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rows[1] = {row.data()};
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < image.width; ++x) {
            // Alpha is not stored: 0x80123456 is written as the bytes 12 34 56.
            const uint32_t p = image.pixel(x, y);
            row[size_t(x) * 3] = uint8_t(p >> 16);
            row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(p);
        }
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

// An empty result means that encoding failed.
std::vector<uint8_t> PixelImage::encodeJPG(int quality) const
{
    std::vector<uint8_t> row(size_t(width) * 3);
    Encoded encoded;
    std::vector<uint8_t> bytes;
    if (encode(*this, quality, row, encoded))
        bytes.assign(encoded.bytes, encoded.bytes + encoded.size);
    // libjpeg allocated this buffer with malloc, so it is released with free; the result holds its
    // own copy by now.
    std::free(encoded.bytes);
    return bytes;
}
