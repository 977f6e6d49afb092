// A picture file as an image of the engine decodes it: the first byte
// chooses the format (TGA, BMP or JPEG, which the engine tells by the file's
// name) and whether only the header is read; the rest is the file.
#include "engine/media/PixelImage.h"

#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::span<const uint8_t> file(data + 1, size - 1);
    const int flags = (data[0] & 4) ? PixelImage::FLAG_HEADER_ONLY : 0;
    PixelImage image;
    std::u16string error;
    switch (data[0] & 3) {
    case 0:
        image.loadTGA(file, flags, error);
        break;
    case 1:
        image.loadBMP(file, error);
        break;
    default:
        image.loadJPG(file, flags, error);
        break;
    }
    return 0;
}
