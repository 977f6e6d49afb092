/*
 * Draws text from glyph images cut out of textures. Setup runs in order: loading textures assigns
 * images to characters through the language's code page and finds the line height, composite
 * characters then pair loaded letters with accents, and createCache() sizes the cache rows and
 * computes the scaled metrics. Drawing places the line, draws its accents separately, and then
 * draws the letters one by one or from cached rows. Lines marked with the fallback flag are
 * measured and drawn by a system font instead. Raw sizes are texture pixels; `scale` turns them
 * into virtual ones.
 */
#include "engine/media/FontQuad.h"

#include "engine/base/ByteOrder.h"
#include "engine/base/CodePages.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/media/Camera.h"
#include "engine/media/CompositeChars.h"
#include "engine/media/Context.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/FontCache.h"
#include "engine/media/FontCacheEntry.h"
#include "engine/media/FontGDI.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Quad.h"
#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"
#include "engine/object/MemoryFile.h"
#include "engine/object/ResourceManager.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_NO_FACTORY(FontQuad, OxaBase);

namespace {

// The space gets no image, so its width comes from emptyGlyphWidth.
constexpr char16_t SPACE_POSITION = 0x20;
// Positions from here on belong to the extra textures, whose glyphs must fit
// the line that the first 256 set.
constexpr uint16_t EXTRA_POSITION = 0x100;
constexpr char16_t COLOR_MARKER = 0x1E;
// The colour code in braces that follows every colour marker.
constexpr size_t COLOR_CODE_LENGTH = 8;
// Header of a code point table: four bytes not used here, then the count.
constexpr size_t CODE_POINT_TABLE_HEADER = 8;
// Tells which letter top an accent must clear. The dotless i counts as lower case although it lies
// outside a to z.
bool isLowerCaseBase(char16_t c)
{
    return (c >= u'a' && c <= u'z') || c == DOTLESS_I_POSITION;
}

std::u16string_view languageText(TextId id)
{
    return OXA_MEDIA->language->getText(id);
}

OxaGraphics& graphics()
{
    return *OXA_MEDIA->pOxaGraphics;
}

Texture* findTexture(const std::u16string& name)
{
    OxaBase* resource = OXA_MEDIA->resourceManager->find(false, name);
    if (!resource)
        return nullptr;
    OXA_ASSERT(resource->getClass()->isKindOf(Texture::classRecord));
    return static_cast<Texture*>(resource);
}

}  // namespace

FontQuad::FontQuad() = default;

FontQuad::~FontQuad()
{
    delete pFallbackFont;
    delete pCache;
}

// Numbering starts at 1 and the first gap ends each series. If the first texture has 100 skins,
// the second continues at position 100. The extra series restarts at 256 and must come second,
// because its glyph heights are checked against the line height found by the first.
void FontQuad::loadSourceTextures(const std::u16string& baseName)
{
    name = baseName;
    for (int n = 1; Texture* texture = findTexture(formatString(u"%s%d", baseName, n)); ++n)
        addSourceTexture(texture, n == 1 ? 0 : CONTINUE_SYMBOLS, false);
    for (int n = 1; Texture* texture = findTexture(formatString(u"%sExtra%d", baseName, n)); ++n)
        addSourceTexture(texture, n == 1 ? EXTRA_POSITION : CONTINUE_SYMBOLS, false);
}

// Entries are four bytes wide and keep their low 16 bits as the character. A table of 256 entries
// needs at least 8 + 4 * 256 = 1032 bytes; the count is checked against the real size before
// memory is reserved. Surplus bytes at the end are ignored.
std::vector<char16_t> FontQuad::readCodePointTable(std::span<const uint8_t> bytes)
{
    if (bytes.size() < CODE_POINT_TABLE_HEADER)
        OXA_FATAL(u"The code point table has %d bytes, fewer than its header.", int(bytes.size()));
    const uint32_t count = readU32(bytes.data() + 4);
    const size_t available = (bytes.size() - CODE_POINT_TABLE_HEADER) / 4;
    if (count > available)
        OXA_FATAL(u"The code point table counts %u entries but holds %u.", count, uint32_t(available));
    std::vector<char16_t> units(count);
    for (uint32_t i = 0; i < count; ++i)
        units[i] = char16_t(readU32(bytes.data() + CODE_POINT_TABLE_HEADER + 4 * size_t(i)) & 0xFFFF);
    return units;
}

// Built-in code pages come first; only Korean and Japanese are looked up as table resources. An
// empty result means there is no table, which the caller treats as fatal.
std::optional<std::vector<char16_t>> FontQuad::findSymbolTable(std::u16string_view codePage)
{
    if (const CodePage* page = findCodePage(codePage))
        return std::vector<char16_t>(page->characters.begin(), page->characters.end());
    if (codePage != u"Korean" && codePage != u"Japanese")
        return std::nullopt;
    const std::u16string resourceName = std::u16string(codePage) + u".codepointLUT";
    const auto* table = dynamic_cast<const MemoryFile*>(OXA_MEDIA->resourceManager->find(true, resourceName));
    if (!table)
        return std::nullopt;
    return readCodePointTable(table->bytes());
}

// Skins are taken in texture order and each uses up one position. The position survives the call,
// which is how CONTINUE_SYMBOLS carries on in the next texture. The table maps a position to its
// character; with bIdentity the two are equal, which limits the positions to 256.
void FontQuad::addSourceTexture(Texture* _pTexture, uint16_t startSymbol, bool bIdentity)
{
    if (startSymbol != CONTINUE_SYMBOLS)
        nextSymbolToLoad = startSymbol;
    std::vector<char16_t> codepage2unicode;
    if (bIdentity) {
        codepage2unicode.resize(256);
        for (size_t i = 0; i < codepage2unicode.size(); ++i)
            codepage2unicode[i] = char16_t(i);
    } else {
        const std::u16string_view codePage = languageText(TextId::LANGUAGECODEPAGE);
        std::optional<std::vector<char16_t>> table = findSymbolTable(codePage);
        if (!table)
            OXA_FATAL(u"No LUT for codepage '%s'.", std::u16string(codePage));
        codepage2unicode = std::move(*table);
    }
    const size_t codepage2unicodeEntries = codepage2unicode.size();
    // Checked up front, so that the table index in the loop cannot run past the end.
    OXA_ASSERT(nextSymbolToLoad + _pTexture->skins.size() <= codepage2unicodeEntries);

    for (Skin* skin : _pTexture->skins) {
        if (nextSymbolToLoad != SPACE_POSITION) {
            OXA_ASSERT(skin->getClass()->isKindOf(Quad::classRecord));
            Glyph* sym = &getGlyph(codepage2unicode[nextSymbolToLoad]);
            // Two positions that map to the same character, or a texture added twice, stop here.
            OXA_ASSERT(sym->pBaseQuad == NULL);
            sym->pBaseQuad = static_cast<Quad*>(skin);
            sym->pBaseQuad->setAlignment(7);
            sym->spacing = glyphSpacing;
            if (nextSymbolToLoad < EXTRA_POSITION)
                fontHeightRaw = std::max(fontHeightRaw, int(sym->pBaseQuad->height));
            else
                OXA_ASSERT(sym->pBaseQuad->height <= fontHeightRaw);
        }
        // The skipped space still uses up its position, or the glyphs after it would shift by one.
        ++nextSymbolToLoad;
    }
}

// The target takes over the base letter's image and spacing, replacing an image of its own. Base
// and accent must be loaded before, and the letter lines must be set, as the offsets are fixed
// here.
void FontQuad::setCompositeChar(char16_t target, char16_t base, char16_t accent, int accentOffsetY)
{
    Quad* const baseQuad = getGlyph(base).pBaseQuad;
    const int baseSpacing = getGlyph(base).spacing;
    Quad* const accentQuad = getGlyph(accent).pBaseQuad;
    Glyph* sym = &getGlyph(target);
    sym->pBaseQuad = baseQuad;
    sym->pAccentQuad = accentQuad;
    OXA_ASSERT(sym->pAccentQuad != NULL);
    // A letter without an image is as wide as the empty space it shows.
    const float baseWidth = baseQuad ? baseQuad->width : float(emptyGlyphWidth);
    // Centres the accent over the letter: widths of 10 and 5 give (10 + 1 - 5) * 0.5 = 3.
    sym->accentOffsetX = int((baseWidth + 1 - accentQuad->width) * 0.5f);
    if (accentOffsetY != AUTOMATIC_OFFSET) {
        sym->accentOffsetY = accentOffsetY;
    } else {
        const int letterTop = isLowerCaseBase(base) ? fontLowercaseLineRaw : fontUppercaseLineRaw;
        // An accent 6 high over a letter top of 8 gives 1 + 6 - 8 = -1.
        sym->accentOffsetY = int(1 + accentQuad->height - float(letterTop));
    }
    sym->spacing = baseSpacing;
}

void FontQuad::setCompositeChars()
{
    setCompositeChars(languageText(TextId::LANGUAGECODEPAGE), languageText(TextId::LANGUAGECOMPOSITECHARS));
}

void FontQuad::setCompositeChars(std::u16string_view codePage, std::u16string_view compositeSetting)
{
    if (compositeSetting != u"Yes")
        return;
    // Other code pages ask for the composites of number 0.
    const int number = codePage == u"1250" ? 1250 : codePage == u"1252" ? 1252 : 0;
    for (const CompositeChar& composite : compositeChars(number))
        setCompositeChar(composite.target, composite.base, composite.accent,
                         composite.bOwnPlace ? 0 : AUTOMATIC_OFFSET);
}

// The flag takes effect when onResolutionChange() next computes the scale, so it belongs before
// createCache().
void FontQuad::enablePixelScaling()
{
    if (OXA_MEDIA->pixelFontMode == 0)
        bPixelScaling = true;
}

// The baseline is the height of the first of A, a and 0 that has an image; with none of them it
// keeps its value. The glyphs must be loaded by now, since the line height fixes the rows. A
// second call discards all cached lines.
void FontQuad::createCache()
{
    for (const char16_t letter : {u'A', u'a', u'0'}) {
        if (const Quad* image = getGlyph(letter).pBaseQuad) {
            fontBaselineRaw = int(image->height);
            break;
        }
    }
    delete pCache;
    pCache = new FontCache(OXA_MEDIA->hq2x * fontHeightRaw + 1, bClearCacheWhite,
                           formatString(u"%s%dpx", name, fontHeightRaw));
    onResolutionChange();
}

// With a raw height of 21 and a scale of 1.5 the scaled height is 31, the fraction being cut off.
// The cached pictures are not touched, because the scale is applied when they are drawn.
void FontQuad::onResolutionChange()
{
    scale = bPixelScaling ? graphics().pixelScale : Vec3(1, 1, 1);
    fontHeightScaled = int(float(fontHeightRaw) * scale.y);
    fontBaselineScaled = int(float(fontBaselineRaw) * scale.y);
    fontUppercaseLineScaled = int(float(fontUppercaseLineRaw) * scale.y);
    fontLowercaseLineScaled = int(float(fontLowercaseLineRaw) * scale.y);
}

// The high byte selects a page and the low byte a slot: 0x0142 is slot 66 of page 1. A missing
// page is created even for a mere lookup, so the result is usable for any character. Pages do not
// move once made, so references to glyphs stay valid while others are looked up.
FontQuad::Glyph& FontQuad::getGlyph(char16_t c)
{
    std::unique_ptr<std::array<Glyph, 256>>& page = glyphPages[size_t(c >> 8)];
    if (!page)
        page = std::make_unique<std::array<Glyph, 256>>();
    return (*page)[size_t(c & 0xFF)];
}

int FontQuad::getAdvance(char16_t c)
{
    const Glyph& glyph = getGlyph(c);
    return (glyph.pBaseQuad ? int(glyph.pBaseQuad->width) : emptyGlyphWidth) + glyph.spacing;
}

// maxWidth goes in as a raw width limit and comes out as the number of characters that fit. With
// three glyphs of width 10 and spacing 1, and the last spacing left out, the width is 11 + 11 + 10
// = 32. A limit of 25 stops at the third glyph and returns 2 characters with a width of 22. The
// fallback font ignores the limit and reports the full length.
void FontQuad::measureLine(int& width, int& height, bool bIncludeLastSpacing, int* maxWidth, int flags,
                           std::u16string_view text)
{
    if (flags & FLAG_FALLBACK) {
        if (maxWidth)
            *maxWidth = int(text.length());
        getFallbackFont()->measureText(width, height, nullptr, nullptr, text);
        return;
    }
    height = fontHeightRaw;
    int w = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        const Glyph& glyph = getGlyph(text[i]);
        int c = glyph.pBaseQuad ? int(glyph.pBaseQuad->width) : emptyGlyphWidth;
        if (bIncludeLastSpacing || i + 1 < text.length())
            c += glyph.spacing;
        w += c;
        if (maxWidth && w > *maxWidth) {
            *maxWidth = int(i);
            width = w - c;
            return;
        }
    }
    if (maxWidth)
        *maxWidth = int(text.length());
    width = w;
}

void FontQuad::measureText(float& x, float& y, bool bIncludeLastSpacing, int* maxWidth, int flags,
                           std::u16string_view text)
{
    if (flags & FLAG_FALLBACK) {
        if (maxWidth)
            *maxWidth = int(text.length());
        const Vec3 size = getFallbackFont()->measure(text);
        x = size.x;
        y = size.y;
        return;
    }
    // The limit arrives in virtual units and is compared in raw ones: 100 at a scale of 1.5
    // becomes 66.
    if (maxWidth)
        *maxWidth = int(float(*maxWidth) / scale.x);
    int width = 0;
    int height = 0;
    measureLine(width, height, bIncludeLastSpacing, maxWidth, 0, text);
    x = float(width) * scale.x;
    y = float(height) * scale.y;
}

// Adds up the pieces between colour markers; the marker and its code take no width. With a marker
// at index 2, the next piece starts at 2 + 1 + 8 = 11. Trailing spacing is counted for each piece,
// because the next one continues after it.
void FontQuad::measureColoredLineRaw(int& width, int& height, std::u16string_view text)
{
    width = 0;
    height = 0;
    if (text.empty())
        return;
    size_t start = 0;
    for (;;) {
        const size_t marker = std::min(text.find(COLOR_MARKER, start), text.length());
        int pieceWidth = 0;
        int pieceHeight = 0;
        measureLine(pieceWidth, pieceHeight, true, nullptr, 0, text.substr(start, marker - start));
        width += pieceWidth;
        height = std::max(height, pieceHeight);
        if (marker == text.length())
            return;
        // A colour code cut short by the end of the text leaves an empty last piece instead of a
        // start beyond the end.
        start = std::min(marker + 1 + COLOR_CODE_LENGTH, text.length());
    }
}

Vec3 FontQuad::measureColoredLine(std::u16string_view text)
{
    int width = 0;
    int height = 0;
    measureColoredLineRaw(width, height, text);
    return {float(width), float(height), 0};
}

// Made on first use and owned by this font. Its size comes from fontHeightScaled, so the scaled
// metrics must have been computed before.
FontGDI* FontQuad::getFallbackFont()
{
    if (!pFallbackFont)
        pFallbackFont = new FontGDI(fontHeightScaled, 0.75f, 1, 1, u"Impact");
    return pFallbackFont;
}

// Shifts the offset so that the line starts on a whole screen pixel as seen from the camera. With
// 800 virtual units on 1600 pixels, a start at 10.3 is pixel 20.6, cut to 20, which is 10.0 again,
// so the offset shrinks by 0.3. Truncation goes towards zero, so negative positions move the other
// way. Only the renderable's position is considered, not its scale or parent transforms.
Vec3 FontQuad::pixelSnap(const Renderable& renderable, const Vec3& offset) const
{
    const OxaGraphics& g = graphics();
    const auto* context = static_cast<const Context*>(OXA_MEDIA->currentContext);
    const Vec3 camera = context && context->camera ? context->camera->position : Vec3();
    const float px = offset.x + renderable.position.x - camera.x;
    const float py = offset.y + renderable.position.y - camera.y;
    const float pixelX = std::trunc(px * float(g.viewportWidth) / float(g.virtualWidth));
    const float pixelY = std::trunc(py * float(g.viewportHeight) / float(g.virtualHeight));
    const float snappedX = pixelX * float(g.virtualWidth) / float(g.viewportWidth);
    const float snappedY = pixelY * float(g.virtualHeight) / float(g.viewportHeight);
    return {offset.x + snappedX - px, offset.y + snappedY - py, 0};
}

void FontQuad::renderText(Renderable* renderable, int flags, std::u16string_view text)
{
    if (text.empty())
        return;
    if (flags & FLAG_FALLBACK) {
        getFallbackFont()->renderText(renderable, flags, text);
        return;
    }
    int width = 0;
    int height = 0;
    // The spacing after the last character is left out, so that it does not push centred or
    // right-aligned text off its place.
    measureLine(width, height, false, nullptr, flags, text);
    const PrintOffset raw = printFlagOffset(flags, width, fontHeightRaw, fontBaselineRaw, fontUppercaseLineRaw);
    Vec3 offset(float(raw.x) * scale.x, float(raw.y) * scale.y, 0);
    if (bPixelScaling)
        offset = pixelSnap(*renderable, offset);

    // Text follows its caller's placement: it is neither culled on its own
    // nor marked or hit-tested as an object.
    Renderable placed;
    placed.bSkipVisibility = true;
    placed.color = renderable->color;
    placed.position = offset;
    placed.scale = scale;
    placed.setPostMatrix(&renderable->xform);

    // Accents must come first: they hang off the transform of `placed`, which both ways of drawing
    // the letters move along the line. Cached rows hold no accents, so this step is needed for
    // them too.
    drawAccents(placed, text);
    const bool bDirect = !pCache || !bCacheable || !graphics().bEnableFontCache || (flags & FLAG_NO_CACHE) ||
                         text.length() < MIN_CACHED_LENGTH;
    if (bDirect)
        drawGlyphs(placed, text);
    else
        FontCacheEntry::drawLine(findCachedText(text), placed);
}

void FontQuad::drawAccents(Renderable& placed, std::u16string_view text)
{
    int advance = 0;
    for (const char16_t c : text) {
        const Glyph& glyph = getGlyph(c);
        if (glyph.pAccentQuad) {
            Renderable accent;
            accent.bSkipVisibility = true;
            accent.color = placed.color;
            accent.pSkin = glyph.pAccentQuad;
            // The position is in raw units because the transform of `placed` already contains the
            // scale. After two characters with an advance of 11, an accent offset of 3 lands at
            // 25.
            accent.position = Vec3(float(advance + glyph.accentOffsetX), float(glyph.accentOffsetY), 0);
            accent.setPostMatrix(&placed.xform);
            accent.render();
        }
        advance += getAdvance(c);
    }
}

void FontQuad::drawGlyphs(Renderable& placed, std::u16string_view text)
{
    for (const char16_t c : text) {
        if (Quad* image = getGlyph(c).pBaseQuad) {
            placed.pSkin = image;
            placed.updateVisuals();
            placed.render();
        }
        // Here `placed` itself moves, in its parent's units, so the raw advance has to be scaled.
        // A character without an image only advances.
        placed.position.x += float(getAdvance(c)) * scale.x;
    }
}

void FontQuad::drawText(float x, float y, float z, uint32_t color, int flags, std::u16string_view text)
{
    Renderable renderable;
    renderable.color = color;
    renderable.position = {x, y, z};
    renderable.updateVisuals();
    renderText(&renderable, flags, text);
}

// The shadow is drawn first so that the text covers it. The renderable is borrowed for it:
// position and colour are put back and the visuals updated before the text is drawn, and the
// caller gets it back as it was.
void FontQuad::drawTextShadowed(Renderable* renderable, int flags, const Vec3& shadowOffset, uint32_t shadowColor,
                                std::u16string_view text)
{
    if (graphics().bTextShadows) {
        const Vec3 position = renderable->position;
        const uint32_t color = renderable->color;
        renderable->position = position + shadowOffset;
        renderable->color = shadowColor;
        renderable->updateVisuals();
        renderText(renderable, flags, text);
        renderable->position = position;
        renderable->color = color;
        renderable->updateVisuals();
    }
    renderText(renderable, flags, text);
}

void FontQuad::drawTextShadowedAt(float x, float y, float z, uint32_t color, const Vec3& shadowOffset,
                                  uint32_t shadowColor, std::u16string_view text)
{
    Renderable renderable;
    renderable.color = color;
    renderable.position = {x, y, z};
    renderable.updateVisuals();
    drawTextShadowed(&renderable, FontGDI::FLAG_CENTER | FontGDI::FLAG_RAISE_LINE, shadowOffset, shadowColor, text);
}

// The text alone is the key. A glyph whose image or spacing changes later keeps its old look in
// lines already cached until they expire or the cache is rebuilt.
FontCacheEntry* FontQuad::findCachedText(std::u16string_view text)
{
    if (FontCacheEntry* entry = pCache->findText(text))
        return entry;
    return cacheText(text);
}

FontCacheEntry* FontQuad::cacheText(std::u16string_view text)
{
    return pCache->cacheTextFromFontQuad(this, text);
}
