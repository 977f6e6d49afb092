// Backgrounds: tiling starfields, the galaxy, the world map, the logos.

#include "Art.h"
#include "Coastlines.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

// A box blur of a raster, wrapping east-west and clamped north-south.
std::vector<float> blurred(const std::vector<float>& values, int w, int h, int radius)
{
    std::vector<float> across(values.size()), out(values.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int d = -radius; d <= radius; ++d)
                sum += values[size_t(y * w + (x + d + w) % w)];
            across[size_t(y * w + x)] = sum / float(2 * radius + 1);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int d = -radius; d <= radius; ++d)
                sum += across[size_t(std::clamp(y + d, 0, h - 1) * w + x)];
            out[size_t(y * w + x)] = sum / float(2 * radius + 1);
        }
    return out;
}

// The Earth in the projection the map widget assumes: equirectangular,
// longitude -180 at the west edge, north at the top.
void worldMap(cairo_t* cr, const Frame& f)
{
    static const Coastlines coastlines(FORGE_COASTLINES);
    const int w = int(f.width), h = int(f.height);
    const std::vector<float> land = coastlines.landCover(w, h, 3);
    // Shallow water and lowland follow the shore.
    const std::vector<float> nearLand = blurred(land, w, h, 3);
    const Colour deep = hex(0x123A78), shallow = hex(0x3A8ED6);
    const Colour green = hex(0x4FA851), dry = hex(0xD2B872), ice = hex(0xEEF5FF);
    noiseField(cr, f, [&](double u, double v) {
        const size_t i = size_t(std::min(h - 1, int(v * h)) * w + std::min(w - 1, int(u * w)));
        const double latitude = 90 - v * 180;
        const double grain = fractalNoise(u * 16, v * 8, 16, 1234, 4);
        const Colour water = deep.mix(shallow, std::pow(nearLand[i], 0.6) * 0.8 + grain * 0.12);
        // Deserts in the horse latitudes, ice towards the poles.
        const double band = std::exp(-std::pow((std::fabs(latitude) - 24) / 9, 2));
        Colour ground = green.shade(grain * 0.3 - 0.15).mix(dry, std::clamp(band * (0.4 + grain), 0.0, 1.0));
        ground = ground.mix(ice, std::clamp((std::fabs(latitude) - 62) / 8, 0.0, 1.0));
        // The shore is inked like every outline of the game.
        const double shore = std::clamp(1 - std::fabs(nearLand[i] - 0.5) * 4, 0.0, 1.0) * land[i];
        return water.mix(ground.mix(palette::ink, shore * 0.45), land[i]);
    });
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
