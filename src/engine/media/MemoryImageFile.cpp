#include "engine/media/MemoryImageFile.h"

#include "engine/base/Logger.h"
#include "engine/object/EngineObjects.h"

MemoryImageFile::MemoryImageFile(int width, int height) : MemoryFile(0, u""), PixelImage(width, height)
{
}

MemoryImageFile::MemoryImageFile(int flags, const std::u16string& fileName)
    : MemoryFile(flags, fileName), flags(flags)
{
    if (!(OXA_OBJECTS->bEnableDelayedLoad && (flags & FLAG_DELAYED)))
        unpurge();
}

bool MemoryImageFile::unpurge()
{
    if (hasPixels() || name.empty())
        return true;
    load();
    const bool ok = decode();
    unload();
    return ok;
}

// The decoder follows the name as written: "x.TGA" is no TGA.
bool MemoryImageFile::decode()
{
    constexpr auto function = u"MemoryImageFile::unpurge";
    const std::span<const uint8_t> file = bytes();
    std::u16string error = u"the file could not be read";
    bool ok = false;
    if (name.find(u".tga") != std::u16string::npos) {
        ok = !file.empty() && loadTGA(file, flags, error);
    } else if (name.find(u".bmp") != std::u16string::npos) {
        ok = !file.empty() && loadBMP(file, error);
    } else if (name.find(u".jpg") != std::u16string::npos) {
        ok = !file.empty() && loadJPG(file, flags, error);
    } else {
        oxaLog(function, u"Unknown image format (%s).", name);
        return false;
    }
    if (!ok)
        oxaLog(function, u"'%s' is not a usable image: %s", name, error);
    return ok;
}

void MemoryImageFile::purge()
{
    if (!name.empty())
        pixels = PixelArray();
}

void MemoryImageFile::onOXAmodeChange(int oldMode, int newMode)
{
    if (oldMode == 2 && newMode == 1)
        purge();
}
