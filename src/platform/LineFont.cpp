/*
 * Turns UTF-16 text into pixel measurements and grey images through FreeType. Opening a font picks
 * a file by face name, scales it so that ascent plus descent fill the requested cell height, and
 * keeps the FreeType face. Measuring and rendering both split the text into code points and skip a
 * character that fails to load; measuring reads cached metrics, while rendering loads and
 * rasterises each glyph anew. Both use the face's single glyph slot although they are const, so
 * calls on one object must not overlap.
 */
#include "platform/LineFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

FT_Library library()
{
    // The initialiser runs once, even when several threads arrive together; if it fails, null
    // stays and open refuses each font.
    static FT_Library instance = [] {
        FT_Library created = nullptr;
        return FT_Init_FreeType(&created) == 0 ? created : nullptr;
    }();
    return instance;
}

const char* fontFileFor(const std::string& faceName)
{
    if (faceName == "Arial")
        return "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    if (faceName == "Impact")
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Code points of a UTF-16 text; a lone surrogate stands for itself.
std::vector<char32_t> codePoints(std::u16string_view text)
{
    std::vector<char32_t> points;
    points.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A high surrogate joins only a low one right behind it: D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600, and the extra ++i steps over the second unit.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            points.push_back(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else {
            points.push_back(unit);
        }
    }
    return points;
}

}  // namespace

struct LineFont::Face {
    // What a measure needs of one character, in whole pixels.
    struct Metrics {
        bool bLoaded = false;
        int advance = 0;
        int bearing = 0;
        int inkWidth = 0;
    };

    // A character's metrics, loaded (and hinted) once: texts drawn every
    // frame are measured every frame, and loading a glyph runs its hinting
    // program.
    const Metrics& metricsOf(char32_t point)
    {
        // A failed load keeps its entry with bLoaded false, so that character is not tried again.
        const auto [at, bNew] = metrics.try_emplace(point);
        if (bNew && FT_Load_Char(handle, point, FT_LOAD_DEFAULT) == 0) {
            const FT_Glyph_Metrics& glyph = handle->glyph->metrics;
            at->second.bLoaded = true;
            at->second.advance = int(handle->glyph->advance.x >> 6);
            // From 1/64 pixels the left edge rounds down and the right edge up, so the ink fits
            // inside: bearing 96 and width 400 give edges 1.5 and 7.75, hence bearing 1 and
            // inkWidth 8 - 1 = 7.
            at->second.bearing = int(std::floor(glyph.horiBearingX / 64.0));
            at->second.inkWidth = int(std::ceil((glyph.horiBearingX + glyph.width) / 64.0)) - at->second.bearing;
        }
        return at->second;
    }

    FT_Face handle = nullptr;
    std::unordered_map<char32_t, Metrics> metrics;
    ~Face()
    {
        if (handle)
            FT_Done_Face(handle);
    }
};

std::unique_ptr<LineFont> LineFont::open(const std::string& faceName, int cellHeight)
{
    if (!library() || cellHeight <= 0)
        return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_New_Face(library(), fontFileFor(faceName), 0, &face->handle) != 0) {
        face->handle = nullptr;
        return nullptr;
    }
    // The cell is the ascent plus the descent of the font's own metrics; the
    // em size follows from the cell height asked for.
    double ascender = face->handle->ascender;
    double descender = -double(face->handle->descender);
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face->handle, FT_SFNT_OS2))) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    // With 1900 units up, 500 down, an em of 2048 and a cell of 20 pixels, the em becomes 20 *
    // 2048 / 2400 = 17.07 pixels and the ascent rounds to 16. The lower bound of 1 prevents a
    // division by zero.
    const double cellUnits = std::max(1.0, ascender + descender);
    const double emPixels = cellHeight * double(face->handle->units_per_EM) / cellUnits;
    // At 72 dpi a point is a pixel, so the size in 1/64 points is emPixels * 64.
    if (FT_Set_Char_Size(face->handle, 0, FT_F26Dot6(std::lround(emPixels * 64)), 72, 72) != 0)
        return nullptr;
    const int ascent = int(std::lround(cellHeight * ascender / cellUnits));
    return std::unique_ptr<LineFont>(new LineFont(std::move(face), cellHeight, ascent));
}

LineFont::LineFont(std::unique_ptr<Face> face, int cellHeight, int ascent)
    : face(std::move(face)), cellHeight(cellHeight), ascent(ascent)
{
}

// Defined here because destroying the unique_ptr needs the complete Face.
LineFont::~LineFont() = default;

LineFont::Extent LineFont::measure(std::u16string_view text) const
{
    Extent extent;
    extent.height = cellHeight;
    const std::vector<char32_t> points = codePoints(text);
    for (size_t i = 0; i < points.size(); ++i) {
        const Face::Metrics& glyph = face->metricsOf(points[i]);
        if (!glyph.bLoaded)
            continue;
        if (i == 0)
            extent.firstA = glyph.bearing;
        // Advance 10, bearing 1 and ink width 7 leave 2. A single character sets both firstA and
        // lastC; empty text leaves both at 0.
        if (i + 1 == points.size())
            extent.lastC = glyph.advance - glyph.bearing - glyph.inkWidth;
        extent.width += glyph.advance;
    }
    return extent;
}

void LineFont::render(std::u16string_view text, uint32_t* pixels, int width, int height, int x) const
{
    std::fill(pixels, pixels + size_t(width) * size_t(height), 0xFF000000u);
    int pen = x;
    for (const char32_t point : codePoints(text)) {
        if (FT_Load_Char(face->handle, point, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->handle->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = ascent - glyph->bitmap_top + int(row);
            if (y < 0 || y >= height)
                continue;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int px = pen + glyph->bitmap_left + int(column);
                if (px < 0 || px >= width)
                    continue;
                const uint32_t coverage = bitmap.buffer[int(row) * bitmap.pitch + int(column)];
                uint32_t& target = pixels[size_t(y) * size_t(width) + size_t(px)];
                // The brighter value wins where glyphs overlap, so a faint edge cannot darken ink
                // already drawn. The low byte serves as the old coverage because the three colour
                // bytes are equal: 0x80 is stored as 0xFF808080.
                if (coverage > (target & 0xFF))
                    target = 0xFF000000u | coverage * 0x010101u;
            }
        }
        pen += int(glyph->advance.x >> 6);
    }
}

}  // namespace platform
