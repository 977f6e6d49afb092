#include "FontForge.h"

#include "FontIcons.h"
#include "GlyphRasteriser.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace {

// Pages stay within what a texture holds without being cut into tiles.
constexpr int PAGE_SIZE = 512;
// Free pixels between cells, so that filtering never mixes neighbours.
constexpr int CELL_GAP = 1;

constexpr char16_t DOTLESS_I = 0x0131;
constexpr char16_t SPACE = 0x20;

// The languages of the Western page compose their accented letters, placed
// by the loader's fixed capital and lower-case lines, so the cells of a font
// that composes keep the capitals on that line there (an accented capital's
// own cell loses what rises above the line). Elsewhere accented capitals are
// cells of their own and the cells make room above the capitals for them.
bool keepsCapitalLine(const BitmapFontSpec& font, int codePage)
{
    return font.bComposes && codePage == 1252;
}

// The dark edge of outlined and edged fonts and the cool grey at the foot of
// shaded ones.
constexpr uint32_t OUTLINE_RGB = 0x161428;
constexpr uint32_t SHADE_RGB = 0xC4CEE0;

uint32_t channel(uint32_t rgb, int shift)
{
    return (rgb >> shift) & 0xFF;
}

uint32_t mixRgb(uint32_t from, uint32_t to, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double value = channel(from, shift) + (double(channel(to, shift)) - channel(from, shift)) * t;
        out |= uint32_t(std::lround(value)) << shift;
    }
    return out;
}

// The glyph with a dark edge r pixels wide all round it, which widens the
// picture by r on every side.
GlyphBitmap surround(const GlyphBitmap& styled, int r)
{
    GlyphBitmap outlined(styled.width + 2 * r, styled.height + 2 * r, styled.left - r, styled.top + r,
                         styled.advance);
    const auto coverage = [&](int x, int y) -> uint32_t {
        return x >= 0 && y >= 0 && x < styled.width && y < styled.height ? styled.alpha(x, y) : 0;
    };
    for (int y = 0; y < outlined.height; ++y) {
        for (int x = 0; x < outlined.width; ++x) {
            uint32_t edge = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (dx * dx + dy * dy <= r * r + 1)
                        edge = std::max(edge, coverage(x - r + dx, y - r + dy));
            const uint32_t fill = coverage(x - r, y - r);
            if (edge == 0)
                continue;
            // Straight alpha: the fill over the edge colour, weighted by coverage.
            const uint32_t fillRgb = fill ? styled.at(x - r, y - r) & 0xFFFFFF : 0;
            const double t = double(fill) / double(edge);
            outlined.at(x, y) = edge << 24 | mixRgb(OUTLINE_RGB, fillRgb, t);
        }
    }
    return outlined;
}

// A glyph in the font's look: its shape sets its cell and metrics, its
// picture is what the cell shows. They differ for an edged font, whose dark
// edge lies round the shape inside the same cell.
struct StyledGlyph {
    GlyphBitmap shape;
    GlyphBitmap picture;
};

// Gives a white glyph the font's look: the shaded fill, then the outline
// around it, then the edge.
StyledGlyph applyLook(const GlyphBitmap& glyph, const BitmapFontSpec& font, int capitalHeight)
{
    GlyphBitmap styled = glyph;
    if (font.bShaded) {
        for (int y = 0; y < styled.height; ++y) {
            const double rowsAbove = styled.top - y - 0.5;
            const double t = std::clamp(rowsAbove / std::max(1, capitalHeight), 0.0, 1.0);
            const uint32_t rgb = mixRgb(SHADE_RGB, 0xFFFFFF, t);
            for (int x = 0; x < styled.width; ++x)
                styled.at(x, y) = (styled.at(x, y) & 0xFF000000u) | rgb;
        }
    }
    if (font.outline > 0)
        styled = surround(styled, font.outline);
    GlyphBitmap picture = font.edge > 0 ? surround(styled, font.edge) : styled;
    return {std::move(styled), std::move(picture)};
}

// The styled glyphs of one font, rendered once and shared by its code pages.
class FontGlyphs {
public:
    FontGlyphs(const BitmapFontSpec& font, std::unique_ptr<GlyphRasteriser> rasteriser)
        : font(font), rasteriser(std::move(rasteriser))
    {
        const std::optional<GlyphBitmap> capital = this->rasteriser->render(U'H');
        capitalHeight = capital ? capital->top : font.pixelSize;
        const StyledGlyph* styledCapital = glyph(U'H');
        capitalTop = styledCapital ? styledCapital->shape.top : capitalHeight;
    }

    const BitmapFontSpec& spec() const { return font; }
    // Rows from the baseline up to the top of the styled capitals.
    int capitalLine() const { return capitalTop; }

    const StyledGlyph* glyph(char32_t character)
    {
        return styled(glyphs, character, [&] { return rasteriser->render(character); });
    }

    const StyledGlyph* icon(char16_t code)
    {
        return styled(icons, code, [&] { return drawFontIcon(code, capitalHeight); });
    }

private:
    // Draws a white glyph once and keeps it in the font's look; null when
    // there is none.
    template <typename Key, typename Draw>
    const StyledGlyph* styled(std::map<Key, std::optional<StyledGlyph>>& cache, Key key, const Draw& draw)
    {
        auto found = cache.find(key);
        if (found == cache.end()) {
            const std::optional<GlyphBitmap> drawn = draw();
            std::optional<StyledGlyph> look;
            if (drawn)
                look = applyLook(*drawn, font, capitalHeight);
            found = cache.emplace(key, std::move(look)).first;
        }
        return found->second ? &*found->second : nullptr;
    }

    const BitmapFontSpec& font;
    std::unique_ptr<GlyphRasteriser> rasteriser;
    int capitalHeight = 0;
    int capitalTop = 0;
    std::map<char32_t, std::optional<StyledGlyph>> glyphs;
    std::map<char16_t, std::optional<StyledGlyph>> icons;
};

// How a cell frames its glyph: a letter in the full line, or an accent that
// the font composes over letters.
enum class CellKind { Glyph, RaisedAccent, PlacedAccent };

// One cell of a page: its size and where its glyph's picture goes in it.
struct Cell {
    const GlyphBitmap* glyph = nullptr;
    int width = 1;
    int height = 1;
    int glyphX = 0;
    int glyphY = 0;
};

// What the cell of a code-page position shows. Positions without a
// character of their own (the space, control codes, bytes the page leaves
// undefined) get an empty cell.
const StyledGlyph* cellGlyph(FontGlyphs& glyphs, const CodePage& codePage, int position)
{
    const char16_t character = codePage.characters[size_t(position)];
    if (isFontIcon(character))
        return glyphs.icon(character);
    if (position == DOTLESS_I_POSITION)
        return glyphs.glyph(DOTLESS_I);
    if (character <= SPACE || !codePage.contains(character))
        return nullptr;
    return glyphs.glyph(character);
}

CellKind accentKind(int codePage, char16_t character)
{
    for (const CompositeChar& composite : compositeChars(codePage))
        if (composite.accent == character)
            return composite.bOwnPlace ? CellKind::PlacedAccent : CellKind::RaisedAccent;
    return CellKind::Glyph;
}

// Rows of the baseline below a cell's top, and the cells' height.
struct LineMetrics {
    int baseline = 0;
    int height = 0;
};

LineMetrics lineMetrics(FontGlyphs& glyphs, const std::vector<const StyledGlyph*>& pictures, int codePage)
{
    LineMetrics metrics;
    metrics.baseline = glyphs.spec().uppercaseLine + glyphs.capitalLine();
    const bool bCapitalLine = keepsCapitalLine(glyphs.spec(), codePage);
    int descent = 0;
    for (const StyledGlyph* picture : pictures) {
        if (!picture)
            continue;
        const GlyphBitmap& shape = picture->shape;
        if (!bCapitalLine)
            metrics.baseline = std::max(metrics.baseline, shape.top);
        descent = std::max(descent, shape.height - shape.top);
    }
    metrics.height = metrics.baseline + descent;
    return metrics;
}

Cell shapeCell(const GlyphBitmap* glyph, CellKind kind, const LineMetrics& line, int glyphSpacing)
{
    Cell cell;
    cell.height = line.height;
    if (!glyph)
        return cell;
    if (!glyph->hasInk()) {
        // A blank such as the no-break space still moves the pen on.
        cell.width = std::max(1, glyph->advance - glyphSpacing);
        return cell;
    }
    cell.glyph = glyph;
    if (kind == CellKind::RaisedAccent) {
        // Just the mark: the font raises it over the letter by its height.
        cell.width = glyph->width;
        cell.height = glyph->height;
        return cell;
    }
    cell.glyphY = line.baseline - glyph->top;
    if (kind == CellKind::PlacedAccent) {
        // The mark at its place below the line's top, as narrow as it is.
        cell.width = glyph->width;
        cell.height = std::clamp(cell.glyphY + glyph->height, 1, line.height);
        return cell;
    }
    // The pen starts at the cell's left edge unless the ink reaches further
    // left; the cell plus the font's spacing advances like the face does.
    const int left = std::min(0, glyph->left);
    const int right = std::max({glyph->left + glyph->width, glyph->advance - glyphSpacing, left + 1});
    cell.width = right - left;
    cell.glyphX = glyph->left - left;
    return cell;
}

// The cell the glyph's shape needs, showing its picture: an edge round the
// shape stays within the cell, cut where the shape meets the cell's border.
Cell makeCell(const StyledGlyph* glyph, CellKind kind, const LineMetrics& line, int glyphSpacing)
{
    Cell cell = shapeCell(glyph ? &glyph->shape : nullptr, kind, line, glyphSpacing);
    if (!cell.glyph)
        return cell;
    cell.glyph = &glyph->picture;
    cell.glyphX += glyph->picture.left - glyph->shape.left;
    cell.glyphY += glyph->shape.top - glyph->picture.top;
    return cell;
}

void drawCell(const Cell& cell, PixelImage& image, int left, int top)
{
    if (!cell.glyph)
        return;
    for (int y = 0; y < cell.glyph->height; ++y) {
        const int cellY = cell.glyphY + y;
        if (cellY < 0 || cellY >= cell.height)
            continue;
        for (int x = 0; x < cell.glyph->width; ++x) {
            const int cellX = cell.glyphX + x;
            if (cellX >= 0 && cellX < cell.width && cell.glyph->alpha(x, y))
                image.pixel(left + cellX, top + cellY) = cell.glyph->at(x, y);
        }
    }
}

// Transparent white behind white glyphs keeps their filtered edges white;
// outlined and edged glyphs end in their dark edge.
uint32_t pageBackground(const BitmapFontSpec& font)
{
    return font.outline > 0 || font.edge > 0 ? 0u : 0x00FFFFFFu;
}

ForgedFontPage makePage(const BitmapFontSpec& font, int codePage, int number, const std::vector<Cell>& cells,
                        const std::vector<SkinRegion>& regions)
{
    ForgedFontPage page;
    page.file = fontPageFile(codePage, font, number);
    for (const SkinRegion& region : regions) {
        page.description.imageWidth = std::max(page.description.imageWidth, region.left + region.width);
        page.description.imageHeight = std::max(page.description.imageHeight, region.top + region.height);
    }
    page.description.bHasAlpha = true;
    page.description.skins = regions;
    page.image = PixelImage(page.description.imageWidth, page.description.imageHeight);
    page.image.bHasAlpha = true;
    std::fill(page.image.pixels.begin(), page.image.pixels.end(), pageBackground(font));
    for (size_t i = 0; i < cells.size(); ++i)
        drawCell(cells[i], page.image, regions[i].left, regions[i].top);
    return page;
}

// Fills pages row by row; a row is as tall as the line, and a page ends when
// the next row would not fit.
bool packPages(const BitmapFontSpec& font, int codePage, const std::vector<Cell>& cells, int lineHeight,
               std::vector<ForgedFontPage>& pages, std::string& error)
{
    std::vector<Cell> pageCells;
    std::vector<SkinRegion> regions;
    int x = 0;
    int y = 0;
    for (const Cell& cell : cells) {
        if (x + cell.width > PAGE_SIZE) {
            x = 0;
            y += lineHeight + CELL_GAP;
        }
        if (y + lineHeight > PAGE_SIZE) {
            pages.push_back(makePage(font, codePage, int(pages.size()) + 1, pageCells, regions));
            pageCells.clear();
            regions.clear();
            y = 0;
        }
        regions.push_back({x, y, cell.width, cell.height, 0, 0});
        pageCells.push_back(cell);
        x += cell.width + CELL_GAP;
    }
    if (!pageCells.empty())
        pages.push_back(makePage(font, codePage, int(pages.size()) + 1, pageCells, regions));
    if (font.bSinglePage && pages.size() > 1) {
        error = std::string(font.name) + " needs more than its one page";
        return false;
    }
    return true;
}

bool forgePages(FontGlyphs& glyphs, const CodePage& codePage, std::vector<ForgedFontPage>& pages,
                std::string& error)
{
    const BitmapFontSpec& font = glyphs.spec();
    std::vector<const StyledGlyph*> pictures;
    for (int position = font.firstPosition; position < 256; ++position)
        pictures.push_back(cellGlyph(glyphs, codePage, position));
    const LineMetrics line = lineMetrics(glyphs, pictures, codePage.number);

    std::vector<Cell> cells;
    for (int position = font.firstPosition; position < 256; ++position) {
        const char16_t character = codePage.characters[size_t(position)];
        const CellKind kind = accentKind(codePage.number, character);
        const StyledGlyph* picture = pictures[size_t(position - font.firstPosition)];
        if (kind != CellKind::Glyph && (!picture || !picture->shape.hasInk())) {
            error = std::string(font.name) + " has no accent glyph for a composed letter";
            return false;
        }
        cells.push_back(makeCell(picture, kind, line, font.glyphSpacing));
    }
    return packPages(font, codePage.number, cells, line.height, pages, error);
}

std::unique_ptr<FontGlyphs> openGlyphs(const BitmapFontSpec& font, std::string& error)
{
    std::unique_ptr<GlyphRasteriser> rasteriser = GlyphRasteriser::open(FORGE_FONT_FACE, font.pixelSize);
    if (!rasteriser) {
        error = std::string("cannot open the font face ") + FORGE_FONT_FACE;
        return nullptr;
    }
    return std::make_unique<FontGlyphs>(font, std::move(rasteriser));
}

}  // namespace

const std::vector<BitmapFontSpec>& bitmapFonts()
{
    // In the loader's order. The capital and lower-case lines and the spacing
    // are the loader's; the sizes give those lines their meaning.
    static const std::vector<BitmapFontSpec> fonts = {
        {"fontTiny", "font-tiny", 0x21, true, 9, 1, 0, 0, 0, 0, false, false},
        {"fontSmall", "font-small", 0, false, 12, 1, 2, 4, 0, 1, false, true},
        {"fontSmallOutline", "font-small-outline", 0, false, 12, -1, 3, 5, 1, 0, false, true},
        {"fontMedium", "font-medium", 0, false, 17, 0, 3, 5, 0, 1, false, true},
        {"fontLarge", "font-large", 0, false, 32, 1, 5, 11, 2, 0, true, true},
    };
    return fonts;
}

const BitmapFontSpec* findBitmapFont(std::string_view name)
{
    for (const BitmapFontSpec& font : bitmapFonts())
        if (font.name == name)
            return &font;
    return nullptr;
}

std::string fontPageFile(int codePage, const BitmapFontSpec& font, int page)
{
    return "gfx/font/" + std::to_string(codePage) + "/" + font.fileBase + "-" + std::to_string(page) + ".tga";
}

bool forgeFontPages(const BitmapFontSpec& font, const CodePage& codePage, std::vector<ForgedFontPage>& pages,
                    std::string& error)
{
    std::unique_ptr<FontGlyphs> glyphs = openGlyphs(font, error);
    return glyphs && forgePages(*glyphs, codePage, pages, error);
}

bool forgeFonts(const SinkChooser& sinks, std::string& error)
{
    // One thread per font; the pages reach the sinks in a fixed order.
    const std::vector<BitmapFontSpec>& fonts = bitmapFonts();
    struct Result {
        std::vector<std::vector<ForgedFontPage>> pages;  // by code page
        std::string error;
    };
    std::vector<Result> results(fonts.size());
    std::vector<std::thread> threads;
    for (size_t f = 0; f < fonts.size(); ++f) {
        threads.emplace_back([&fonts, &results, f] {
            Result& result = results[f];
            std::unique_ptr<FontGlyphs> glyphs = openGlyphs(fonts[f], result.error);
            if (!glyphs)
                return;
            for (const int number : FONT_CODE_PAGES) {
                std::vector<ForgedFontPage>& pages = result.pages.emplace_back();
                if (!forgePages(*glyphs, *findCodePage(number), pages, result.error))
                    return;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (const Result& result : results) {
        if (!result.error.empty()) {
            error = result.error;
            return false;
        }
    }
    for (size_t c = 0; c < FONT_CODE_PAGES.size(); ++c) {
        ArchiveSink& sink = sinks(std::to_string(FONT_CODE_PAGES[c]));
        for (const Result& result : results) {
            for (const ForgedFontPage& page : result.pages[c]) {
                sink.add(page.file, page.image.encodeTGA());
                sink.add(page.file + ".preload", page.description.encodePreload());
            }
        }
    }
    return true;
}
