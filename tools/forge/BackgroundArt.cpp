// Backgrounds: tiling starfields, the galaxy, the world map, the logos.

#include "Art.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Paints a noise field pixel by pixel (the frame's own pixels, seamless when
// the noise period divides the frame).
void noiseField(cairo_t* cr, const Frame& f, const std::function<Colour(double, double)>& colourAt)
{
    const int w = int(f.width), h = int(f.height);
    cairo_surface_t* field = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(field);
    const int stride = cairo_image_surface_get_stride(field);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const Colour c = colourAt(double(x) / w, double(y) / h);
            const auto byte = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
            const double a = std::clamp(c.a, 0.0, 1.0);
            row[x] = byte(a) << 24 | byte(c.r * a) << 16 | byte(c.g * a) << 8 | byte(c.b * a);
        }
    }
    cairo_surface_mark_dirty(field);
    cairo_set_source_surface(cr, field, -f.width / 2, -f.height / 2);
    cairo_paint(cr);
    cairo_surface_destroy(field);
}

void starfield(cairo_t* cr, const Frame& f, const Colour& tint, uint32_t seed, bool hyperspace)
{
    noiseField(cr, f, [&](double u, double v) {
        const double n = fractalNoise(u * 4, v * 4, 4, seed, 4);
        const double cloud = std::pow(std::clamp((n - 0.45) * 2.2, 0.0, 1.0), 1.6) * 0.55;
        return palette::space.mix(tint, cloud);
    });
    Dice dice(seed);
    cairo_translate(cr, -f.width / 2, -f.height / 2);
    for (int i = 0; i < 140; ++i) {
        const double x = dice.range(0, f.width), y = dice.range(0, f.height);
        const double size = std::pow(dice.next(), 4) * 2.2 + 0.4;
        const Colour c = palette::white.mix(dice.next() < 0.5 ? palette::glass : hex(0xFFE2B0), dice.next() * 0.6);
        drawWrapped(cr, f.width, f.height, [&] {
            if (hyperspace) {
                // Streaks along y: the field scrolls fast past the ship.
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, M_PI / 2);
                streak(cr, -size * 14, size * 14, size * 1.6, c.alpha(0.8));
                cairo_restore(cr);
            } else {
                glow(cr, x, y, size * 2.2, c.alpha(0.9), 0.25);
                if (size > 2)
                    highlight(cr, x, y, size * 4, 0.6, 0.5);
            }
        });
    }
}

Art starfieldArt(Colour tint, uint32_t seed, bool hyperspace = false)
{
    return {[=](cairo_t* cr, const Frame& f) { starfield(cr, f, tint, seed, hyperspace); }, {}};
}

void galaxy(cairo_t* cr, const Frame& f)
{
    noiseField(cr, f, [&](double u, double v) {
        const double x = u - 0.5, y = v - 0.5;
        const double r = std::sqrt(x * x + y * y);
        const double angle = std::atan2(y, x);
        const double arm = 0.5 + 0.5 * std::cos(2 * angle - 14 * r);
        const double n = fractalNoise(u * 8, v * 8, 8, 77, 4);
        const double light = std::clamp((arm * 0.7 + n * 0.5) * std::exp(-r * 5.5) * 1.8, 0.0, 1.0);
        const Colour core = hex(0xFFE9C2), rim = hex(0x5B3BB8);
        return palette::space.mix(rim.mix(core, std::exp(-r * 9)), light);
    });
    // As many stars to the area as a 512-pixel square with 260.
    const int stars = int(260 * f.width * f.height / (512.0 * 512.0));
    Dice dice(5);
    for (int i = 0; i < stars; ++i)
        glow(cr, dice.range(-f.width / 2, f.width / 2), dice.range(-f.height / 2, f.height / 2),
             dice.range(0.8, 2.5), palette::white.alpha(0.8), 0.3);
}

void worldMap(cairo_t* cr, const Frame& f)
{
    noiseField(cr, f, [&](double u, double v) {
        const double n = fractalNoise(u * 6, v * 3, 6, 1234, 5);
        const double lat = std::fabs(v - 0.5) * 2;
        const double land = n - 0.08 * lat;
        if (lat > 0.86)
            return hex(0xE8F2FF);
        if (land < 0.52) {
            const double depth = std::clamp((0.52 - land) * 5, 0.0, 1.0);
            return hex(0x2E7FC8).mix(hex(0x163F7A), depth);
        }
        const double height = std::clamp((land - 0.52) * 4, 0.0, 1.0);
        return hex(0x5DB85A).mix(hex(0xC9B26B), height);
    });
}

void lettering(cairo_t* cr, const char* text, double size, double y, const Colour& top, const Colour& bottom)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, -extents.width / 2 - extents.x_bearing, y);
    cairo_text_path(cr, text);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, size * 0.14);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y - size * 0.8, 0, y);
    cairo_pattern_add_color_stop_rgb(fill, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
}

void logo(cairo_t* cr, const Frame& f)
{
    if (f.index == 0) {
        // The back: a glowing swoosh under the lettering.
        glow(cr, 0, 0, f.width * 0.42, palette::playerDeep.alpha(0.55));
        cairo_save(cr);
        cairo_scale(cr, 1, 0.22);
        circlePath(cr, 0, 0, f.width * 0.46);
        circlePath(cr, 10, -30, f.width * 0.44);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        setColour(cr, palette::flame.alpha(0.9));
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    lettering(cr, "KESTROV", 92, 32, palette::hull, palette::player);
    highlight(cr, -90, -22, 90, 6, 0.35);
}

}  // namespace

void addBackgroundArt(ArtTable& t)
{
    t["starfield"] = starfieldArt(hex(0x2A3A8C), 11);
    t["starfieldRed"] = starfieldArt(hex(0x8C2A3A), 12);
    t["starfieldGreen"] = starfieldArt(hex(0x2A7A4C), 13);
    t["starfieldCyan"] = starfieldArt(hex(0x2A7C8C), 14);
    t["starfieldHyperspace"] = starfieldArt(hex(0x4A2A8C), 15, true);
    t["galaxy"] = {galaxy, {}};
    t["worldmap"] = {worldMap, {}};
    t["logo"] = {logo, {}};
    t["tessamo"] = {[](cairo_t* cr, const Frame&) {
                        glow(cr, 0, -10, 70, palette::gold.alpha(0.4));
                        starPath(cr, 0, -18, 6, 30, 12);
                        shadedFill(cr, palette::gold, 0, -18, 30, 2);
                        lettering(cr, "TESSAMO", 34, 48, palette::hull, palette::steel);
                    },
                    {}};
}
