/*
 * Ties an image to the file it came from, so that its pixels can be dropped and decoded again on
 * demand. The name decides everything: without one there is no file to return to, so both unpurge
 * and purge leave the pixels alone.
 */
#include "engine/media/MemoryImageFile.h"

#include "engine/base/ErrorManager.h"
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

// The decoder follows the name as written: "x.TGA" is no TGA. The images
// are the program's own data: one that does not decode ends the program.
void MemoryImageFile::unpurge()
{
    // Repeated calls are cheap, since pixels already present are kept.
    if (hasPixels() || name.empty())
        return;
    load();
    const std::span<const uint8_t> file = bytes();
    std::u16string error = u"the file could not be read";
    bool ok = false;
    // The first match anywhere in the name wins, so "a.tga.jpg" goes to the TGA decoder. An empty
    // file skips its decoder and keeps the preset error text.
    if (name.find(u".tga") != std::u16string::npos)
        ok = !file.empty() && loadTGA(file, flags, error);
    else if (name.find(u".bmp") != std::u16string::npos)
        ok = !file.empty() && loadBMP(file, error);
    else if (name.find(u".jpg") != std::u16string::npos)
        ok = !file.empty() && loadJPG(file, flags, error);
    else
        OXA_FATAL(u"Unknown image format (%s).", name);
    if (!ok) {
        oxaLog(u"MemoryImageFile::unpurge", u"'%s' is not a usable image.", name);
        OXA_FATAL(u"%s", error);
    }
    unload();
}

void MemoryImageFile::purge()
{
    // Assigning a new array lets the memory go, where clearing could keep it reserved.
    if (!name.empty())
        pixels = PixelArray();
}

void MemoryImageFile::onOXAmodeChange(int oldMode, int newMode)
{
    if (oldMode == 2 && newMode == 1)
        purge();
}
