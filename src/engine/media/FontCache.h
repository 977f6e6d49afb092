#pragma once

#include "engine/object/OxaBase.h"

#include <cstdint>
#include <string>
#include <string_view>

class FontCacheEntry;
class FontQuad;

// A font's text cache: textures cut into rows, each row holding the picture
// of one text line (or one part of a long line), looked up by the exact
// text. A row whose line has not been drawn for cacheTTLframes frames goes to
// the next new line; a device loss drops every row and texture, and lines
// are composed again when they are next drawn.
class FontCache : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // The row height is in texels; the name tells the textures apart.
    FontCache(int rowHeight, bool bClearWhite, const std::u16string& name);
    ~FontCache() override;

    void onOXAmodeChange(int oldMode, int newMode) override;
    void purgeUnused() override;

    // The first row of the line with exactly this text, or null (always for
    // an empty text).
    FontCacheEntry* findText(std::u16string_view text);
    // A released row that may be filled: the first reusable one, else the
    // first row of a new texture.
    FontCacheEntry* acquireEntry();
    FontCacheEntry* createCacheTexture();
    // Stores a line rasterised white on black into as many rows as its width
    // needs and returns its first row.
    FontCacheEntry* cacheTextFromGDI(const uint32_t* pixels, std::u16string_view text, int width, int height);
    // Composes a line of a bitmap font from its glyph images into as many
    // rows as it needs and returns its first row (null for an empty text).
    FontCacheEntry* cacheTextFromFontQuad(FontQuad* font, std::u16string_view text);

    int textureSize = 0;
    int margin = 0;
    int chunkWidth = 0;
    std::u16string name;
    int rowHeight = 0;
    bool bClearWhite = false;
    int cacheTTLframes = 2;
    // Their children: the cache textures and the rows, in creation order.
    OxaBase* textures = nullptr;
    OxaBase* entries = nullptr;

private:
    void dropAll();
    // A free row for the next part of a line: the first part carries the
    // text, each later one hangs off the part before it.
    FontCacheEntry* acquireLinePart(FontCacheEntry* previous, std::u16string_view text);
};
