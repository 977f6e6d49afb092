#include "ContactSheet.h"

#include "Paint.h"

#include <algorithm>

namespace {

constexpr int SHEET_WIDTH = 1600;
constexpr int PAGE_HEIGHT = 1100;
constexpr int GAP = 12;
constexpr int LABEL = 14;
// Larger pictures are shown halved so that the sheet stays readable.
constexpr int MAX_SIDE = 512;

cairo_surface_t* surfaceOf(const MemoryImageFile& image)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.pixel(x, y);
            const uint32_t a = p >> 24;
            const auto channel = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255; };
            row[x] = a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

double scaleOf(const MemoryImageFile& image)
{
    return std::max(image.width, image.height) > MAX_SIDE ? 0.5 : 1.0;
}

// Pictures are placed in rows, rows on pages of at most PAGE_HEIGHT.
struct Place {
    size_t texture;
    double x, y, scale;
};

std::vector<std::vector<Place>> paginate(const std::vector<ForgedTexture>& textures, std::vector<int>& heights)
{
    std::vector<std::vector<Place>> pages(1);
    double x = GAP, y = GAP, rowHeight = 0;
    for (size_t i = 0; i < textures.size(); ++i) {
        const double scale = scaleOf(textures[i].image);
        const double w = textures[i].image.width * scale;
        const double h = textures[i].image.height * scale + LABEL;
        if (x + w > SHEET_WIDTH - GAP && x > GAP) {
            x = GAP;
            y += rowHeight + GAP;
            rowHeight = 0;
        }
        if (y + h > PAGE_HEIGHT && y > GAP) {
            heights.push_back(int(y + rowHeight + GAP));
            pages.emplace_back();
            x = GAP;
            y = GAP;
            rowHeight = 0;
        }
        pages.back().push_back({i, x, y, scale});
        x += std::max(w, 90.0) + GAP;
        rowHeight = std::max(rowHeight, h);
    }
    heights.push_back(int(y + rowHeight + GAP));
    return pages;
}

void drawPicture(cairo_t* cr, const ForgedTexture& texture, const Place& place)
{
    const double w = texture.image.width * place.scale;
    const double h = texture.image.height * place.scale;
    setColour(cr, hex(0xC8CCD8));
    cairo_move_to(cr, place.x, place.y + 10);
    cairo_show_text(cr, texture.entry->name.c_str());
    const double top = place.y + LABEL;
    // Checkerboard under transparent pixels.
    for (int cy = 0; cy * 8 < h; ++cy) {
        for (int cx = 0; cx * 8 < w; ++cx) {
            setColour(cr, (cx + cy) % 2 ? hex(0x3A3D4C) : hex(0x2C2E3B));
            cairo_rectangle(cr, place.x + cx * 8, top + cy * 8, std::min(8.0, w - cx * 8), std::min(8.0, h - cy * 8));
            cairo_fill(cr);
        }
    }
    cairo_surface_t* picture = surfaceOf(texture.image);
    cairo_save(cr);
    cairo_translate(cr, place.x, top);
    cairo_scale(cr, place.scale, place.scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    // Frame borders, faintly.
    setColour(cr, hex(0xFFFFFF, 0.12));
    cairo_set_line_width(cr, 1 / place.scale);
    for (const SkinRegion& skin : texture.description.skins) {
        cairo_rectangle(cr, skin.left + 0.5, skin.top + 0.5, skin.width - 1, skin.height - 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_surface_destroy(picture);
}

}  // namespace

std::vector<std::string> writeContactSheet(const std::vector<ForgedTexture>& textures, const std::string& pngPath)
{
    std::vector<int> heights;
    const std::vector<std::vector<Place>> pages = paginate(textures, heights);
    const std::string stem = pngPath.size() > 4 ? pngPath.substr(0, pngPath.size() - 4) : pngPath;
    std::vector<std::string> written;
    for (size_t page = 0; page < pages.size(); ++page) {
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SHEET_WIDTH, heights[page]);
        cairo_t* cr = cairo_create(sheet);
        setColour(cr, hex(0x202230));
        cairo_paint(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        for (const Place& place : pages[page])
            drawPicture(cr, textures[place.texture], place);
        cairo_destroy(cr);
        const std::string path = page == 0 ? pngPath : stem + "-" + std::to_string(page + 1) + ".png";
        if (cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS)
            written.push_back(path);
        cairo_surface_destroy(sheet);
    }
    return written;
}
