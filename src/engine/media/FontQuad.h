#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class FontCache;
class FontCacheEntry;
class FontGDI;
class Quad;
class Renderable;
class Texture;

// A font whose glyphs are the skins of font textures, taken in the order of
// the current language's code page. It draws one line at a time, glyph by
// glyph or, for longer lines, through its text cache; accented letters can be
// composed from a base letter and an accent image. Measurements are in raw
// pixels, before `scale`, unless a function says otherwise.
class FontQuad : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // Print flags beyond the placement flags shared with FontGDI.
    static constexpr int FLAG_NO_CACHE = 0x100;
    static constexpr int FLAG_FALLBACK = 0x200;
    // addSourceTexture's start position that continues after the previous
    // texture.
    static constexpr uint16_t CONTINUE_SYMBOLS = 0xFFFF;
    // setCompositeChar's accent height that is worked out from the letter.
    static constexpr int AUTOMATIC_OFFSET = -999;
    // Lines shorter than this, and every line before the cache is made, are
    // drawn glyph by glyph.
    static constexpr size_t MIN_CACHED_LENGTH = 4;

    struct Glyph {
        Quad* pBaseQuad = nullptr;
        Quad* pAccentQuad = nullptr;
        int spacing = 0;
        int accentOffsetX = 0;
        int accentOffsetY = 0;
    };

    FontQuad();
    ~FontQuad() override;
    FontQuad(const FontQuad&) = delete;
    FontQuad& operator=(const FontQuad&) = delete;

    // Adds the textures registered as baseName followed by 1, 2 ... and then
    // those named baseName + "Extra" + 1, 2 ..., which start at position 0x100.
    void loadSourceTextures(const std::u16string& baseName);
    // The texture's skins become the glyphs of consecutive code page
    // positions from startSymbol (the identity table in place of the code
    // page with bIdentity); the space's position takes no image.
    void addSourceTexture(Texture* _pTexture, uint16_t startSymbol, bool bIdentity);
    // The target shows the base letter with the accent over it.
    void setCompositeChar(char16_t target, char16_t base, char16_t accent, int accentOffsetY);
    // The accented letters of the current language, when it composes them.
    void setCompositeChars();
    // Those of a code page, when the composite setting is "Yes".
    void setCompositeChars(std::u16string_view codePage, std::u16string_view compositeSetting);
    void endLoading() {}
    void enablePixelScaling();
    // Takes the baseline from the letters, makes the text cache and the
    // scaled metrics.
    void createCache();
    void onResolutionChange() override;

    // The code units of the code page's positions: its table, or for
    // "Korean" and "Japanese" the code point table registered as
    // "<code page>.codepointLUT" (nothing when that resource is not a memory
    // file); nothing for any other code page.
    static std::optional<std::vector<char16_t>> findSymbolTable(std::u16string_view codePage);
    static std::vector<char16_t> readCodePointTable(std::span<const uint8_t> bytes);

    Glyph& getGlyph(char16_t c);
    // The advance of the glyph: its image's width (or emptyGlyphWidth) and
    // its spacing.
    int getAdvance(char16_t c);
    // The raw size of one line. With maxWidth, the line ends before the
    // first character that would make it wider, and maxWidth receives the
    // number of characters measured.
    void measureLine(int& width, int& height, bool bIncludeLastSpacing, int* maxWidth, int flags,
                     std::u16string_view text);
    // The same, scaled; maxWidth is in scaled units.
    void measureText(float& x, float& y, bool bIncludeLastSpacing, int* maxWidth, int flags,
                     std::u16string_view text);
    // The raw size of a line with colour markers, which take no room.
    void measureColoredLineRaw(int& width, int& height, std::u16string_view text);
    Vec3 measureColoredLine(std::u16string_view text);
    FontGDI* getFallbackFont();

    // Draws one line in the renderable's colour and world transform.
    void renderText(Renderable* renderable, int flags, std::u16string_view text);
    void drawText(float x, float y, float z, uint32_t color, int flags, std::u16string_view text);
    // With the device's text shadows on, first draws the line moved by the
    // offset in the shadow's colour.
    void drawTextShadowed(Renderable* renderable, int flags, const Vec3& shadowOffset, uint32_t shadowColor,
                          std::u16string_view text);
    // Centred and raised by one line.
    void drawTextShadowedAt(float x, float y, float z, uint32_t color, const Vec3& shadowOffset,
                            uint32_t shadowColor, std::u16string_view text);
    FontCacheEntry* findCachedText(std::u16string_view text);
    FontCacheEntry* cacheText(std::u16string_view text);

    int emptyGlyphWidth = 4;
    int glyphSpacing = 1;
    int fontHeightRaw = 0;
    int fontBaselineRaw = 0;
    int fontUppercaseLineRaw = 0;
    int fontLowercaseLineRaw = 0;
    int fontHeightScaled = 0;
    int fontBaselineScaled = 0;
    int fontUppercaseLineScaled = 0;
    int fontLowercaseLineScaled = 0;
    bool bCacheable = true;
    bool bClearCacheWhite = false;
    FontCache* pCache = nullptr;
    std::u16string name = u"<unknown>";
    // Page p holds the glyphs of the code units p * 256 to p * 256 + 255.
    std::array<std::unique_ptr<std::array<Glyph, 256>>, 256> glyphPages;
    uint16_t nextSymbolToLoad = 0;
    FontGDI* pFallbackFont = nullptr;
    Vec3 scale{1, 1, 1};
    bool bPixelScaling = false;

private:
    // The offset that puts whole glyphs on whole viewport pixels.
    Vec3 pixelSnap(const Renderable& renderable, const Vec3& offset) const;
    void drawAccents(Renderable& placed, std::u16string_view text);
    void drawGlyphs(Renderable& placed, std::u16string_view text);
};
