#pragma once

#include "engine/media/PixelImage.h"
#include "engine/object/MemoryFile.h"

#include <string>

// An image held by the engine. One made in memory keeps its pixels for its
// whole life. One read from a file (TGA, BMP or JPEG, told apart by the
// name) keeps only its pixels, never the file's bytes, and gives them up when
// the device is lost or when asked to purge; the next unpurge reads and
// decodes the file again. Width and height stay known in between.
class MemoryImageFile : public MemoryFile, public PixelImage {
public:
    // An image made in memory, with alpha, all pixels transparent black.
    MemoryImageFile(int width, int height);
    // An image of a file. With delayed loading on and FLAG_DELAYED set, the
    // file is only checked now and decoded at the first unpurge; with
    // FLAG_HEADER_ONLY only its size and alpha are read.
    MemoryImageFile(int flags, const std::u16string& fileName);

    // Makes the pixels of an image of a file present again; a file that is
    // not an image that can be used is fatal.
    void unpurge();
    // Lets the pixels of an image of a file go.
    void purge();

    void onOXAmodeChange(int oldMode, int newMode) override;
    void purgeUnused() override { purge(); }

    int flags = 0;
};
