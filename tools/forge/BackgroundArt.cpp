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

// The scenes show the galaxy at one texel a unit with its centre at the
// origin (x right, y up there, y down here). The prologue opens on the view
// round (-800, 0): the core stands in it, and the Solar System lies on an
// arm in its lower left, where the first scene's bubble points and where the
// map's route ends.
constexpr double GALAXY_CORE_X = -600, GALAXY_CORE_Y = -24;
constexpr double SOLAR_SYSTEM_X = -1047, SOLAR_SYSTEM_Y = 100;
// The disc is seen from above at a slant: its height is squeezed to this
// share of its width, and it is turned a little against the picture's edges.
constexpr double GALAXY_SLANT = 0.5, GALAXY_TURN = -0.12;
// Two arms wind out at this many radians of turn for each e-fold of distance.
constexpr double ARM_WINDING = 3.6;

struct DiscPoint {
    double r, angle;
};

// Where a pixel lies on the galaxy's own disc, unslanted.
DiscPoint onDisc(double x, double y)
{
    const double dx = x - GALAXY_CORE_X, dy = -(y - GALAXY_CORE_Y);
    const double along = dx * std::cos(GALAXY_TURN) + dy * std::sin(GALAXY_TURN);
    const double across = (-dx * std::sin(GALAXY_TURN) + dy * std::cos(GALAXY_TURN)) / GALAXY_SLANT;
    return {std::hypot(along, across), std::atan2(across, along)};
}

// The phase of the arm pattern at a pixel: 0 on the crest of an arm, the
// arm through the Solar System among them. The arms wander a little.
double rawArmPhase(double x, double y)
{
    const DiscPoint p = onDisc(x, y);
    const double wander = 1.4 * (fractalNoise((x + 1280) / 320, (y + 512) / 256, 8, 23, 3) - 0.5);
    return 2 * (p.angle - ARM_WINDING * std::log(std::max(p.r, 1.0) / 100)) + wander;
}

double armPhase(double x, double y)
{
    static const double SOLAR = rawArmPhase(SOLAR_SYSTEM_X, SOLAR_SYSTEM_Y);
    return rawArmPhase(x, y) - SOLAR;
}

// How much of an arm's crest lies at a point, 0 between the arms to 1.
double armAt(double x, double y)
{
    const DiscPoint p = onDisc(x, y);
    return std::pow(0.5 + 0.5 * std::cos(armPhase(x, y)), 3) * (1 - std::exp(-std::pow(p.r / 160, 2)));
}

void galaxy(cairo_t* cr, const Frame& f)
{
    const Colour coreLight = hex(0xFFE4B0), discLight = hex(0x8C7AD8), armLight = hex(0xA9C4FF), dust = hex(0x1A0E0A);
    paintPixels(cr, -f.width / 2, -f.height / 2, int(f.width), int(f.height), [&](double x, double y) {
        const DiscPoint p = onDisc(x, y);
        const double u = (x + f.width / 2) / f.width, v = (y + f.height / 2) / f.height;
        const double clumps = fractalNoise(u * 40, v * 16, 40, 91, 4), grain = fractalNoise(u * 80, v * 32, 80, 17, 3);
        // A round bulge of old yellow stars, hardly squeezed by the slant.
        const double bx = (x - GALAXY_CORE_X) / 88, by = (y - GALAXY_CORE_Y) / 78;
        const double bulge = 1.5 * std::exp(-std::pow(bx * bx + by * by, 0.65));
        const double disc = 0.4 * std::exp(-p.r / 420);
        const double phase = armPhase(x, y);
        const double arm = std::pow(0.5 + 0.5 * std::cos(phase), 3) * (1 - std::exp(-std::pow(p.r / 160, 2)));
        const double arms = arm * (0.35 + 0.9 * clumps) * (0.25 + 0.95 * std::exp(-p.r / 900));
        // Dust runs along the inner edge of every arm, in patches.
        const double lane = std::pow(0.5 + 0.5 * std::cos(phase - 0.8), 10) * std::clamp(p.r / 200 - 0.3, 0.0, 1.0);
        const double shade = 1 - 0.75 * std::clamp(lane * (2.2 * grain - 0.5), 0.0, 1.0);
        const double haze = 0.08 * fractalNoise(u * 12, v * 5, 12, 5, 4);
        Colour c = palette::space;
        const auto add = [&](const Colour& light, double amount) {
            c = {c.r + light.r * amount, c.g + light.g * amount, c.b + light.b * amount, 1};
        };
        add(discLight, (disc + arms * 0.25 + haze) * shade);
        add(armLight, arms * 0.75 * shade);
        add(coreLight, bulge * (0.6 + 0.4 * shade));
        c = c.mix(dust, 0.5 * (1 - shade));
        return Colour{std::min(c.r, 1.0), std::min(c.g, 1.0), std::min(c.b, 1.0), 1};
    });
    Dice dice(5);
    // Young stars in knots along the arms: blue clusters and pink nebulae.
    for (int i = 0; i < 900; ++i) {
        const double x = dice.range(-f.width / 2, f.width / 2), y = dice.range(-f.height / 2, f.height / 2);
        const double chance = dice.next();
        if (armAt(x, y) < 0.55 + 0.45 * chance)
            continue;
        const bool nebula = dice.next() < 0.35;
        glow(cr, x, y, dice.range(3, nebula ? 9 : 6), (nebula ? hex(0xFF7AB8) : hex(0xCFE0FF)).alpha(0.55), 0.2);
    }
    // Stars everywhere, thicker on the arms.
    const int stars = int(700 * f.width * f.height / (512.0 * 512.0));
    for (int i = 0; i < stars; ++i) {
        const double x = dice.range(-f.width / 2, f.width / 2), y = dice.range(-f.height / 2, f.height / 2);
        const double size = dice.range(0.6, 1.6) + 1.2 * std::pow(dice.next(), 8);
        const double tint = dice.next();
        if (dice.next() > 0.3 + 0.7 * armAt(x, y))
            continue;
        const Colour c = tint < 0.5 ? palette::white : tint < 0.8 ? hex(0xC8DAFF) : hex(0xFFE2B0);
        glow(cr, x, y, size * 1.8, c.alpha(0.85), 0.3);
    }
    // The Sun: a small yellow star with a glint of its own.
    glow(cr, SOLAR_SYSTEM_X, SOLAR_SYSTEM_Y, 16, palette::gold.alpha(0.8), 0.2);
    cairo_save(cr);
    cairo_translate(cr, SOLAR_SYSTEM_X, SOLAR_SYSTEM_Y);
    streak(cr, -13, 13, 1.6, palette::white.alpha(0.85));
    cairo_rotate(cr, M_PI / 2);
    streak(cr, -13, 13, 1.6, palette::white.alpha(0.85));
    cairo_restore(cr);
    glow(cr, SOLAR_SYSTEM_X, SOLAR_SYSTEM_Y, 5, hex(0xFFF6D8), 0.5);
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
