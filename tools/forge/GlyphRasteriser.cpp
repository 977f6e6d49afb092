/*
 * Wraps one FreeType library and one face: open sets up both or returns null, and render copies
 * FreeType's grey coverage into a GlyphBitmap.
 */
#include "GlyphRasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

struct GlyphRasteriser::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // The face has to go before the library it came from. Null checks let a half-finished open
    // clean up through this same destructor.
    ~Handles()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

std::unique_ptr<GlyphRasteriser> GlyphRasteriser::open(const std::string& fontFile, int pixelSize)
{
    auto handles = std::make_unique<Handles>();
    if (pixelSize <= 0 || FT_Init_FreeType(&handles->library) != 0)
        return nullptr;
    if (FT_New_Face(handles->library, fontFile.c_str(), 0, &handles->face) != 0) {
        handles->face = nullptr;
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(handles->face, 0, FT_UInt(pixelSize)) != 0)
        return nullptr;
    return std::unique_ptr<GlyphRasteriser>(new GlyphRasteriser(std::move(handles)));
}

GlyphRasteriser::GlyphRasteriser(std::unique_ptr<Handles> handles) : handles(std::move(handles)) {}

GlyphRasteriser::~GlyphRasteriser() = default;

std::optional<GlyphBitmap> GlyphRasteriser::render(char32_t character) const
{
    const FT_UInt index = FT_Get_Char_Index(handles->face, character);
    // Index 0 stands for the font's missing-glyph shape, which must not pass for the character.
    if (index == 0 || FT_Load_Glyph(handles->face, index, FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(handles->face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return std::nullopt;
    const FT_GlyphSlot slot = handles->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return std::nullopt;
    // FreeType gives the advance in 64ths of a pixel: 423 / 64 is about 6.6 and rounds to 7.
    GlyphBitmap glyph(int(bitmap.width), int(bitmap.rows), slot->bitmap_left, slot->bitmap_top,
                      int(std::lround(slot->advance.x / 64.0)));
    // Rows lie pitch bytes apart, which can be more than the width.
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.at(x, y) = whiteAt(bitmap.buffer[y * bitmap.pitch + x]);
    return glyph;
}
