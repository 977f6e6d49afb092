/*
 * Draws a set of textures onto PNG pages. The sizes are laid out first, without any drawing, into
 * places that refer back to the textures by index; each page then gets its own cairo surface, on
 * which every place is drawn as label, checkerboard, picture and frame outlines. Layout and
 * drawing must agree on the label strip's height and on the scale, which travels with each place.
 */
#include "ContactSheet.h"

#include "Paint.h"

#include <algorithm>

namespace {

constexpr int GAP = 12;
// Larger pictures are shown halved so that the sheet stays readable.
constexpr int MAX_SIDE = 512;

// Cairo's ARGB32 wants colour channels multiplied by alpha, so each pixel is converted on the way.
// The caller must destroy the surface returned.
cairo_surface_t* surfaceOf(const PixelImage& image)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        // Rows are found by cairo's stride, which may exceed width * 4.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.pixel(x, y);
            const uint32_t a = p >> 24;
            // Adding 127 rounds to nearest: 201 at alpha 128 gives 101, where plain division would
            // give 100.
            const auto channel = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255; };
            row[x] = a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

void drawPicture(cairo_t* cr, const ForgedTexture& texture, const SheetPlace& place)
{
    const double w = texture.image.width * place.scale;
    const double h = texture.image.height * place.scale;
    setColour(cr, hex(CONTACT_SHEET_LABEL_COLOUR));
    cairo_move_to(cr, place.x, place.y + 10);
    cairo_show_text(cr, texture.entry->name.c_str());
    const double top = place.y + CONTACT_SHEET_LABEL;
    // Checkerboard under transparent pixels.
    constexpr int square = CONTACT_SHEET_CHECKER;
    for (int cy = 0; cy * square < h; ++cy) {
        for (int cx = 0; cx * square < w; ++cx) {
            setColour(cr, (cx + cy) % 2 ? hex(CONTACT_SHEET_CHECKER_LIGHT) : hex(CONTACT_SHEET_CHECKER_DARK));
            // The last squares are trimmed to the picture: at width 20 the third column is 4 wide.
            cairo_rectangle(cr, place.x + cx * square, top + cy * square, std::min(double(square), w - cx * square),
                            std::min(double(square), h - cy * square));
            cairo_fill(cr);
        }
    }
    cairo_surface_t* picture = surfaceOf(texture.image);
    cairo_save(cr);
    // From here on coordinates are the picture's own pixels, so the skin regions need no
    // conversion.
    cairo_translate(cr, place.x, top);
    cairo_scale(cr, place.scale, place.scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    // Frame borders, faintly.
    setColour(cr, hex(0xFFFFFF, 0.12));
    // Divided by the scale so that the line stays one sheet pixel wide: 2 units at scale 0.5.
    cairo_set_line_width(cr, 1 / place.scale);
    for (const SkinRegion& skin : texture.description.skins) {
        // The half-pixel inset centres the stroke on the region's outermost pixels.
        cairo_rectangle(cr, skin.left + 0.5, skin.top + 0.5, skin.width - 1, skin.height - 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_surface_destroy(picture);
}

}  // namespace

// Fills rows left to right and pages top to bottom, keeping the order given. A page's height is
// recorded when it closes, the last one's after the loop, so `heights` matches `pages`; no sizes
// at all still give one page, 24 high.
SheetLayout layoutContactSheet(const std::vector<SheetSize>& sizes)
{
    SheetLayout layout;
    layout.pages.emplace_back();
    double x = GAP, y = GAP, rowHeight = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const double scale = std::max(sizes[i].width, sizes[i].height) > MAX_SIDE ? 0.5 : 1.0;
        const double w = sizes[i].width * scale;
        const double h = sizes[i].height * scale + CONTACT_SHEET_LABEL;
        // A picture that starts a row stays there even if too wide, as wrapping would gain
        // nothing.
        if (x + w > CONTACT_SHEET_WIDTH - GAP && x > GAP) {
            x = GAP;
            y += rowHeight + GAP;
            rowHeight = 0;
        }
        // The first row never moves on, so a very tall picture makes its page taller instead. A
        // tall picture can also break off mid-row; rowHeight then covers the neighbours already
        // placed.
        if (y + h > CONTACT_SHEET_PAGE_HEIGHT && y > GAP) {
            layout.heights.push_back(int(y + rowHeight + GAP));
            layout.pages.emplace_back();
            x = GAP;
            y = GAP;
            rowHeight = 0;
        }
        layout.pages.back().push_back({i, x, y, scale});
        // Narrow pictures still take 90 to leave room for their names.
        x += std::max(w, 90.0) + GAP;
        rowHeight = std::max(rowHeight, h);
    }
    layout.heights.push_back(int(y + rowHeight + GAP));
    return layout;
}

std::string contactSheetPagePath(const std::string& pngPath, size_t page)
{
    // Drops the last four characters unchecked, taking them for the extension: page index 1 of
    // "sheet.png" is "sheet-2.png".
    const std::string stem = pngPath.size() > 4 ? pngPath.substr(0, pngPath.size() - 4) : pngPath;
    return page == 0 ? pngPath : stem + "-" + std::to_string(page + 1) + ".png";
}

std::vector<std::string> writeContactSheet(const std::vector<ForgedTexture>& textures, const std::string& pngPath)
{
    std::vector<SheetSize> sizes;
    // Same order as `textures`, so that place.picture indexes both.
    for (const ForgedTexture& texture : textures)
        sizes.push_back({texture.image.width, texture.image.height});
    const SheetLayout layout = layoutContactSheet(sizes);
    std::vector<std::string> written;
    for (size_t page = 0; page < layout.pages.size(); ++page) {
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, CONTACT_SHEET_WIDTH, layout.heights[page]);
        cairo_t* cr = cairo_create(sheet);
        setColour(cr, hex(CONTACT_SHEET_BACKGROUND));
        cairo_paint(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        for (const SheetPlace& place : layout.pages[page])
            drawPicture(cr, textures[place.picture], place);
        cairo_destroy(cr);
        const std::string path = contactSheetPagePath(pngPath, page);
        // A page that fails to write is left out of the result, and the following ones are still
        // tried.
        if (cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS)
            written.push_back(path);
        cairo_surface_destroy(sheet);
    }
    return written;
}
