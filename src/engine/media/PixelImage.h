#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// An integer rectangle; right and bottom are exclusive. The field order
// (bottom before right) is the one stored records use.
struct Rect {
    int left = 0;
    int top = 0;
    int bottom = 0;
    int right = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct Point {
    int x = 0;
    int y = 0;
};

// Bytes of the pixel arrays held by all images, for the debug overlay.
extern int64_t residentImageBytes;

// Allocates pixel arrays and keeps residentImageBytes up to date.
template <class T>
struct CountedPixelAllocator {
    using value_type = T;

    CountedPixelAllocator() = default;
    template <class U>
    CountedPixelAllocator(const CountedPixelAllocator<U>&) {}

    T* allocate(size_t n)
    {
        T* p = std::allocator<T>().allocate(n);
        residentImageBytes += int64_t(n * sizeof(T));
        return p;
    }
    void deallocate(T* p, size_t n)
    {
        residentImageBytes -= int64_t(n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }

    template <class U>
    bool operator==(const CountedPixelAllocator<U>&) const { return true; }
};

using PixelArray = std::vector<uint32_t, CountedPixelAllocator<uint32_t>>;

// A decoded 32-bit image: rows top-down, pixel (x, y) at y * width + x, each
// pixel 0xAARRGGBB (bytes B, G, R, A in memory). A plain value, for tools
// that work without the engine; the engine's images are MemoryImageFiles.
class PixelImage {
public:
    // Read only the size and whether the image has alpha (BMP pixels are
    // decoded all the same).
    static constexpr int FLAG_HEADER_ONLY = 2;
    // Files that claim more pixels than this in either direction are refused
    // as damaged before anything is allocated for them.
    static constexpr int MAX_SIDE = 32768;

    static bool isValidSize(int width, int height)
    {
        return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE;
    }

    PixelImage() = default;
    // An image made in memory, with alpha, all pixels transparent black.
    PixelImage(int width, int height);

    // Decoders of a whole file in memory. A file that is not of the supported
    // kind, shorter than its header says or larger than MAX_SIDE is refused:
    // false, with the reason in `error`, and the image unchanged.
    bool loadTGA(std::span<const uint8_t> file, int flags, std::u16string& error);
    bool loadBMP(std::span<const uint8_t> file, std::u16string& error);
    bool loadJPG(std::span<const uint8_t> file, int flags, std::u16string& error);

    // Writers; a file that cannot be created is left alone.
    void saveTGA(const std::u16string& fileName) const;
    void saveBMP(const std::u16string& fileName) const;
    void saveJPG(int quality, const std::u16string& fileName) const;
    std::vector<uint8_t> encodeTGA() const;
    std::vector<uint8_t> encodeBMP() const;
    std::vector<uint8_t> encodeJPG(int quality) const;

    // Half the width and height, each pixel the truncated mean of four.
    void halveSize();
    // Fills the rectangle (null: everything) with transparent white or black.
    void clear(const Rect* rect, bool bWhite);
    // Copies a rectangle of the source (null: all of it) to a point (null:
    // the origin), replacing the pixels.
    void blit(const PixelImage& source, const Rect* sourceRect, const Point* destPoint);
    // Error-diffusion dithering to 4 or 5 bits per colour channel.
    void ditherDiffusion12bpp();
    void ditherDiffusion15bpp();

    bool hasPixels() const { return !pixels.empty(); }
    uint32_t& pixel(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t pixel(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }

    bool bHasAlpha = false;
    int width = 0;
    int height = 0;
    PixelArray pixels;

private:
    void ditherDiffusion(uint8_t keepMask);
};
