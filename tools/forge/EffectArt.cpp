// Effects: explosions, smoke, flares, sparks, rings, beams' warnings, debris.
// Most are drawn white or near white: the code tints them.

#include "Art.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

void puff(cairo_t* cr, const Frame& f, uint32_t seed, const Colour& inner, const Colour& outer, double spread)
{
    Dice dice(seed);
    const double p = f.progress();
    const double size = f.width / 2 * (0.45 + 0.5 * p);
    const double fade = 1 - p * 0.85;
    for (int i = 0; i < 9; ++i) {
        const double angle = dice.range(0, 2 * M_PI);
        const double distance = dice.range(0, size * spread);
        const double r = size * dice.range(0.35, 0.6);
        glow(cr, std::cos(angle) * distance, std::sin(angle) * distance, r, outer.mix(inner, 1 - p).alpha(fade * 0.8),
             0.2);
    }
}

void fireball(cairo_t* cr, const Frame& f)
{
    const double p = f.progress();
    const double r = f.width / 2 - 2;
    Dice dice(31);
    // Early frames: a white-hot core; later ones: orange, then dark smoke.
    const Colour core = palette::white.mix(palette::flame, std::min(1.0, p * 2));
    const Colour body = palette::fire.mix(hex(0x5A3030), std::max(0.0, p * 1.4 - 0.3));
    const double fade = 1 - std::pow(p, 1.5);
    for (int i = 0; i < 10; ++i) {
        const double angle = dice.range(0, 2 * M_PI);
        const double distance = dice.range(0.1, 0.45) * r * (0.5 + p);
        glow(cr, std::cos(angle) * distance, std::sin(angle) * distance, r * dice.range(0.35, 0.55) * (0.6 + 0.5 * p),
             body.alpha(fade), 0.3);
    }
    glow(cr, 0, 0, r * (0.6 - 0.4 * p), core.alpha(fade), 0.3);
}

void ringStrip(cairo_t* cr, const Frame& f, int style)
{
    const double w = f.width, h = f.height;
    cairo_pattern_t* across = cairo_pattern_create_linear(0, -h / 2, 0, h / 2);
    const double peak = style == 2 ? 0.2 : 0.5;
    cairo_pattern_add_color_stop_rgba(across, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(across, peak, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(across, 1, 1, 1, 1, 0);
    cairo_set_source(cr, across);
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(across);
    if (style == 1) {
        // Bright beads along the ring, spaced to repeat seamlessly.
        for (int i = 0; i < 4; ++i)
            glow(cr, -w / 2 + w * (i + 0.5) / 4, 0, h * 0.45, palette::white, 0.2);
    }
}

// The players' colours, as the game tints their glows, in player order.
const Colour PLAYER_TINTS[] = {hex(0xFF00FF), hex(0x80FF00), hex(0xFF8000), hex(0x0080FF)};

// One strip a player: the plain strip's soft band in the player's colour
// round a white core, with as many beads as the player's number, spaced to
// repeat seamlessly.
void playerRingStrip(cairo_t* cr, const Frame& f)
{
    const Colour tint = PLAYER_TINTS[f.index % 4];
    const double w = f.width, h = f.height;
    cairo_pattern_t* across = cairo_pattern_create_linear(0, -h / 2, 0, h / 2);
    const Colour core = palette::white.mix(tint, 0.25);
    cairo_pattern_add_color_stop_rgba(across, 0, tint.r, tint.g, tint.b, 0);
    cairo_pattern_add_color_stop_rgba(across, 0.3, tint.r, tint.g, tint.b, 0.85);
    cairo_pattern_add_color_stop_rgba(across, 0.5, core.r, core.g, core.b, 1);
    cairo_pattern_add_color_stop_rgba(across, 0.7, tint.r, tint.g, tint.b, 0.85);
    cairo_pattern_add_color_stop_rgba(across, 1, tint.r, tint.g, tint.b, 0);
    cairo_set_source(cr, across);
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(across);
    const int beads = f.index + 1;
    for (int i = 0; i < beads; ++i)
        glow(cr, -w / 2 + w * (i + 0.5) / beads, 0, h * 0.3, palette::white, 0.3);
}

void flareStar(cairo_t* cr, const Frame& f, int rays, double rotation)
{
    const double r = f.width / 2;
    glow(cr, 0, 0, r * 0.6, palette::white.alpha(0.9), 0.1);
    for (int i = 0; i < rays; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, rotation + M_PI * i / rays);
        streak(cr, -r, r, r * 0.12, palette::white.alpha(0.85));
        cairo_restore(cr);
    }
    glow(cr, 0, 0, r * 0.2, palette::white, 0.5);
}

void debris(cairo_t* cr, const Frame& f, int kind)
{
    cairo_rotate(cr, f.index * M_PI / 2 / f.count + kind);
    const double s = f.width / 2 - 2;
    switch (kind) {
    case 0:  // nut
        starPath(cr, 0, 0, 6, s, s * 0.9, 0);
        circlePath(cr, 0, 0, s * 0.4);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        shadedFill(cr, palette::steel, 0, 0, s, 1);
        break;
    case 1:  // screw
        roundedRectPath(cr, -s, -s * 0.25, s * 1.6, s * 0.5, 1);
        shadedFill(cr, palette::steelLight, 0, 0, s, 1);
        roundedRectPath(cr, s * 0.5, -s * 0.5, s * 0.5, s, 1);
        shadedFill(cr, palette::steel, s * 0.7, 0, s * 0.5, 1);
        break;
    case 2:  // panel
        // Its farthest corner s from the centre, so that no turn cuts it.
        polygonPath(cr, {{-s * 0.78, -s * 0.55}, {s * 0.62, -s * 0.78}, {s * 0.78, s * 0.47}, {-s * 0.47, s * 0.78}});
        shadedFill(cr, palette::steel, 0, 0, s, 1.2);
        circlePath(cr, -s * 0.39, -s * 0.31, 1.5);
        setColour(cr, palette::steelDark);
        cairo_fill(cr);
        break;
    case 3:  // glass
    case 4:
        polygonPath(cr, {{-s, s * 0.2}, {0, -s}, {kind == 3 ? s * 0.6 : s * 0.3, kind == 3 ? s * 0.8 : s}});
        flatFill(cr, palette::glass.alpha(0.7), 1);
        highlight(cr, -s * 0.2, -s * 0.2, s * 0.3, s * 0.15, 0.8);
        break;
    default:  // egg shell
        cairo_arc(cr, 0, s * 0.6, s, M_PI * 1.1, M_PI * 1.9);
        cairo_arc_negative(cr, 0, s * 0.9, s * 0.8, M_PI * 1.8, M_PI * 1.2);
        cairo_close_path(cr);
        shadedFill(cr, hex(0xFFF4DE), 0, 0, s, 1);
        break;
    }
}

Art debrisArt(int kind)
{
    return {[kind](cairo_t* cr, const Frame& f) { debris(cr, f, kind); }, {}};
}

void feather(cairo_t* cr, double length, double angle, double curl)
{
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -length / 2, 0);
    cairo_curve_to(cr, -length / 4, -length * 0.28, length / 4, -length * (0.22 + curl), length / 2, 0);
    cairo_curve_to(cr, length / 4, length * 0.12, -length / 4, length * 0.2, -length / 2, 0);
    shadedFill(cr, hex(0xFFF8EC), 0, 0, length / 2, 1);
    cairo_move_to(cr, -length / 2, 0);
    cairo_line_to(cr, length / 2, -length * 0.03);
    setColour(cr, hex(0xC9B89A));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The large feather enemy lies along x, its quill to the left, its vane as
// broad as the game's three hit circles along it (the middle of the vane
// 10 pixels above the quill's line, y down).
void largeFeatherVanePath(cairo_t* cr)
{
    cairo_move_to(cr, -72, -6);
    cairo_curve_to(cr, -66, -40, -30, -45, 10, -43);
    cairo_curve_to(cr, 50, -41, 82, -28, 97, -4);
    cairo_curve_to(cr, 80, 15, 50, 23, 10, 23);
    cairo_curve_to(cr, -30, 23, -64, 22, -72, -6);
    cairo_close_path(cr);
}

void largeFeather(cairo_t* cr)
{
    largeFeatherVanePath(cr);
    shadedFill(cr, hex(0xFFF8EC), 10, -10, 90, 1);
    // Barbs along the vane, and splits where they part, slanting to the tip.
    cairo_save(cr);
    largeFeatherVanePath(cr);
    cairo_clip(cr);
    setColour(cr, hex(0xC9B89A).alpha(0.7));
    cairo_set_line_width(cr, 0.8);
    for (double x = -60; x < 96; x += 7) {
        const double y = -6 - (x + 72) * 0.01;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 14, y - 40);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 12, y + 30);
    }
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (const auto& [x, y, depth] : {std::tuple{-30.0, -46.0, 16.0}, {36.0, -44.0, 13.0}, {-4.0, 25.0, -12.0}}) {
        polygonPath(cr, {{x, y}, {x + 6, y}, {x + depth * 0.8 + 1, y + depth}});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_move_to(cr, -92, -4);
    cairo_line_to(cr, 92, -8);
    setColour(cr, hex(0xC9B89A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void hazardStrip(cairo_t* cr, const Frame& f)
{
    const double w = f.width, h = f.height;
    setColour(cr, palette::ink.alpha(0.85));
    cairo_rectangle(cr, -w / 2, -h / 2 + 2, w, h - 4);
    cairo_fill(cr);
    // Chevrons repeating every 32 pixels, so the strip tiles.
    setColour(cr, palette::white);
    for (double x = -w / 2 - 32; x < w / 2 + 32; x += 32) {
        polygonPath(cr, {{x, -h / 2 + 5}, {x + 14, -h / 2 + 5}, {x + 26, 0}, {x + 14, h / 2 - 5}, {x, h / 2 - 5},
                         {x + 12, 0}});
        cairo_fill(cr);
    }
    setColour(cr, palette::white.alpha(0.9));
    cairo_rectangle(cr, -w / 2, -h / 2 + 1, w, 2);
    cairo_rectangle(cr, -w / 2, h / 2 - 3, w, 2);
    cairo_fill(cr);
}

// How far light reaches as x runs from edge0 to edge1: 1, then easing to 0
// with no kink at either end.
double easeOut(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return 1 - t * t * (3 - 2 * t);
}

struct CoronaRay {
    double angle;
    double length;     // of the frame's half width
    double halfWidth;  // at the root, of the frame's half width
};

// The light of one ray at a point (distance rho from the centre, of the
// frame's half width; direction theta): soft across, strongest at the root,
// fading to nothing at the tip.
double rayLight(const CoronaRay& ray, double rho, double theta)
{
    const double t = rho / ray.length;
    const double off = std::remainder(theta - ray.angle, 2 * M_PI);
    if (t >= 1 || std::fabs(off) >= M_PI / 2)
        return 0;
    const double u = rho * std::sin(std::fabs(off)) / (ray.halfWidth * (1 - 0.6 * t));
    if (u >= 1)
        return 0;
    return 0.8 * std::pow(1 - t, 1.5) * (1 - u * u) * (1 - u * u);
}

// A corona, white so that the scenes tint it: an opaque core, glare that
// falls away steeply and smoothly, and soft rays that taper and fade along
// their length. Scenes tint it opaque over the night sky and enlarge it
// several times over, and the disc that draws it stretches the frame's
// inscribed circle to its rim; so its light has no shelf, step or kink and is
// gone well inside that circle. A wide shelf of half-transparent colour over
// the sky reads as mud, and its end as an edge, not as light.
void corona(cairo_t* cr, const Frame& f, int rays, double rayWidth, uint32_t seed)
{
    constexpr double CORE = 0.14, GLARE = 0.2, FADE_FROM = 0.6, FADE_TO = 0.94;
    const double r = f.width / 2;
    Dice dice(seed);
    std::vector<CoronaRay> beams;
    for (int i = 0; i < rays; ++i) {
        const double angle = (i + dice.range(-0.3, 0.3)) * 2 * M_PI / rays;
        beams.push_back({angle, dice.range(0.65, 0.92), rayWidth * M_PI / rays * 0.7});
    }
    const auto lightAt = [&](double x, double y) {
        const double rho = std::hypot(x, y) / r, theta = std::atan2(y, x);
        const double glare = std::exp(-std::pow(std::max(rho - CORE, 0.0) / GLARE, 2));
        double dark = 1 - glare;
        for (const CoronaRay& ray : beams)
            dark *= 1 - rayLight(ray, rho, theta);
        return (1 - dark) * easeOut(FADE_FROM, FADE_TO, rho);
    };
    // Four samples a pixel keep the thin tips of the rays smooth.
    paintPixels(cr, -f.width / 2, -f.height / 2, int(f.width), int(f.height), [&](double x, double y) {
        double light = 0;
        for (const double dx : {-0.25, 0.25})
            for (const double dy : {-0.25, 0.25})
                light += lightAt(x + dx, y + dy) / 4;
        return palette::white.alpha(light);
    });
}

}  // namespace

void addEffectArt(ArtTable& t)
{
    t["circleBlur"] = {[](cairo_t* cr, const Frame& f) {
                           glow(cr, 0, 0, f.width / 2 - 1, palette::white, f.index ? 0.0 : 0.4);
                       },
                       {}};
    t["smoke"] = {[](cairo_t* cr, const Frame& f) { puff(cr, f, 17, hex(0xE6E3EE), palette::smoke, 0.45); }, {}};
    t["explosion"] = {fireball, {}};
    t["godcorona1"] = {[](cairo_t* cr, const Frame& f) { corona(cr, f, 40, 0.35, 5); }, {}};
    t["godcorona2"] = {[](cairo_t* cr, const Frame& f) { corona(cr, f, 18, 0.6, 6); }, {}};
    t["lightshard"] = {[](cairo_t* cr, const Frame& f) {
                           polygonPath(cr, {{0, -f.height / 2 + 2}, {6, 0}, {0, f.height / 2 - 2}, {-6, 0}});
                           setColour(cr, palette::white.alpha(0.8));
                           cairo_fill(cr);
                           glow(cr, 0, 0, 16, palette::white.alpha(0.6));
                       },
                       {}};
    t["ringA"] = {playerRingStrip, {}};
    t["ringB"] = {[](cairo_t* cr, const Frame& f) { ringStrip(cr, f, 1); }, {}};
    t["ringC"] = {[](cairo_t* cr, const Frame& f) { ringStrip(cr, f, 2); }, {}};
    t["glint"] = {[](cairo_t* cr, const Frame& f) { flareStar(cr, f, 2, 0); }, {}};
    t["warningStrip"] = {hazardStrip, {}};
    t["feather"] = {[](cairo_t* cr, const Frame& f) {
                        cairo_scale(cr, 1, 0.4 + 0.6 * std::fabs(std::cos(f.index * M_PI / f.count)));
                        feather(cr, f.width - 6, f.index * M_PI / f.count, 0.05);
                    },
                    {}};
    t["featherLarge"] = {[](cairo_t* cr, const Frame&) { largeFeather(cr); }, {}};
    t["particleVent"] = {[](cairo_t* cr, const Frame& f) { glow(cr, 0, 0, f.width / 2 - 1, palette::white.alpha(0.8)); },
                         {}};
    t["particleExhaust"] = {[](cairo_t* cr, const Frame& f) {
                                glow(cr, 0, 0, f.width / 2 - 1, palette::white, 0.2);
                            },
                            {}};
    t["sparkB"] = {[](cairo_t* cr, const Frame& f) {
                       const Colour c = f.index == 0 ? palette::flame : f.index == 1 ? palette::white : palette::steelLight;
                       polygonPath(cr, {{-f.width / 2 + 2, 0}, {0, -f.height / 2 + 3}, {f.width / 2 - 2, 0},
                                        {0, f.height / 2 - 3}});
                       setColour(cr, c);
                       cairo_fill(cr);
                       streak(cr, -f.width / 2, f.width / 2, 3, palette::white);
                   },
                   {}};
    t["spark"] = {[](cairo_t* cr, const Frame& f) {
                      streak(cr, -f.width / 2, f.width / 2, f.height, palette::white.alpha(0.9));
                      glow(cr, f.width / 2 - 4, 0, 4, palette::white, 0.4);
                  },
                  {}};
    t["energyPull"] = {[](cairo_t* cr, const Frame& f) {
                           if (f.index == 2) {
                               // What a black hole pulls in: dark matter with a
                               // hot, thin edge, not light.
                               streak(cr, -f.width / 2, f.width / 2, f.height, hex(0xB04AFF).alpha(0.8));
                               streak(cr, -f.width / 2, f.width / 2, f.height * 0.6, palette::ink);
                               streak(cr, 0, f.width / 2, f.height * 0.25, palette::fire.alpha(0.9));
                               return;
                           }
                           const Colour c = f.index == 0 ? palette::playerShot : palette::flame;
                           streak(cr, -f.width / 2, f.width / 2, f.height, c);
                           streak(cr, -f.width / 4, f.width / 2, f.height * 0.4, palette::white);
                       },
                       {}};
    t["energyPull2"] = {[](cairo_t* cr, const Frame& f) {
                            streak(cr, -f.width / 2, f.width / 2, f.height, palette::playerShot.alpha(0.8));
                            streak(cr, -f.width / 2, f.width / 2, f.height * 0.3, palette::white);
                        },
                        {}};
    t["warningBeam"] = {[](cairo_t* cr, const Frame& f) {
                            if (f.index == 0) {
                                // A dashed line that scrolls along its length.
                                for (int i = 0; i < 4; ++i) {
                                    roundedRectPath(cr, -f.width / 2 + i * 32 + 4, -f.height / 2 + 2, 22, f.height - 4, 2);
                                    setColour(cr, palette::white);
                                    cairo_fill(cr);
                                }
                                return;
                            }
                            cairo_pattern_t* wedge = cairo_pattern_create_linear(-f.width / 2, 0, f.width / 2, 0);
                            cairo_pattern_add_color_stop_rgba(wedge, 0, 1, 1, 1, 0.45);
                            cairo_pattern_add_color_stop_rgba(wedge, 1, 1, 1, 1, 0.1);
                            cairo_set_source(cr, wedge);
                            cairo_rectangle(cr, -f.width / 2, -f.height / 2, f.width, f.height);
                            cairo_fill(cr);
                            cairo_pattern_destroy(wedge);
                        },
                        {}};
    t["flareBig"] = {[](cairo_t* cr, const Frame& f) { flareStar(cr, f, 3, 0.3); }, {}};
    t["flareSmall"] = {[](cairo_t* cr, const Frame& f) {
                           glow(cr, 0, 0, f.width / 2 - 1, palette::white, 0.15 + 0.15 * f.index);
                       },
                       {}};
    t["flare4"] = {[](cairo_t* cr, const Frame& f) { flareStar(cr, f, 2, f.index * M_PI / 4); }, {}};
    t["flareMy"] = {[](cairo_t* cr, const Frame& f) { flareStar(cr, f, 3 + f.index, 0.2 * f.index); }, {}};
    t["debrisNut"] = debrisArt(0);
    t["debrisScrew"] = debrisArt(1);
    t["debrisPanel"] = debrisArt(2);
    t["debrisGlass"] = debrisArt(3);
    t["debrisGlass2"] = debrisArt(4);
    t["debrisEggshell"] = debrisArt(5);
    t["portal"] = {[](cairo_t* cr, const Frame& f) {
                       const double r = f.width / 2 - 2;
                       glow(cr, 0, 0, r, palette::magenta.alpha(0.8), 0.5);
                       for (int i = 0; i < 6; ++i) {
                           cairo_save(cr);
                           cairo_rotate(cr, i * M_PI / 3);
                           cairo_arc(cr, 0, 0, r * (0.3 + 0.1 * i), 0, M_PI * 0.9);
                           setColour(cr, palette::white.alpha(0.5));
                           cairo_set_line_width(cr, 3);
                           cairo_stroke(cr);
                           cairo_restore(cr);
                       }
                       glow(cr, 0, 0, r * 0.35, hex(0x1A0530), 0.6);
                   },
                   {}};
}
