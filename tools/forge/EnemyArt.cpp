// Enemies: gromlets (body, face, wings in layers), chicks, saucers, shells,
// barriers and the other creatures of the waves.

#include "Art.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

Art art(std::function<void(cairo_t*, const Frame&)> draw)
{
    return {std::move(draw), {}};
}

Colour bodyColour(int index)
{
    // 48 colours round the hue wheel, alternating bright and deeper.
    return hsv(index / 48.0 * 3.0 + (index % 2) * 0.5, 0.65, index % 2 ? 0.8 : 0.95);
}

void gromletBody(cairo_t* cr, const Frame& f, int style)
{
    const double r = f.width / 2 - 3;
    const Colour base = style == 2 ? palette::steel.mix(bodyColour(f.index), 0.3) : bodyColour(f.index);
    ellipsePath(cr, 0, 1, r, r * 0.95);
    shadedFill(cr, base, 0, 1, r, 1.8);
    cairo_save(cr);
    ellipsePath(cr, 0, 1, r - 1, r * 0.95 - 1);
    cairo_clip(cr);
    if (style == 0) {
        for (int i = -2; i <= 2; ++i) {
            cairo_rectangle(cr, -r, i * 9 + 2, 2 * r, 3.5);
        }
        setColour(cr, base.shade(-0.3).alpha(0.7));
        cairo_fill(cr);
    } else if (style == 1) {
        polygonPath(cr, {{-r, r * 0.2}, {0, r * 0.9}, {r, r * 0.2}, {r, r}, {-r, r}});
        setColour(cr, base.mix(palette::magenta, 0.6));
        cairo_fill(cr);
    } else {
        for (int i = 0; i < 6; ++i) {
            circlePath(cr, r * 0.7 * std::cos(i * M_PI / 3), 1 + r * 0.7 * std::sin(i * M_PI / 3), 1.6);
            setColour(cr, palette::steelDark);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    highlight(cr, -r * 0.35, -r * 0.45, r * 0.35, r * 0.2, 0.6);
}

// Faces in rows of 15: row by vertical look, column by horizontal look.
void gromletFace(cairo_t* cr, const Frame& f)
{
    const double lookX = (f.index % 15) / 7.0 - 1, lookY = (f.index / 15) / 7.0 - 1;
    for (int side = -1; side <= 1; side += 2) {
        const double ex = side * 6.5 + lookX * 2, ey = -3 + lookY * 2;
        ellipsePath(cr, ex, ey, 5, 6);
        flatFill(cr, palette::white, 1.3);
        circlePath(cr, ex + lookX * 2.2, ey + lookY * 2.5, 2.4);
        setColour(cr, palette::ink);
        cairo_fill(cr);
        circlePath(cr, ex + lookX * 2.2 - 0.8, ey + lookY * 2.5 - 0.9, 0.8);
        setColour(cr, palette::white);
        cairo_fill(cr);
    }
    cairo_move_to(cr, -5 + lookX * 2, 7 + lookY);
    cairo_curve_to(cr, -2 + lookX * 2, 10 + lookY, 2 + lookX * 2, 10 + lookY, 5 + lookX * 2, 7 + lookY);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void wing(cairo_t* cr, double beat, double length)
{
    cairo_save(cr);
    cairo_rotate(cr, -0.4 + 0.8 * beat);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, -length * 0.45, length * 0.8, -length * 0.35, length, -length * 0.1);
    cairo_curve_to(cr, length * 0.75, 0, length * 0.6, length * 0.05, length * 0.5, length * 0.2);
    cairo_curve_to(cr, length * 0.35, length * 0.1, length * 0.2, length * 0.18, 0, 0);
    shadedFill(cr, hex(0xB8A8E8), length / 2, -length * 0.1, length / 2, 1.5);
    cairo_restore(cr);
}

void gromletWings(cairo_t* cr, const Frame& f)
{
    const double beat = f.progress();
    cairo_save(cr);
    wing(cr, beat, f.width / 2 - 8);
    cairo_restore(cr);
    cairo_scale(cr, -1, 1);
    wing(cr, beat, f.width / 2 - 8);
}

void chickBody(cairo_t* cr, double flap, double scale, const Colour& colour)
{
    cairo_scale(cr, scale, scale);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_scale(cr, side, 1);
        cairo_translate(cr, 12, 2);
        cairo_rotate(cr, -0.9 * flap + 0.3);
        ellipsePath(cr, 8, 0, 10, 5);
        shadedFill(cr, colour.shade(0.15), 8, 0, 10, 1.5);
        cairo_restore(cr);
    }
    circlePath(cr, 0, 2, 15);
    shadedFill(cr, colour, 0, 2, 15, 1.8);
    for (int side = -1; side <= 1; side += 2) {
        circlePath(cr, side * 5, -3, 3);
        flatFill(cr, palette::white, 1);
        circlePath(cr, side * 5 + 0.5, -2.5, 1.6);
        setColour(cr, palette::ink);
        cairo_fill(cr);
    }
    polygonPath(cr, {{-4, 3}, {4, 3}, {0, 9}});
    shadedFill(cr, palette::beak, 0, 5, 5, 1.2);
    polygonPath(cr, {{-3, -14}, {0, -20}, {2, -13}, {5, -17}, {5, -12}});
    flatFill(cr, palette::red, 1);
}

void saucer(cairo_t* cr, const Frame& f)
{
    ellipsePath(cr, 0, -6, 16, 13);
    setColour(cr, palette::glass.alpha(0.45));
    cairo_fill_preserve(cr);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    ellipsePath(cr, 0, 6, f.width / 2 - 3, 11);
    shadedFill(cr, palette::steel, 0, 6, f.width / 2, 1.8);
    for (int i = 0; i < 6; ++i) {
        const double x = -34 + 13.6 * i;
        const bool lit = (i + f.index) % 3 == 0;
        circlePath(cr, x, 8, 2.6);
        setColour(cr, lit ? palette::flame : palette::steelDark);
        cairo_fill(cr);
        if (lit)
            glow(cr, x, 8, 6, palette::flame.alpha(0.6));
    }
    highlight(cr, -12, 1, 16, 3, 0.5);
}

void pilot(cairo_t* cr, const Frame& f)
{
    if (f.index < 2) {  // alien
        ellipsePath(cr, 0, 2, 10, 12);
        shadedFill(cr, palette::alien, 0, 2, 12, 1.5);
        for (int side = -1; side <= 1; side += 2) {
            ellipsePath(cr, side * 4.5, -1, 3.5, 5 - 3 * f.index);
            setColour(cr, palette::ink);
            cairo_fill(cr);
        }
    } else if (f.index < 4) {
        chickBody(cr, f.index - 2, 0.75, palette::chick);
    } else {
        circlePath(cr, 0, 2, 12);
        shadedFill(cr, bodyColour(f.index * 7), 0, 2, 12, 1.5);
        cairo_save(cr);
        cairo_scale(cr, 0.8, 0.8);
        gromletFace(cr, {7 + 15 * (2 + 3 * (f.index - 4)), 225, 32, 32, nullptr});
        cairo_restore(cr);
    }
}

void shell(cairo_t* cr, const Frame& f, const Colour& colour, double rx, double ry, int cracks, uint32_t seed)
{
    cairo_move_to(cr, 0, -ry);
    cairo_curve_to(cr, rx * 0.9, -ry, rx, ry * 0.4, 0, ry);
    cairo_curve_to(cr, -rx, ry * 0.4, -rx * 0.9, -ry, 0, -ry);
    shadedFill(cr, colour, 0, 0, std::max(rx, ry), 2);
    Dice dice(seed);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 1.4);
    for (int i = 0; i < cracks; ++i) {
        double x = dice.range(-rx * 0.5, rx * 0.5), y = dice.range(-ry * 0.5, ry * 0.5);
        cairo_move_to(cr, x, y);
        for (int j = 0; j < 4; ++j) {
            x += dice.range(-8, 8);
            y += dice.range(-8, 8);
            cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    (void)f;
}

// A barrier sheet holds three damage stages per class, class after class:
// each class has its own colour, and its stages run from whole to cracked.
void barrierBlock(cairo_t* cr, const Frame& f, const std::vector<Colour>& classes)
{
    constexpr int STAGES = 3;
    const Colour& colour = classes[std::min(size_t(f.index / STAGES), classes.size() - 1)];
    const double damage = (f.index % STAGES) / double(STAGES - 1);
    const double s = f.width / 2 - 3;
    roundedRectPath(cr, -s, -s, 2 * s, 2 * s, 6);
    shadedFill(cr, colour.shade(-0.4 * damage), 0, 0, s * 1.2, 1.8);
    Dice dice(uint32_t(f.index) + 40);
    setColour(cr, palette::ink.alpha(0.8));
    cairo_set_line_width(cr, 1.3);
    for (int i = 0; i < int(damage * 8); ++i) {
        const double x = dice.range(-s, s), y = dice.range(-s, s);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + dice.range(-9, 9), y + dice.range(-9, 9));
        cairo_stroke(cr);
    }
    highlight(cr, -s * 0.4, -s * 0.5, s * 0.4, s * 0.15, 0.5 * (1 - damage));
}

void astronaut(cairo_t* cr, const Frame& f)
{
    if (f.index == 8) {  // the arm strip, bent by the code
        roundedRectPath(cr, -f.width / 2 + 2, -6, f.width - 4, 12, 6);
        shadedFill(cr, palette::hull, 0, 0, f.width / 2, 1.5);
        return;
    }
    const double damage = std::min(f.index, 6) / 6.0;
    roundedRectPath(cr, -14, -4, 28, 30, 8);
    shadedFill(cr, palette::hull.shade(-0.3 * damage), 0, 10, 18);
    circlePath(cr, 0, -12, 15);
    shadedFill(cr, palette::hull.shade(-0.3 * damage), 0, -12, 15);
    ellipsePath(cr, 0, -12, 10, 8);
    shadedFill(cr, palette::gold.mix(palette::ink, damage * 0.6), 0, -12, 10, 1.2);
    if (f.index > 0) {
        Dice dice(uint32_t(f.index));
        setColour(cr, palette::ink);
        cairo_set_line_width(cr, 1.2);
        for (int i = 0; i < f.index; ++i) {
            const double x = dice.range(-8, 8), y = dice.range(-18, -6);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + dice.range(-5, 5), y + dice.range(-5, 5));
            cairo_stroke(cr);
        }
    }
    highlight(cr, -4, -16, 4, 2.5, 0.8);
}

void safebox(cairo_t* cr, const Frame& f)
{
    const double dent = f.progress();
    const double s = f.width / 2 - 6;
    roundedRectPath(cr, -s, -s, 2 * s, 2 * s, 6);
    shadedFill(cr, palette::steel.shade(-0.25 * dent), 0, 0, s * 1.3, 2.2);
    circlePath(cr, 0, 0, s * 0.45);
    shadedFill(cr, palette::steelLight, 0, 0, s * 0.45, 1.8);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * M_PI / 2 + dent);
        cairo_rectangle(cr, -2, -s * 0.42, 4, s * 0.3);
        setColour(cr, palette::steelDark);
        cairo_fill(cr);
        cairo_restore(cr);
        circlePath(cr, (i % 2 ? 1 : -1) * (s - 6), (i / 2 ? 1 : -1) * (s - 6), 3);
        flatFill(cr, palette::steelDark, 1);
    }
    Dice dice(9);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 2);
    for (int i = 0; i < int(dent * 10); ++i) {
        const double x = dice.range(-s, s), y = dice.range(-s, s);
        circlePath(cr, x, y, dice.range(3, 7));
        cairo_stroke(cr);
    }
}

void alien(cairo_t* cr, const Frame& f)
{
    const int type = f.index / 2;
    const Colour colour = hsv(0.25 + 0.18 * type, 0.7, 0.9);
    const double squish = f.index % 2 ? 0.9 : 1.0;
    cairo_scale(cr, 1 / squish, squish);
    for (int leg = -2; leg <= 2; ++leg) {
        cairo_move_to(cr, leg * 6, 8);
        cairo_line_to(cr, leg * 8 + (f.index % 2 ? 3 : -3), 20);
    }
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipsePath(cr, 0, 0, 18 - type, 14 + type);
    shadedFill(cr, colour, 0, 0, 18, 1.8);
    // No more eyes than the narrower bodies of the later styles hold.
    const int eyes = type % 4 + 1;
    for (int eye = 0; eye < eyes; ++eye) {
        const double x = (eye - (eyes - 1) / 2.0) * 8;
        circlePath(cr, x, -3, 4);
        flatFill(cr, palette::white, 1);
        circlePath(cr, x, -3, 1.8);
        setColour(cr, palette::ink);
        cairo_fill(cr);
    }
}

void droidHead(cairo_t* cr, const Frame& f)
{
    const Colour colour = f.index < 2 ? palette::steel : hex(0xB85A3A);
    roundedRectPath(cr, -22, -18, 44, 34, 10);
    shadedFill(cr, colour, 0, 0, 24);
    const bool hurt = f.index % 2 == 1;
    roundedRectPath(cr, -16, -8, 32, 10, 5);
    flatFill(cr, palette::ink, 1);
    glow(cr, hurt ? -8 : 0, -3, 7, (hurt ? palette::enemyShot : palette::player), 0.3);
    cairo_move_to(cr, 0, -18);
    cairo_line_to(cr, 0, -26);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    circlePath(cr, 0, -27, 3);
    flatFill(cr, palette::red, 1);
}

void rock(cairo_t* cr, const Frame& f, const Colour& colour)
{
    Dice dice(uint32_t(f.index) * 13 + 5);
    std::vector<std::pair<double, double>> points;
    const double r = f.width / 2 - 4;
    const int corners = 7 + f.index % 4;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * M_PI * i / corners;
        const double d = r * dice.range(0.65, 1.0);
        points.push_back({d * std::cos(a), d * std::sin(a)});
    }
    polygonPath(cr, points);
    shadedFill(cr, colour, 0, 0, r, 1.8);
    for (int i = 0; i < 3; ++i) {
        circlePath(cr, dice.range(-r / 2, r / 2), dice.range(-r / 2, r / 2), dice.range(2, 5));
        setColour(cr, colour.shade(-0.3));
        cairo_fill(cr);
    }
}

}  // namespace

void addEnemyArt(ArtTable& t)
{
    t["gromletBodyStripes"] = art([](cairo_t* cr, const Frame& f) { gromletBody(cr, f, 0); });
    t["gromletBodyLeotard"] = art([](cairo_t* cr, const Frame& f) { gromletBody(cr, f, 1); });
    t["gromletBodyMetal"] = art([](cairo_t* cr, const Frame& f) { gromletBody(cr, f, 2); });
    t["gromletFace"] = art(gromletFace);
    t["gromletWings"] = art(gromletWings);
    t["gromletLaunch"] = art([](cairo_t* cr, const Frame& f) {
        Frame body{5, 48, f.width, f.height, nullptr};
        gromletBody(cr, body, 0);
        gromletFace(cr, {7 * 15 + 7, 225, 32, 32, nullptr});
    });
    t["gromletPuppet"] = art([](cairo_t* cr, const Frame& f) {
        wing(cr, 0.5, 24);
        cairo_save(cr);
        cairo_scale(cr, -1, 1);
        wing(cr, 0.5, 24);
        cairo_restore(cr);
        Frame body{11, 48, f.width - 16, f.height - 16, nullptr};
        gromletBody(cr, body, 0);
        gromletFace(cr, {8 * 15 + 6, 225, 32, 32, nullptr});
    });
    t["chick"] = art([](cairo_t* cr, const Frame& f) { chickBody(cr, f.progress(), 1.2, palette::chick); });
    t["egg"] = art([](cairo_t* cr, const Frame& f) {
        cairo_rotate(cr, (f.index - 1.5) * 0.15);
        shell(cr, f, hex(0xFFF6E6), 6, 8, 0, 1);
    });
    t["eggBreak"] = art([](cairo_t* cr, const Frame& f) {
        const double p = f.progress();
        ellipsePath(cr, 0, 4, 6 + 8 * p, 3 + 3 * p);
        setColour(cr, palette::white.alpha(0.9 - 0.5 * p));
        cairo_fill(cr);
        circlePath(cr, 0, 4, 3 + 2 * p);
        shadedFill(cr, palette::gold, 0, 4, 5, 1);
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2 + 0.4;
            cairo_save(cr);
            cairo_translate(cr, std::cos(a) * 10 * p, std::sin(a) * 8 * p - 2);
            cairo_rotate(cr, a + p);
            polygonPath(cr, {{-4, 0}, {4, -1}, {1, 4}});
            flatFill(cr, hex(0xFFF6E6).alpha(1 - p * 0.6), 1);
            cairo_restore(cr);
        }
    });
    t["astronaut"] = art(astronaut);
    t["ufoSaucer"] = art(saucer);
    t["ufoPilot"] = art(pilot);
    t["eggShell"] = art([](cairo_t* cr, const Frame& f) {
        shell(cr, f, hex(0xF4ECDC), f.width / 2 - 4, f.height / 2 - 4, f.index * 3, 21);
    });
    t["fenceEndpoint"] = art([](cairo_t* cr, const Frame& f) {
        circlePath(cr, 0, 0, f.width / 2 - 4);
        shadedFill(cr, palette::steel, 0, 0, f.width / 2);
        glow(cr, 0, 0, 7, palette::enemyShot, 0.3);
    });
    // A1, A2 and A3 violet, darker the stronger; B1 and B2 teal; C1 steel.
    t["barrier"] = art([](cairo_t* cr, const Frame& f) {
        barrierBlock(cr, f, {hex(0x8A6BD8), hex(0x6A4FC0), hex(0x4E3496), hex(0x3FA8A0), hex(0x2A7A78), hex(0x8A96A8)});
    });
    t["barrierApplecore"] = art([](cairo_t* cr, const Frame& f) { barrierBlock(cr, f, {hex(0xE8C888)}); });
    t["safebox"] = art(safebox);
    t["bomb"] = art([](cairo_t* cr, const Frame&) {
        circlePath(cr, 0, 2, 11);
        shadedFill(cr, hex(0x3A3A4A), 0, 2, 11, 1.5);
        cairo_move_to(cr, 4, -7);
        cairo_curve_to(cr, 6, -12, 10, -12, 11, -14);
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        glow(cr, 11, -14, 4, palette::flame, 0.3);
        highlight(cr, -4, -3, 4, 2.5, 0.6);
    });
    t["football"] = art([](cairo_t* cr, const Frame&) {
        circlePath(cr, 0, 0, 13);
        shadedFill(cr, palette::white, 0, 0, 13, 1.5);
        starPath(cr, 0, 0, 5, 5, 4);
        flatFill(cr, palette::ink, 0);
        for (int i = 0; i < 5; ++i) {
            const double a = -M_PI / 2 + i * 2 * M_PI / 5;
            circlePath(cr, 11 * std::cos(a), 11 * std::sin(a), 3);
            setColour(cr, palette::ink);
            cairo_fill(cr);
        }
    });
    t["droidHead"] = art(droidHead);
    t["droidEngine"] = art([](cairo_t* cr, const Frame& f) {
        cairo_rotate(cr, M_PI);
        cairo_scale(cr, 0.8 + 0.2 * std::sin(2 * M_PI * f.index / f.count), 1);
        glow(cr, 0, 0, f.width / 2 - 2, palette::player.alpha(0.8), 0.2);
        glow(cr, -6, 0, 8, palette::white, 0.4);
    });
    t["vexlingAliens"] = art(alien);
    t["vexlingSquare"] = art([](cairo_t* cr, const Frame& f) {
        cairo_rotate(cr, f.index * M_PI / 8);
        cairo_rectangle(cr, -5, -5, 10, 10);
        flatFill(cr, palette::alien.shade(0.3 - 0.15 * f.index), 1);
    });
    t["supernova"] = art([](cairo_t* cr, const Frame& f) { rock(cr, f, hex(0xA0684A)); });
}
