// Backgrounds: tiling starfields, the galaxy, the world map, the logos.

#include "Art.h"
#include "EarthSurface.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Paints a field pixel by pixel over the whole frame (the frame's own
// pixels, seamless when the noise period divides the frame); colourAt takes
// the pixel's place from 0 to 1 across and down.
void noiseField(cairo_t* cr, const Frame& f, const std::function<Colour(double, double)>& colourAt)
{
    const int w = int(f.width), h = int(f.height);
    paintPixels(cr, -f.width / 2, -f.height / 2, w, h, [&](double x, double y) {
        return colourAt(std::floor(x + f.width / 2) / w, std::floor(y + f.height / 2) / h);
    });
}

// Shown tiled across the whole view, so no feature may stand out enough to
// be seen repeating: a faint fine-grained nebula and many small stars of
// similar weight, with only a few brighter ones.
void starfield(cairo_t* cr, const Frame& f, const Colour& tint, uint32_t seed, bool hyperspace)
{
    noiseField(cr, f, [&](double u, double v) {
        const double n = fractalNoise(u * 6, v * 6, 6, seed, 5);
        // Menu text stands on it too: the clouds stay dark.
        const double cloud = std::pow(std::clamp((n - 0.35) * 1.6, 0.0, 1.0), 1.4) * 0.24;
        return palette::space.mix(tint, cloud);
    });
    Dice dice(seed);
    cairo_translate(cr, -f.width / 2, -f.height / 2);
    // As many stars to the area as 600 on a 512-pixel square (half as many
    // streaks, which are longer).
    const int stars = int((hyperspace ? 300 : 600) * f.width * f.height / (512.0 * 512.0));
    for (int i = 0; i < stars; ++i) {
        const double x = dice.range(0, f.width), y = dice.range(0, f.height);
        const double size = std::pow(dice.next(), 6) * 1.8 + 0.35;
        const Colour c = palette::white.mix(dice.next() < 0.5 ? palette::glass : hex(0xFFE2B0), dice.next() * 0.6);
        const double brightness = 0.35 + 0.55 * dice.next();
        drawWrapped(cr, f.width, f.height, [&] {
            if (hyperspace) {
                // Streaks along y: the field scrolls fast past the ship.
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, M_PI / 2);
                streak(cr, -size * 14, size * 14, size * 1.6, c.alpha(brightness));
                cairo_restore(cr);
            } else {
                glow(cr, x, y, size * 2.2, c.alpha(brightness), 0.25);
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
        // Two arms wind out of the middle; near it they blend into a round,
        // bright bulge instead of meeting in a point.
        const double wound = 0.5 + 0.5 * std::cos(2 * angle - 14 * r);
        const double arm = 1 + (wound - 1) * (1 - std::exp(-std::pow(r / 0.09, 2)));
        const double n = fractalNoise(u * 8, v * 8, 8, 77, 4);
        const double bx = x * f.width / f.height / 1.4;
        const double bulge = std::exp(-(bx * bx + y * y) / (0.1 * 0.1));
        const double light = std::clamp((arm * 0.7 + n * 0.5) * std::exp(-r * 5.5) * 1.8 + bulge * 0.9, 0.0, 1.0);
        const Colour core = hex(0xFFE9C2), rim = hex(0x5B3BB8);
        return palette::space.mix(rim.mix(core, std::max(std::exp(-r * 9), bulge)), light);
    });
    // As many stars to the area as a 512-pixel square with 260.
    const int stars = int(260 * f.width * f.height / (512.0 * 512.0));
    Dice dice(5);
    for (int i = 0; i < stars; ++i)
        glow(cr, dice.range(-f.width / 2, f.width / 2), dice.range(-f.height / 2, f.height / 2),
             dice.range(0.8, 2.5), palette::white.alpha(0.8), 0.3);
}

// The Earth in the projection the map widget assumes: equirectangular,
// longitude -180 at the west edge, north at the top.
void worldMap(cairo_t* cr, const Frame& f)
{
    const EarthSurface surface(int(f.width), int(f.height));
    noiseField(cr, f, [&](double u, double v) { return surface.at(u, v); });
    // A faint graticule every 30 degrees.
    cairo_set_line_width(cr, 0.6);
    setColour(cr, palette::white.alpha(0.18));
    for (int lon = -150; lon < 180; lon += 30) {
        cairo_move_to(cr, lon / 360.0 * f.width, -f.height / 2);
        cairo_line_to(cr, lon / 360.0 * f.width, f.height / 2);
    }
    for (int lat = -60; lat <= 60; lat += 30) {
        cairo_move_to(cr, -f.width / 2, -lat / 180.0 * f.height);
        cairo_line_to(cr, f.width / 2, -lat / 180.0 * f.height);
    }
    cairo_stroke(cr);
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

// The back is a finished logo on its own (it shows alone for the first
// seconds): the name in plain steel over a swoosh, in a glow that fades out
// well inside the frame. The front lights the same letters up.
void logo(cairo_t* cr, const Frame& f)
{
    constexpr double LETTER_SIZE = 92, BASELINE = 32;
    if (f.index == 0) {
        cairo_save(cr);
        cairo_scale(cr, 1, 0.28);
        glow(cr, 0, 0, f.width * 0.46, palette::playerDeep.alpha(0.6));
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, 8);
        cairo_scale(cr, 1, 0.2);
        circlePath(cr, 0, 0, f.width * 0.44);
        circlePath(cr, 12, -34, f.width * 0.42);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        setColour(cr, palette::flame.alpha(0.9));
        cairo_fill(cr);
        cairo_restore(cr);
        lettering(cr, "KESTROV", LETTER_SIZE, BASELINE, palette::steelLight, palette::steelDark);
        return;
    }
    lettering(cr, "KESTROV", LETTER_SIZE, BASELINE, palette::hull, palette::player);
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
                        // The glow fades out inside the frame, which is 128 high.
                        glow(cr, 0, -14, 48, palette::gold.alpha(0.4));
                        starPath(cr, 0, -18, 6, 30, 12);
                        shadedFill(cr, palette::gold, 0, -18, 30, 2);
                        lettering(cr, "TESSAMO", 34, 48, palette::hull, palette::steel);
                    },
                    {}};
}
