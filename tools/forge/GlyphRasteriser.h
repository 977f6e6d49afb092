#pragma once

#include "GlyphBitmap.h"

#include <memory>
#include <optional>
#include <string>

// Rasterises single characters of a font file at one pixel size with
// FreeType, lightly hinted so that small sizes stay crisp on the pixel grid.
// Each rasteriser has a FreeType library of its own and is used by one thread.
class GlyphRasteriser {
public:
    // Null when the file cannot be opened as a font or the size is refused.
    static std::unique_ptr<GlyphRasteriser> open(const std::string& fontFile, int pixelSize);
    ~GlyphRasteriser();
    GlyphRasteriser(const GlyphRasteriser&) = delete;
    GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

    // White glyph; nothing when the font has no glyph for the character.
    std::optional<GlyphBitmap> render(char32_t character) const;

private:
    struct Handles;
    explicit GlyphRasteriser(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> handles;
};
