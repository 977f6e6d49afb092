// Cutscene props: planets, suns, the station, the burger, the egg city.

#include "Art.h"
#include "EarthSurface.h"
#include "Paint.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace {

Art art(std::function<void(cairo_t*, const Frame&)> draw)
{
    return {std::move(draw), {}};
}

// Darkens the clip towards the bottom right of a body of half extents rx, ry
// lit from the top left.
void nightSide(cairo_t* cr, double rx, double ry)
{
    cairo_pattern_t* night = cairo_pattern_create_linear(-rx, -ry, rx, ry);
    cairo_pattern_add_color_stop_rgba(night, 0.45, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(night, 1, 0.02, 0.02, 0.08, 0.72);
    cairo_set_source(cr, night);
    cairo_paint(cr);
    cairo_pattern_destroy(night);
}

void planet(cairo_t* cr, double r, const Colour& colour, uint32_t seed, bool rings)
{
    glow(cr, 0, 0, r * 1.12, colour.alpha(0.35), 0.8);
    circlePath(cr, 0, 0, r);
    shadedFill(cr, colour, 0, 0, r, 2);
    cairo_save(cr);
    circlePath(cr, 0, 0, r - 1);
    cairo_clip(cr);
    Dice dice(seed);
    for (int i = 0; i < 5; ++i) {
        ellipsePath(cr, 0, dice.range(-r, r), r * 1.2, dice.range(2, r * 0.12));
        setColour(cr, colour.shade(dice.range(-0.25, 0.25)).alpha(0.6));
        cairo_fill(cr);
    }
    nightSide(cr, r, r);
    cairo_restore(cr);
    if (rings) {
        cairo_save(cr);
        cairo_rotate(cr, -0.35);
        ellipsePath(cr, 0, 0, r * 1.4, r * 0.3);
        setColour(cr, palette::steelLight.alpha(0.8));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void sun(cairo_t* cr, const Frame& f)
{
    const double r = f.width / 2 - 2;
    glow(cr, 0, 0, r, palette::flame.alpha(0.8), 0.45);
    circlePath(cr, 0, 0, r * 0.5);
    shadedFill(cr, palette::white.mix(palette::flame, 0.4), 0, 0, r * 0.5, 0);
}

// The dying star: swollen and too bright, its surface boiling with hot
// cracks and dark spots, flares leaping off its rim. The scene wobbles it
// and spins a red corona behind it.
void dyingStar(cairo_t* cr, const Frame& f)
{
    const double r = f.width / 2 - 22;
    glow(cr, 0, 0, f.width / 2 - 1, palette::fire.alpha(0.75), 0.35);
    // Flares: arches of fire standing on the rim.
    Dice dice(13);
    for (int i = 0; i < 7; ++i) {
        const double a = dice.range(0, 2 * M_PI), span = dice.range(0.2, 0.45), lift = dice.range(8, 16);
        cairo_save(cr);
        cairo_rotate(cr, a);
        cairo_move_to(cr, r - 2, -r * span / 2);
        cairo_curve_to(cr, r + lift * 1.3, -r * span * 0.6, r + lift * 1.3, r * span * 0.6, r - 2, r * span / 2);
        setColour(cr, palette::fire.alpha(0.7));
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColour(cr, palette::flame);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    const Colour core = hex(0xFFFCE8), hot = palette::flame, rim = hex(0xFF5A1E), dark = hex(0x8A1E10);
    const int size = int(2 * r) + 4;
    paintPixels(cr, -size / 2.0, -size / 2.0, size, size, [&](double x, double y) {
        const double d = std::sqrt(x * x + y * y) / r;
        const double coverage = std::clamp((1 - d) * r + 0.5, 0.0, 1.0);
        if (coverage <= 0)
            return Colour{0, 0, 0, 0};
        const double u = (x / r + 1) * 2, v = (y / r + 1) * 2;
        const double boil = fractalNoise(u, v, 4, 31, 5);
        // Bright veins where the noise crosses its middle, dark spots in its
        // lows.
        const double vein = std::exp(-std::pow((boil - 0.5) / 0.035, 2));
        Colour c = core.mix(hot, std::clamp(d * 1.1, 0.0, 1.0)).mix(rim, std::clamp((d - 0.55) * 2.2, 0.0, 1.0));
        c = c.mix(dark, std::clamp((0.32 - boil) * 4, 0.0, 0.8));
        c = c.mix(palette::white, vein * 0.8 * (1 - d * 0.5));
        return c.alpha(coverage);
    });
    glow(cr, 0, 0, r * 0.8, palette::white.alpha(0.45), 0.2);
}

void station(cairo_t* cr, const Frame& f)
{
    const double r = f.width / 2 - 10;
    if (f.index == 1) {  // the damage overlay, cropped as a bar by the scene
        Dice dice(44);
        for (int i = 0; i < 14; ++i) {
            glow(cr, dice.range(-r, r) * 0.7, dice.range(-r, r) * 0.7, dice.range(8, 20), palette::fire.alpha(0.8), 0.3);
        }
        return;
    }
    circlePath(cr, 0, 0, r);
    shadedFill(cr, palette::steel, 0, 0, r, 2.5);
    circlePath(cr, -r * 0.35, -r * 0.3, r * 0.25);
    shadedFill(cr, palette::steelDark, -r * 0.35, -r * 0.3, r * 0.25, 2);
    ellipsePath(cr, 0, 0, r, 5);
    setColour(cr, palette::steelDark);
    cairo_fill(cr);
    Dice dice(8);
    for (int i = 0; i < 40; ++i) {
        const double a = dice.range(0, 2 * M_PI), d = dice.range(0, r * 0.9);
        cairo_rectangle(cr, d * std::cos(a), d * std::sin(a), 3, 2);
        setColour(cr, palette::flame.alpha(0.8));
        cairo_fill(cr);
    }
    // An egg-shaped window: the station belongs to the hens.
    ellipsePath(cr, r * 0.3, r * 0.35, r * 0.16, r * 0.2);
    shadedFill(cr, hex(0xFFF4DE), r * 0.3, r * 0.35, r * 0.2, 2);
}

void burger(cairo_t* cr, const Frame& f)
{
    const double w = f.width / 2 - 6;
    ellipsePath(cr, 0, -14, w, 24);
    shadedFill(cr, hex(0xE8A040), 0, -14, w, 2);
    roundedRectPath(cr, -w - 2, 4, 2 * w + 4, 8, 4);
    flatFill(cr, palette::leaf, 1.5);
    roundedRectPath(cr, -w, 10, 2 * w, 12, 5);
    shadedFill(cr, hex(0x6B3A1E), 0, 16, w, 1.8);
    roundedRectPath(cr, -w, 22, 2 * w, 14, 7);
    shadedFill(cr, hex(0xE8A040), 0, 28, w, 1.8);
    Dice dice(2);
    for (int i = 0; i < 9; ++i) {
        ellipsePath(cr, dice.range(-w * 0.7, w * 0.7), dice.range(-30, -10), 2.5, 1.2);
        setColour(cr, hex(0xFFF4DE));
        cairo_fill(cr);
    }
    // The stand's lights chase along the rim of the bun, one in three lit
    // on each frame.
    constexpr int LIGHTS = 12;
    for (int i = 0; i < LIGHTS; ++i) {
        const double x = -w + 4 + (2 * w - 8) * i / (LIGHTS - 1);
        const bool bLit = i % f.count == f.index;
        circlePath(cr, x, 7, 2.2);
        setColour(cr, bLit ? palette::flame : palette::goldDark.alpha(0.7));
        cairo_fill(cr);
        if (bLit)
            glow(cr, x, 7, 6, palette::flame.alpha(0.7), 0.3);
    }
}

// The gromlets' capital: a planet-sized egg whose armoured shell is a city,
// lit windows along its plates, spires and domes crowding its top, its
// night side turned away from the light.
void eggCity(cairo_t* cr, const Frame& f)
{
    // The shell fills the frame, which is as large as the city's reach; its
    // towns and lights are drawn to the scale of the frame.
    const double k = std::min(f.width, f.height) / 256;
    constexpr double DROP = 12;
    cairo_translate(cr, 0, DROP);
    cairo_scale(cr, k, k);
    const double rx = (f.width / 2 - 34) / k, ry = (f.height / 2 - 20) / k;
    // The glow is an oval about the shell that fades out 2 pixels inside
    // the frame's sides and foot, so that no edge of the frame cuts it.
    const double glowX = (f.width / 2 - 2) / k, glowY = (f.height / 2 - DROP - 2) / k;
    cairo_save(cr);
    cairo_scale(cr, 1, glowY / glowX);
    glow(cr, 0, 0, glowX, palette::glass.alpha(0.35), 0.85);
    cairo_restore(cr);
    // Spires first: the shell covers their feet.
    Dice spires(61);
    for (int i = 0; i < 9; ++i) {
        const double x = spires.range(-rx * 0.5, rx * 0.5), h = spires.range(10, 24), w = spires.range(4, 8);
        const double foot = -ry * 0.9 + std::fabs(x) / rx * ry * 0.3;
        polygonPath(cr, {{x - w / 2, foot + 6}, {x - w / 3, foot - h}, {x, foot - h - 6}, {x + w / 3, foot - h}, {x + w / 2, foot + 6}});
        shadedFill(cr, palette::steelLight, x, foot - h / 2, h, 1.4);
        glow(cr, x, foot - h - 6, 4, palette::enemyShot, 0.4);
    }
    eggPath(cr, rx, ry);
    shadedFill(cr, hex(0xD8CFC0), -rx * 0.3, -ry * 0.3, ry * 1.1, 2.5);
    cairo_save(cr);
    eggPath(cr, rx, ry);
    cairo_clip(cr);
    // Plates: bands across the shell and seams between them.
    setColour(cr, hex(0x9A8A70).alpha(0.8));
    cairo_set_line_width(cr, 1.4);
    for (int band = -4; band <= 4; ++band) {
        const double y = band * ry / 4.6;
        cairo_save(cr);
        cairo_translate(cr, 0, y);
        cairo_scale(cr, 1, 0.22);
        cairo_arc(cr, 0, 0, rx * 1.1, 0, M_PI);
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    for (int seam = -3; seam <= 3; ++seam) {
        cairo_move_to(cr, seam * rx / 4.5, -ry);
        cairo_curve_to(cr, seam * rx / 3, -ry * 0.3, seam * rx / 3, ry * 0.3, seam * rx / 4.5, ry);
    }
    cairo_stroke(cr);
    // Windows, in clusters along the bands.
    Dice windows(62);
    for (int i = 0; i < 180; ++i) {
        const int band = int(windows.range(-4, 5));
        const double x = windows.range(-rx, rx);
        const double y = band * ry / 4.6 + 0.22 * std::sqrt(std::max(0.0, rx * rx * 1.21 - x * x)) + windows.range(3, 9);
        cairo_rectangle(cr, x, y, 3, 2.5);
        setColour(cr, (windows.next() < 0.8 ? palette::flame : palette::glass).alpha(0.95));
        cairo_fill(cr);
    }
    // Domes along the top.
    Dice domes(63);
    for (int i = 0; i < 6; ++i) {
        const double x = domes.range(-rx * 0.55, rx * 0.55), y = -ry * 0.62 + domes.range(-8, 8), r = domes.range(6, 11);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        shadedFill(cr, palette::glass, x - r / 3, y - r / 2, r, 1.3);
    }
    nightSide(cr, rx, ry);
    cairo_restore(cr);
    eggPath(cr, rx, ry);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    highlight(cr, -rx * 0.4, -ry * 0.45, rx * 0.22, ry * 0.1, 0.6);
}

}  // namespace

void addCutsceneArt(ArtTable& t)
{
    t["spaceBurger"] = art(burger);
    t["sun"] = art(sun);
    // The Earth rising over the bottom edge of the view (the picture stands
    // on its bottom edge there): the top of a globe, Africa and Europe in
    // sight, with the view above it left to the sun.
    t["earth"] = art([](cairo_t* cr, const Frame& f) {
        const double r = f.width / 2 - 6;
        drawEarthGlobe(cr, 0, f.height / 2 + r * 0.2, r, 15, -20);
    });
    // Frame 3 is the Earth of the last system; the others are the planets
    // of the foreign systems.
    t["planets"] = art([](cairo_t* cr, const Frame& f) {
        if (f.index == 3) {
            drawEarthGlobe(cr, 0, 0, f.width / 2 - 18, 15, 15);
            return;
        }
        static const uint32_t colours[] = {0xC86A3A, 0x6A8AE8, 0x8AD86A};
        planet(cr, f.width / 2 - 18, hex(colours[f.index % 3]), uint32_t(f.index) + 20, f.index % 2 == 1);
    });
    t["supernovaPlanet"] = art(dyingStar);
    // The same cannon as the boss fight (the boss family is added first).
    t["eggCannonCutscene"] = t.at("bossEggCannon");
    // The cannon's egg is the waves' whole shell, freckled and inked like
    // them, lying on its side.
    t["eggCannonEgg"] = art([shell = t.at("eggShell")](cairo_t* cr, const Frame& f) {
        cairo_rotate(cr, M_PI / 2);
        shell.draw(cr, Frame{0, 4, f.height, f.width, nullptr});
    });
    t["deathstar"] = art(station);
    // What is left of the space crab: its scorched shell split open, arms
    // torn off at their stubs, a dome smashed and an eye hanging limp, still
    // smouldering.
    t["crabWreck"] = art([](cairo_t* cr, const Frame&) {
        const Colour shell = hex(0xE05A3A).shade(-0.3);
        cairo_rotate(cr, 0.3);
        for (int side = -1; side <= 1; side += 2) {
            for (const auto& [x, y, a] : {std::tuple{40.0, -4.0, 0.5}, std::tuple{34.0, 18.0, -0.4}}) {
                cairo_save(cr);
                cairo_translate(cr, side * x, y);
                cairo_rotate(cr, side * a);
                polygonPath(cr, {{0, -6}, {side * 14.0, -5}, {side * 11.0, -1}, {side * 16.0, 2}, {0, 6}});
                shadedFill(cr, palette::steelDark, side * 6.0, 0, 12, 1.2);
                cairo_restore(cr);
            }
        }
        ellipsePath(cr, 0, 2, 42, 27);
        shadedFill(cr, shell, -10, -10, 46, 2.2);
        setColour(cr, shell.shade(-0.45));
        cairo_set_line_width(cr, 2);
        for (int i = 0; i < 2; ++i) {
            cairo_save(cr);
            cairo_translate(cr, 0, 2);
            cairo_scale(cr, 1, 0.66);
            cairo_arc(cr, 0, 0, 18 + 12 * i, M_PI * 0.15, M_PI * 0.85);
            cairo_restore(cr);
            cairo_stroke(cr);
        }
        // The split through the shell, glowing from inside.
        constexpr double CRACK[][2] = {{-6, -25}, {-2, -14}, {-9, -6}, {-1, 4}, {-6, 12}, {2, 27}};
        for (const auto& [colour, width] : {std::pair{palette::fire.alpha(0.8), 4.0}, std::pair{palette::ink, 1.5}}) {
            cairo_move_to(cr, CRACK[0][0], CRACK[0][1]);
            for (const auto& [x, y] : CRACK)
                cairo_line_to(cr, x, y);
            setColour(cr, colour);
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
        }
        // A smashed dome on the rim, and one eye hanging from its stalk.
        ellipsePath(cr, 20, -20, 10, 6);
        flatFill(cr, palette::ink.mix(palette::fire, 0.2), 1.2);
        Dice dice(17);
        for (int i = 0; i < 4; ++i) {
            const double bx = 12 + 5.0 * i;
            polygonPath(cr, {{bx - 2, -22}, {bx + 2, -22}, {bx + dice.range(-2, 2), -22 - dice.range(4, 8)}});
            flatFill(cr, palette::glass.alpha(0.85), 0.8);
        }
        cairo_move_to(cr, -16, 22);
        cairo_curve_to(cr, -18, 30, -24, 32, -26, 38);
        setColour(cr, palette::ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        circlePath(cr, -26, 40, 6);
        shadedFill(cr, palette::white.shade(-0.3), -26, 40, 6, 1.2);
        circlePath(cr, -26, 42, 2.5);
        flatFill(cr, palette::ink, 0);
        glow(cr, -3, 0, 18, palette::fire.alpha(0.6));
        for (const auto& [x, y, r] : {std::tuple{8.0, -30.0, 8.0}, std::tuple{16.0, -38.0, 6.0}}) {
            circlePath(cr, x, y, r);
            flatFill(cr, palette::smoke.alpha(0.5), 0);
        }
        highlight(cr, -18, -14, 12, 5, 0.35);
    });
    t["droidCutscene"] = art([](cairo_t* cr, const Frame& f) {
        roundedRectPath(cr, -22, -18, 44, 34, 10);
        shadedFill(cr, palette::steel, 0, 0, 24);
        roundedRectPath(cr, -16, -8, 32, 10, 5);
        flatFill(cr, palette::ink, 1);
        glow(cr, -8 + 8 * f.index, -3, 7, palette::player, 0.3);
    });
    t["sputnik"] = art([](cairo_t* cr, const Frame&) {
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_rotate(cr, M_PI / 4 + i * M_PI / 2);
            cairo_move_to(cr, 8, 0);
            cairo_line_to(cr, 28, 0);
            setColour(cr, palette::steelLight);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        circlePath(cr, 0, 0, 10);
        shadedFill(cr, palette::steelLight, 0, 0, 10, 1.5);
    });
    t["bossEggCity"] = art(eggCity);
    // Pieces of the broken city: curved shell plates with their lit windows,
    // still burning along the break.
    t["eggCityFrags"] = art([](cairo_t* cr, const Frame& f) {
        Dice dice(uint32_t(f.index) + 90);
        const double r = f.width / 2 - 6;
        std::vector<std::pair<double, double>> rim;
        const int corners = 6 + f.index % 3;
        for (int i = 0; i < corners; ++i) {
            const double a = 2 * M_PI * i / corners + dice.range(-0.2, 0.2);
            rim.push_back({r * dice.range(0.75, 1.0) * std::cos(a), r * dice.range(0.6, 0.9) * std::sin(a)});
        }
        polygonPath(cr, rim);
        cairo_set_line_width(cr, 5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColour(cr, palette::fire.alpha(0.6));
        cairo_stroke_preserve(cr);
        shadedFill(cr, hex(0xD8CFC0), -r * 0.3, -r * 0.3, r, 2);
        cairo_save(cr);
        polygonPath(cr, rim);
        cairo_clip(cr);
        setColour(cr, hex(0x9A8A70).alpha(0.8));
        cairo_set_line_width(cr, 1.2);
        cairo_arc(cr, 0, r * 1.6, r * 1.4, M_PI * 1.2, M_PI * 1.8);
        cairo_stroke(cr);
        for (int i = 0; i < 14; ++i) {
            cairo_rectangle(cr, dice.range(-r, r), dice.range(-r * 0.6, r * 0.6), 3, 2.5);
            setColour(cr, palette::flame.alpha(0.95));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    });
}
