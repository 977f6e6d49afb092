/*
 * Converts uncompressed 32-bit TGA and 24-bit BMP files to and from an array of 0xAARRGGBB pixels,
 * and edits that array. The files hold their bottom row first and the array its top row first, so
 * decoders and encoders flip the rows. A decoder makes all its checks before it touches the image,
 * so a refused file leaves the old picture whole. It then sets the size ahead of the pixels,
 * because pixel() computes its index from width.
 */
#include "engine/media/PixelImage.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"

#include <array>
#include <cstdio>
#include <cstring>

// Counts allocated capacity, not pixels in use: a header-only loadTGA empties the array but keeps
// its storage, so this number does not drop.
int64_t residentImageBytes = 0;

namespace {

uint16_t read16(std::span<const uint8_t> bytes, size_t at)
{
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

uint32_t read32(std::span<const uint8_t> bytes, size_t at)
{
    // Each byte is widened first: shifted as an int, a top byte of 0x80 or more would reach the
    // sign bit.
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

void put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

size_t bmpStride(int width)
{
    // Rounds three bytes per pixel up to a multiple of four, as BMP rows require: width 5 gives 15
    // + 3 = 18, masked to 16.
    return (size_t(width) * 3 + 3) & ~size_t(3);
}

void writeFile(const std::u16string& fileName, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(wideToUtf8(fileName).c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

}  // namespace

PixelImage::PixelImage(int width, int height)
    : bHasAlpha(true), width(width), height(height), pixels(size_t(width) * size_t(height), 0)
{
}

bool PixelImage::loadTGA(std::span<const uint8_t> file, int flags, std::u16string& error)
{
    constexpr size_t HEADER = 18;
    if (file.size() < HEADER) {
        error = u"TGA is truncated.";
        return false;
    }
    if (file[2] != 2) {
        error = u"TGA is compressed.";
        return false;
    }
    if (file[16] != 32) {
        error = u"TGA depth is not 32 bits";
        return false;
    }
    if (file[17] & 0x20) {
        error = u"TGA is flipped vertically.";
        return false;
    }
    const int w = int16_t(read16(file, 12));
    const int h = int16_t(read16(file, 14));
    // The pixels follow the image-ID field, whatever its length.
    const size_t start = HEADER + file[0];
    // A long ID field can put start past the end of the file. The min then makes the remainder 0
    // instead of letting it wrap to a huge unsigned number, so the file is refused.
    if (!isValidSize(w, h) || file.size() - std::min(file.size(), start) < size_t(w) * size_t(h) * 4) {
        error = u"TGA is truncated.";
        return false;
    }
    width = w;
    height = h;
    bHasAlpha = true;
    // After a header-only load the size is set but the array is empty: hasPixels() is false and
    // pixel() must not be called.
    pixels.clear();
    if (flags & FLAG_HEADER_ONLY)
        return true;
    pixels.resize(size_t(w) * size_t(h));
    for (int row = 0; row < h; ++row) {
        // The file's row 0 is the bottom of the picture and lands in row h - 1. Reading B, G, R, A
        // as little-endian gives 0xAARRGGBB directly.
        const size_t offset = start + size_t(row) * size_t(w) * 4;
        for (int x = 0; x < w; ++x)
            pixel(x, h - 1 - row) = read32(file, offset + size_t(x) * 4);
    }
    return true;
}

bool PixelImage::loadBMP(std::span<const uint8_t> file, std::u16string& error)
{
    constexpr size_t HEADERS = 54;
    if (file.size() < HEADERS || file[0] != 'B' || file[1] != 'M') {
        error = u"BMP is truncated.";
        return false;
    }
    if (read16(file, 28) != 24) {
        error = u"Only 24-bit BMPs are supported.";
        return false;
    }
    const size_t offset = read32(file, 10);
    const int w = int32_t(read32(file, 18));
    const int h = int32_t(read32(file, 22));
    // A negative height, which BMP uses for top-down rows, fails isValidSize. The offset is
    // compared with the file size before the subtraction, which could otherwise wrap.
    if (!isValidSize(w, h) || offset > file.size() || file.size() - offset < bmpStride(w) * size_t(h)) {
        error = u"BMP is truncated.";
        return false;
    }
    width = w;
    height = h;
    bHasAlpha = false;
    pixels.assign(size_t(w) * size_t(h), 0);
    for (int row = 0; row < h; ++row) {
        const size_t rowStart = offset + size_t(row) * bmpStride(w);
        for (int x = 0; x < w; ++x) {
            const uint8_t* bgr = &file[rowStart + size_t(x) * 3];
            pixel(x, h - 1 - row) = 0xFF000000u | uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
        }
    }
    return true;
}

std::vector<uint8_t> PixelImage::encodeTGA() const
{
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(out, uint32_t(width));
    put16(out, uint32_t(height));
    out.push_back(32);
    // Eight alpha bits; bit 0x20 stays clear to say that the bottom row comes first, which loadTGA
    // insists on.
    out.push_back(0x08);
    out.reserve(out.size() + pixels.size() * 4);
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x)
            put32(out, pixel(x, row));
    }
    return out;
}

std::vector<uint8_t> PixelImage::encodeBMP() const
{
    const size_t stride = bmpStride(width);
    std::vector<uint8_t> out = {'B', 'M'};
    put32(out, uint32_t(stride * size_t(height) + 54));
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    put16(out, 1);
    put16(out, 24);
    for (int field = 0; field < 6; ++field)
        put32(out, 0);
    // One buffer serves all rows. The loop writes only width * 3 bytes, so the padding keeps its
    // zeros.
    std::vector<uint8_t> row(stride, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixel(x, y);
            row[size_t(x) * 3] = uint8_t(p);
            row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(p >> 16);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

void PixelImage::saveTGA(const std::u16string& fileName) const
{
    writeFile(fileName, encodeTGA());
}

void PixelImage::saveBMP(const std::u16string& fileName) const
{
    writeFile(fileName, encodeBMP());
}

void PixelImage::saveJPG(int quality, const std::u16string& fileName) const
{
    writeFile(fileName, encodeJPG(quality));
}

void PixelImage::halveSize()
{
    oxaLog(u"MemoryImageFile::halveSize", u"Halving texture size (original size: %dx%d)", width, height);
    // Integer division drops the last column or row of an odd side: 5x3 becomes 2x1, and a side of
    // 1 becomes 0, which leaves no pixels.
    const int w = width / 2;
    const int h = height / 2;
    PixelArray halved(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t quad[4] = {pixel(2 * x, 2 * y), pixel(2 * x + 1, 2 * y), pixel(2 * x, 2 * y + 1),
                                      pixel(2 * x + 1, 2 * y + 1)};
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 0;
                for (const uint32_t p : quad)
                    sum += (p >> shift) & 0xFF;
                // Bytes 255, 254, 254 and 254 sum to 1017 and give 254. Alpha is averaged like the
                // colours and does not weight them.
                result |= (sum >> 2) << shift;
            }
            halved[size_t(y) * size_t(w) + size_t(x)] = result;
        }
    }
    // The size changes only now because pixel() in the loop indexes the old array by the old
    // width.
    width = w;
    height = h;
    pixels = std::move(halved);
}

void PixelImage::clear(const Rect* rect, bool bWhite)
{
    // Rect takes bottom before right, hence height before width.
    const Rect all{0, 0, height, width};
    const Rect& r = rect ? *rect : all;
    OXA_ASSERT(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height);
    const uint32_t fill = bWhite ? 0x00FFFFFFu : 0u;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x)
            pixel(x, y) = fill;
    }
}

void PixelImage::blit(const PixelImage& source, const Rect* sourceRectArgument, const Point* destPointArgument)
{
    const Rect whole{0, 0, source.height, source.width};
    const Point origin{};
    const Rect* sourceRect = sourceRectArgument ? sourceRectArgument : &whole;
    const Point* destPoint = destPointArgument ? destPointArgument : &origin;
    const PixelImage* sourceData = &source;
    OXA_ASSERT(sourceRect->left >= 0 && sourceRect->top >= 0 && sourceRect->right <= sourceData->width &&
               sourceRect->bottom <= sourceData->height);
    OXA_ASSERT(destPoint->x >= 0 && destPoint->y >= 0 && destPoint->x + sourceRect->width() <= width &&
               destPoint->y + sourceRect->height() <= height);
    for (int row = 0; row < sourceRect->height(); ++row) {
        const uint32_t* from = &source.pixels[size_t(sourceRect->top + row) * size_t(source.width) +
                                              size_t(sourceRect->left)];
        // Alpha is copied with the colours, not blended. When the source is this same image, the
        // two row ranges must not overlap, as memcpy demands.
        std::memcpy(&pixel(destPoint->x, destPoint->y + row), from, size_t(sourceRect->width()) * 4);
    }
}

void PixelImage::ditherDiffusion12bpp()
{
    ditherDiffusion(0xF0);
}

void PixelImage::ditherDiffusion15bpp()
{
    ditherDiffusion(0xF8);
}

// Floyd-Steinberg with one byte of accumulated sixteenths per channel; the
// byte arithmetic wraps, as the colour depths it serves never notice.
void PixelImage::ditherDiffusion(uint8_t keepMask)
{
    using Entry = std::array<uint8_t, 4>;
    // Pixel x uses cell x + 1. Cells 0 and width + 1 are margins that catch error pushed past the
    // left and right edges, so the loop needs no edge tests.
    std::vector<Entry> current(size_t(width) + 2, Entry{});
    std::vector<Entry> next(size_t(width) + 2, Entry{});
    const uint8_t errorMask = uint8_t(~keepMask);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t& p = pixel(x, y);
            for (const int channel : {2, 1, 0}) {
                const int shift = channel * 8;
                int v = int((p >> shift) & 0xFF) + (current[size_t(x) + 1][channel] >> 4);
                if (v > 255)
                    v = 255;
                // With mask 0xF0 a value of 92 keeps 80 and leaves q = 12; the right neighbour
                // gets 7 * 12 = 84 sixteenths, which alone read back as 84 >> 4 = 5.
                const uint8_t q = uint8_t(v & errorMask);
                p = (p & ~(0xFFu << shift)) | uint32_t(v & keepMask) << shift;
                current[size_t(x) + 2][channel] = uint8_t(current[size_t(x) + 2][channel] + 7 * q);
                next[size_t(x)][channel] = uint8_t(next[size_t(x)][channel] + 3 * q);
                next[size_t(x) + 1][channel] = uint8_t(next[size_t(x) + 1][channel] + 5 * q);
                next[size_t(x) + 2][channel] = uint8_t(next[size_t(x) + 2][channel] + q);
            }
        }
        // Error that fell into the margins, right of the last pixel and below left of the first,
        // goes to the first pixel of the next row.
        for (int channel = 0; channel < 3; ++channel)
            next[1][channel] = uint8_t(next[1][channel] + current[size_t(width) + 1][channel] + next[0][channel]);
        // The cleared row becomes next after the swap, so each row starts collecting from zero.
        std::fill(current.begin(), current.end(), Entry{});
        std::swap(current, next);
    }
}
