/*
 * Stores pictures of text lines in rows cut from shared textures. A font first asks for a line by
 * its text; on a miss it has the line split into parts, each part taking a row that has expired or
 * comes from a new texture. The parts are chained, and the first one stands for the line in lookup
 * and expiry. Rows stay valid only until they expire or the whole cache is dropped, so callers
 * should look a line up again for each drawing.
 */
#include "engine/media/FontCache.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/FontCacheEntry.h"
#include "engine/media/Texture.h"

#include <algorithm>

OXA_REGISTER_CLASS_NO_FACTORY(FontCache, OxaBase);

namespace {

constexpr int DEFAULT_TTL_FRAMES = 2;

int readTTLframes()
{
    // A row filled in this frame must not be taken again for the next part
    // of the same line, so a row lives at least until the next frame.
    return std::max(1, OXA_MEDIA->userSettings->readInt(u"FontCache", u"cacheTTLframes", DEFAULT_TTL_FRAMES));
}

}  // namespace

// The chunk width is the texture width less a margin on both sides: 256 - 2 * 1 = 254 at hq2x 1,
// and 512 - 2 * 2 = 508 at hq2x 2.
FontCache::FontCache(int rowHeight, bool bClearWhite, const std::u16string& name)
    : textureSize(256 * OXA_MEDIA->hq2x),
      margin(OXA_MEDIA->hq2x),
      chunkWidth(254 * OXA_MEDIA->hq2x),
      name(name),
      rowHeight(rowHeight),
      bClearWhite(bClearWhite),
      cacheTTLframes(readTTLframes())
{
    textures = new OxaBase;
    addChild(textures);
    entries = new OxaBase;
    addChild(entries);
}

FontCache::~FontCache()
{
    dropAll();
    name.clear();
}

void FontCache::onOXAmodeChange(int oldMode, int newMode)
{
    if (oldMode == EngineCore::MODE_PAUSED && newMode == EngineCore::MODE_FROZEN)
        dropAll();
}

void FontCache::purgeUnused()
{
    dropAll();
}

// Rows go before textures because their quads point to the textures. Row pointers handed out
// earlier are invalid afterwards.
void FontCache::dropAll()
{
    entries->deleteAllChildren();
    textures->deleteAllChildren();
}

FontCacheEntry* FontCache::findText(std::u16string_view text)
{
    // Free rows and the later parts of long lines carry no text: an empty
    // text names no line.
    if (text.empty())
        return nullptr;
    for (BasicLink* link = entries->firstChild; link; link = link->next) {
        auto* t_o = static_cast<FontCacheEntry*>(link);
        if (t_o->text == text) {
            OXA_ASSERT(t_o->bPrimaryLine);
            return t_o;
        }
    }
    return nullptr;
}

// With a TTL of 2, a line last drawn in frame 10 can be replaced from frame 12 on. Later parts are
// skipped here, since releasing their primary row frees the whole chain. The caller must fill the
// row before acquiring another, because filling is what stamps it with the current frame.
FontCacheEntry* FontCache::acquireEntry()
{
    const int frameNumber = OXA_MEDIA->frameNumber;
    for (BasicLink* link = entries->firstChild; link; link = link->next) {
        auto* entry = static_cast<FontCacheEntry*>(link);
        if (entry->bPrimaryLine && frameNumber >= entry->lastUsedFrame + cacheTTLframes) {
            entry->release();
            return entry;
        }
    }
    return createCacheTexture();
}

// A row height of 33 in a 256-texel texture gives 7 rows, leaving 25 texels unused at the bottom.
// The row height must not exceed the texture size, or there is no first row to return.
FontCacheEntry* FontCache::createCacheTexture()
{
    const int rows = textureSize / rowHeight;
    const int flags = textureSize > 256 ? Texture::FLAG_KEEP_SOURCE | Texture::FLAG_ALLOW_512
                                        : Texture::FLAG_KEEP_SOURCE;
    auto* texture = new Texture(textureSize, textureSize, flags);
    texture->name = formatString(u"FontCacheTex%s[%d]", name, textures->countChildren());
    textures->addChild(texture);
    MemoryImageFile* image = texture->getSavedSourceData();
    image->clear(nullptr, bClearWhite);
    const Point origin{0, 0};
    // The whole cleared image is uploaded once, so texels outside later row uploads are defined
    // too.
    texture->copyImageData(*image, nullptr, &origin);

    FontCacheEntry* result = nullptr;
    for (int i = 0; i < rows; ++i) {
        auto* entry = new FontCacheEntry(texture, margin, Rect{0, i * rowHeight, (i + 1) * rowHeight, textureSize});
        entries->addChild(entry);
        if (i == 0)
            result = entry;
    }
    OXA_ASSERT(result != NULL);
    return result;
}

FontCacheEntry* FontCache::acquireLinePart(FontCacheEntry* previous, std::u16string_view text)
{
    FontCacheEntry* row = acquireEntry();
    if (previous) {
        previous->pNext = row;
        // Clearing the flag keeps a later part from being expired apart from its line.
        row->bPrimaryLine = false;
    } else {
        row->text = text;
    }
    return row;
}

FontCacheEntry* FontCache::cacheTextFromGDI(const uint32_t* pixels, std::u16string_view text, int width, int height)
{
    FontCacheEntry* first = nullptr;
    FontCacheEntry* previous = nullptr;
    int x0 = 0;
    do {
        const int x1 = std::min(x0 + chunkWidth, width);
        FontCacheEntry* row = acquireLinePart(previous, text);
        if (!first)
            first = row;
        row->fillCacheFromGDI(pixels, width, height, x0, 0, height, x1);
        previous = row;
        x0 += chunkWidth;
    } while (x0 < width);
    return first;
}

FontCacheEntry* FontCache::cacheTextFromFontQuad(FontQuad* font, std::u16string_view text)
{
    FontCacheEntry* first = nullptr;
    FontCacheEntry* previous = nullptr;
    std::u16string_view rest = text;
    while (!rest.empty()) {
        // The first row gets the full text as its key, not just the characters it holds. The loop
        // ends because each fill must take at least one character, which the fill asserts.
        FontCacheEntry* row = acquireLinePart(previous, text);
        if (!first)
            first = row;
        rest.remove_prefix(size_t(row->fillCacheFromFontQuad(font, rest)));
        previous = row;
    }
    return first;
}
