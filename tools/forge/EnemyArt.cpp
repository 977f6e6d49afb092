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
    // 48 colours once round the hue wheel, alternating bright and deeper:
    // waves that pick frames by a direction or a place on a ring get a
    // colour wheel, and frames far apart get colours far apart.
    return hsv(index / 48.0, 0.65, index % 2 ? 0.8 : 0.95);
}

void gromletBody(cairo_t* cr, const Frame& f, int style)
{
    const double r = f.width / 2 - 3;
    const Colour base = style == 2 ? palette::steel.mix(bodyColour(f.index), 0.45) : bodyColour(f.index);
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

// At its scale of 1.2 in a 48-pixel frame the chick's body alone spans three
// quarters of the frame, so the wings lie over the body's sides, where their
// whole beat shows, and reach only a little beyond it: the frame's edge never
// cuts them, nor the pilot's in its smaller frame.
void chickBody(cairo_t* cr, double flap, double scale, const Colour& colour)
{
    cairo_scale(cr, scale, scale);
    circlePath(cr, 0, 2, 15);
    shadedFill(cr, colour, 0, 2, 15, 1.8);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_scale(cr, side, 1);
        cairo_translate(cr, 8.5, 3);
        cairo_rotate(cr, 0.9 - 1.6 * flap);
        ellipsePath(cr, 3.5, 0, 6, 4);
        shadedFill(cr, colour.shade(0.15), 3.5, 0, 6, 1.5);
        cairo_restore(cr);
    }
    for (int side = -1; side <= 1; side += 2) {
        circlePath(cr, side * 5, -3, 3);
        flatFill(cr, palette::white, 1);
        circlePath(cr, side * 5 + 0.5, -2.5, 1.6);
        setColour(cr, palette::ink);
        cairo_fill(cr);
    }
    polygonPath(cr, {{-4, 3}, {4, 3}, {0, 9}});
    shadedFill(cr, palette::beak, 0, 5, 5, 1.2);
    polygonPath(cr, {{-3, -13.5}, {0, -18}, {2, -13}, {5, -16}, {5, -12}});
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

void shell(cairo_t* cr, const Colour& colour, double rx, double ry)
{
    eggPath(cr, rx, ry);
    shadedFill(cr, colour, -rx * 0.2, -ry * 0.15, std::max(rx, ry), 1.5);
}

// The big shell: cream with a warm, darker rim and freckles, so that shells
// crowding each other stay apart, in the same heavy outline as the other
// creatures. Each stage cracks it further; the last one has a piece out.
void eggshell(cairo_t* cr, const Frame& f)
{
    const double rx = f.width / 2 - 5, ry = f.height / 2 - 4;
    const int stage = f.index;
    const Colour cream = hex(0xFFF3DC), rim = hex(0xC89A62);
    eggPath(cr, rx, ry);
    setColour(cr, cream);
    cairo_fill_preserve(cr);
    // A warm rim, in the egg's own proportions, darker to the bottom right.
    cairo_pattern_t* fill = cairo_pattern_create_radial(-0.25, -0.3, 0.1, 0, 0, 1.05);
    cairo_matrix_t unit;
    cairo_matrix_init_scale(&unit, 1 / rx, 1 / ry);
    cairo_pattern_set_matrix(fill, &unit);
    cairo_pattern_add_color_stop_rgba(fill, 0.6, rim.r, rim.g, rim.b, 0);
    cairo_pattern_add_color_stop_rgba(fill, 0.85, rim.r, rim.g, rim.b, 0.25);
    cairo_pattern_add_color_stop_rgba(fill, 1, rim.r, rim.g, rim.b, 0.75);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_save(cr);
    cairo_clip(cr);
    Dice freckles(5);
    for (int i = 0; i < 26; ++i) {
        ellipsePath(cr, freckles.range(-rx, rx), freckles.range(-ry, ry), freckles.range(1.2, 3), freckles.range(1, 2.2));
        setColour(cr, hex(0xB07840).alpha(freckles.range(0.25, 0.5)));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    eggPath(cr, rx, ry);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    highlight(cr, -rx * 0.35, -ry * 0.5, rx * 0.22, ry * 0.16, 0.85);
    // Cracks run from the rim inwards, one more branch each stage.
    Dice dice(21);
    for (int i = 0; i < 3 * stage; ++i) {
        const double a = dice.range(0, 2 * M_PI);
        double x = rx * 0.95 * std::sin(a), y = -ry * 0.95 * std::cos(a);
        cairo_move_to(cr, x, y);
        for (int j = 0; j < 4; ++j) {
            x += -x * 0.18 + dice.range(-7, 7);
            y += -y * 0.18 + dice.range(-7, 7);
            cairo_line_to(cr, x, y);
        }
    }
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    if (stage == f.count - 1) {
        // A piece knocked out: the dark inside shows.
        polygonPath(cr, {{rx * 0.15, -ry * 0.3}, {rx * 0.55, -ry * 0.4}, {rx * 0.65, -ry * 0.05}, {rx * 0.4, ry * 0.05},
                         {rx * 0.25, -ry * 0.12}});
        flatFill(cr, hex(0x2A1A10), 2);
        glow(cr, rx * 0.42, -ry * 0.18, 8, palette::enemyShot.alpha(0.5), 0.2);
    }
}

// A barrier class's plate: the picture fills the hit circles the game gives
// the class (offsets in the picture's own pixels, y down), so a wall of them
// shows no gaps, and each class has a build, a colour and a marking of its own.
struct BarrierClass {
    enum class Build { Plate, Pods, Hub, AppleCore } build;
    Colour colour;
    double centreY, centreRadius, sideRadius;
    int stripes;
    Colour trim;
};

// Three damage stages per class, class after class, in the order of the
// sheet's frames.
const BarrierClass BARRIER_CLASSES[] = {
    {BarrierClass::Build::Plate, hex(0xA890F4), -2, 12, 12, 1, hex(0xFFFFFF)},  // A1
    {BarrierClass::Build::Plate, hex(0xB84FD8), -2, 16, 12, 2, hex(0xFFD94C)},  // A2
    {BarrierClass::Build::Plate, hex(0x4A37A8), -2, 16, 12, 3, hex(0xFF9A3C)},  // A3
    {BarrierClass::Build::Pods, hex(0x3FC8B4), 0, 12, 12, 0, hex(0xFFFFFF)},    // B1
    {BarrierClass::Build::Pods, hex(0x2F8C52), 0, 20, 16, 0, hex(0xFFD94C)},    // B2
    {BarrierClass::Build::Hub, hex(0x8A96A8), 0, 18, 0, 0, hex(0xFFC63A)},      // C1
};
const BarrierClass APPLE_CORE_CLASS{BarrierClass::Build::AppleCore, hex(0xE0B878), 0, 22, 12, 0, hex(0xD83A2E)};

constexpr double BARRIER_SIDE_X = 22;

// The outline of the whole barrier (the union of its parts), for clipping.
void barrierSilhouette(cairo_t* cr, const BarrierClass& c)
{
    if (c.build == BarrierClass::Build::Hub) {
        circlePath(cr, 0, 0, c.centreRadius);
        return;
    }
    const double half = BARRIER_SIDE_X + c.sideRadius;
    roundedRectPath(cr, -half, -c.sideRadius, 2 * half, 2 * c.sideRadius, c.sideRadius);
    circlePath(cr, 0, c.centreY, c.centreRadius);
}

void rivet(cairo_t* cr, double x, double y, double r, const Colour& colour)
{
    circlePath(cr, x, y, r);
    shadedFill(cr, colour, x, y, r, 0.8);
}

void barrierPlate(cairo_t* cr, const BarrierClass& c, const Colour& colour)
{
    const double half = BARRIER_SIDE_X + c.sideRadius - 1;
    const double h = c.sideRadius - 1;
    roundedRectPath(cr, -half, -h, 2 * half, 2 * h, 7);
    shadedFill(cr, colour, -half * 0.3, 0, half, 2);
    // Rank stripes on both wings: one, two or three by the class.
    cairo_save(cr);
    roundedRectPath(cr, -half, -h, 2 * half, 2 * h, 7);
    cairo_clip(cr);
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < c.stripes; ++i) {
            const double x = side * (BARRIER_SIDE_X + 4 - 5.5 * i);
            polygonPath(cr, {{x - 1.8, -h - 1}, {x + 1.8, -h - 1}, {x + 1.8 + side * 3, h + 1}, {x - 1.8 + side * 3, h + 1}});
            flatFill(cr, c.trim, 0.8);
        }
    }
    cairo_restore(cr);
    circlePath(cr, 0, c.centreY, c.centreRadius - 1);
    shadedFill(cr, colour.shade(0.1), -c.centreRadius * 0.3, c.centreY - c.centreRadius * 0.3, c.centreRadius, 2);
    circlePath(cr, 0, c.centreY, c.centreRadius * 0.45);
    shadedFill(cr, colour.shade(-0.35), 0, c.centreY, c.centreRadius * 0.45, 1.2);
    for (int i = 0; i < 4; ++i) {
        const double a = M_PI / 4 + i * M_PI / 2;
        rivet(cr, c.centreRadius * 0.72 * std::cos(a), c.centreY + c.centreRadius * 0.72 * std::sin(a), 1.6,
              palette::steelLight);
    }
}

void barrierPods(cairo_t* cr, const BarrierClass& c, const Colour& colour)
{
    roundedRectPath(cr, -BARRIER_SIDE_X - 4, -5, 2 * BARRIER_SIDE_X + 8, 10, 3);
    shadedFill(cr, palette::steelDark, 0, 0, BARRIER_SIDE_X, 1.5);
    for (int side = -1; side <= 1; side += 2) {
        const double x = side * BARRIER_SIDE_X;
        circlePath(cr, x, 0, c.sideRadius - 1);
        shadedFill(cr, colour, x, 0, c.sideRadius, 2);
        circlePath(cr, x, 0, c.sideRadius * 0.5);
        cairo_set_line_width(cr, 1.6);
        setColour(cr, c.trim.alpha(0.85));
        cairo_stroke(cr);
    }
    circlePath(cr, 0, 0, c.centreRadius - 1);
    shadedFill(cr, colour.shade(0.08), 0, 0, c.centreRadius, 2);
    // A bolted ring: more bolts on the heavier pod.
    const int bolts = c.centreRadius > 14 ? 8 : 4;
    for (int i = 0; i < bolts; ++i) {
        const double a = i * 2 * M_PI / bolts;
        rivet(cr, c.centreRadius * 0.68 * std::cos(a), c.centreRadius * 0.68 * std::sin(a), 1.7, c.trim);
    }
    circlePath(cr, 0, 0, c.centreRadius * 0.32);
    shadedFill(cr, colour.shade(-0.4), 0, 0, c.centreRadius * 0.32, 1.2);
}

void barrierHub(cairo_t* cr, const BarrierClass& c, const Colour& colour)
{
    const double r = c.centreRadius - 1;
    circlePath(cr, 0, 0, r);
    shadedFill(cr, colour, 0, 0, r, 2.2);
    // A hazard ring of yellow and black segments round a glowing core.
    for (int i = 0; i < 8; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, r * 0.78, i * M_PI / 4, (i + 1) * M_PI / 4);
        cairo_arc_negative(cr, 0, 0, r * 0.55, (i + 1) * M_PI / 4, i * M_PI / 4);
        cairo_close_path(cr);
        flatFill(cr, i % 2 ? palette::ink : c.trim, 0.8);
    }
    circlePath(cr, 0, 0, r * 0.4);
    shadedFill(cr, palette::steelDark, 0, 0, r * 0.4, 1.2);
    glow(cr, 0, 0, r * 0.4, c.trim.alpha(0.9), 0.3);
    for (int i = 0; i < 8; ++i) {
        const double a = M_PI / 8 + i * M_PI / 4;
        rivet(cr, r * 0.9 * std::cos(a), r * 0.9 * std::sin(a), 1.3, palette::steelLight);
    }
}

// The apple core's shield: a wooden plank with an apple core mounted in the
// middle, bitten down to the pips.
void barrierAppleCore(cairo_t* cr, const BarrierClass& c, const Colour& colour)
{
    const double half = BARRIER_SIDE_X + c.sideRadius - 1;
    const double h = c.sideRadius - 1;
    roundedRectPath(cr, -half, -h, 2 * half, 2 * h, 5);
    shadedFill(cr, hex(0x9A5A2E), 0, 0, half, 2);
    setColour(cr, hex(0x6B3A1E).alpha(0.8));
    cairo_set_line_width(cr, 1);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, -half + 3, i * 6.0);
        cairo_curve_to(cr, -10, i * 6.0 + 2, 10, i * 6.0 - 2, half - 3, i * 6.0);
    }
    cairo_stroke(cr);
    const double r = c.centreRadius - 1;
    // Red skin left at both ends, the white flesh eaten into a waist.
    cairo_move_to(cr, -r * 0.75, -r * 0.7);
    cairo_curve_to(cr, -r * 0.9, -r * 1.02, r * 0.9, -r * 1.02, r * 0.75, -r * 0.7);
    cairo_curve_to(cr, r * 0.3, -r * 0.35, r * 0.3, r * 0.35, r * 0.75, r * 0.72);
    cairo_curve_to(cr, r * 0.9, r * 1.02, -r * 0.9, r * 1.02, -r * 0.75, r * 0.72);
    cairo_curve_to(cr, -r * 0.3, r * 0.35, -r * 0.3, -r * 0.35, -r * 0.75, -r * 0.7);
    shadedFill(cr, colour.shade(0.5), 0, 0, r, 2);
    for (int end = -1; end <= 1; end += 2) {
        cairo_save(cr);
        cairo_scale(cr, 1, end);
        cairo_move_to(cr, -r * 0.75, -r * 0.7);
        cairo_curve_to(cr, -r * 0.9, -r * 1.02, r * 0.9, -r * 1.02, r * 0.75, -r * 0.7);
        cairo_curve_to(cr, r * 0.3, -r * 0.62, -r * 0.3, -r * 0.62, -r * 0.75, -r * 0.7);
        cairo_restore(cr);
        shadedFill(cr, c.trim, 0, end * -r * 0.8, r * 0.6, 1.5);
    }
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, side * 2.5, 0, 1.6, 3);
        flatFill(cr, hex(0x3A2010), 0.6);
    }
    cairo_move_to(cr, 0, -r * 0.95);
    cairo_curve_to(cr, 1, -r, 3, -r * 1.01, 4, -r * 1.02);
    setColour(cr, hex(0x6B3A1E));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

// Damage: the plate darkens, cracks open (hot inside on the last stage) and
// loses a chip from its rim.
void barrierDamage(cairo_t* cr, const BarrierClass& c, int stage, uint32_t seed)
{
    if (stage == 0)
        return;
    cairo_save(cr);
    barrierSilhouette(cr, c);
    cairo_clip(cr);
    barrierSilhouette(cr, c);
    setColour(cr, palette::ink.alpha(0.14 * stage));
    cairo_fill(cr);
    Dice dice(seed);
    const double reachX = c.build == BarrierClass::Build::Hub ? c.centreRadius : BARRIER_SIDE_X + c.sideRadius;
    for (int i = 0; i < 3 * stage; ++i) {
        double x = dice.range(-reachX * 0.8, reachX * 0.8), y = dice.range(-c.sideRadius * 0.6, c.sideRadius * 0.6);
        cairo_move_to(cr, x, y);
        for (int j = 0; j < 3; ++j) {
            x += dice.range(-6, 6);
            y += dice.range(-5, 5);
            cairo_line_to(cr, x, y);
        }
    }
    if (stage == 2) {
        setColour(cr, palette::fire.alpha(0.85));
        cairo_set_line_width(cr, 2.6);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (stage == 2) {
        // A gouge torn into the rim.
        const double x = dice.range(-reachX * 0.6, reachX * 0.6);
        const double y = c.build == BarrierClass::Build::Hub ? -c.centreRadius : -c.sideRadius;
        polygonPath(cr, {{x - 5, y + 1}, {x + 5, y + 1}, {x + 2, y + 5}, {x - 1, y + 4}});
        flatFill(cr, palette::ink.mix(c.colour, 0.25), 1);
    }
}

void barrier(cairo_t* cr, const Frame& f, const BarrierClass& c)
{
    constexpr int STAGES = 3;
    const int stage = f.index % STAGES;
    const Colour colour = c.colour.shade(-0.12 * stage);
    switch (c.build) {
    case BarrierClass::Build::Plate: barrierPlate(cr, c, colour); break;
    case BarrierClass::Build::Pods: barrierPods(cr, c, colour); break;
    case BarrierClass::Build::Hub: barrierHub(cr, c, colour); break;
    case BarrierClass::Build::AppleCore: barrierAppleCore(cr, c, colour); break;
    }
    barrierDamage(cr, c, stage, uint32_t(f.index) + 40);
    if (stage == 0) {
        cairo_save(cr);
        barrierSilhouette(cr, c);
        cairo_clip(cr);
        highlight(cr, -12, -c.sideRadius * 0.45, 10, 2.2, 0.45);
        cairo_restore(cr);
    }
}

// The astronaut is put together by the game from parts that all share the
// frame's centre (the chest): the body (helmet and torso), two lower parts
// (a leg each, swinging about the centre) and an arm strip whose left edge
// is the shoulder, bent by the code. The parts are drawn where they belong
// in the whole figure, which fills the game's hit circles: the helmet above,
// the torso below the centre and the boots where the leg debris flies from.
constexpr double ASTRONAUT_HELMET_Y = -26;
constexpr double ASTRONAUT_HELMET_R = 16;
const Colour ASTRONAUT_SUIT = hex(0xECEFF6);
const Colour ASTRONAUT_TRIM = hex(0xFF8A2A);

void astronautArm(cairo_t* cr, const Frame& f)
{
    // The shoulder is the strip's left edge, under the torso; the sleeve
    // comes out of it and ends in a glove a little past the strip's middle.
    const double shoulder = -f.width / 2;
    const double wrist = shoulder + 52;
    roundedRectPath(cr, shoulder + 4, -7, wrist - shoulder - 4, 14, 7);
    shadedFill(cr, ASTRONAUT_SUIT, shoulder + 30, -3, 20, 1.8);
    setColour(cr, ASTRONAUT_SUIT.shade(-0.35));
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 3; ++i) {
        const double x = shoulder + 30 + 6 * i;
        cairo_move_to(cr, x, -6);
        cairo_curve_to(cr, x + 2, -2, x + 2, 2, x, 6);
    }
    cairo_stroke(cr);
    roundedRectPath(cr, wrist - 3, -8, 6, 16, 2);
    flatFill(cr, ASTRONAUT_TRIM, 1.3);
    ellipsePath(cr, wrist + 8, 0, 8, 7);
    shadedFill(cr, palette::steelLight, wrist + 6, -2, 9, 1.6);
    ellipsePath(cr, wrist + 9, -6, 3, 2.2);
    shadedFill(cr, palette::steelLight, wrist + 9, -6, 3, 1.1);
}

// side -1 the left leg, +1 the right; torn legs lose their boot.
void astronautLeg(cairo_t* cr, int side, bool torn)
{
    cairo_save(cr);
    cairo_scale(cr, side, 1);
    const Colour suit = torn ? ASTRONAUT_SUIT.shade(-0.25) : ASTRONAUT_SUIT;
    roundedRectPath(cr, 2, 14, 15, 26, 6);
    shadedFill(cr, suit, 8, 24, 14, 1.8);
    setColour(cr, suit.shade(-0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 4, 30);
    cairo_curve_to(cr, 8, 32, 12, 32, 15, 30);
    cairo_stroke(cr);
    if (torn) {
        polygonPath(cr, {{2, 37}, {6, 42}, {9, 38}, {13, 43}, {17, 37}, {17, 40}, {2, 40}});
        flatFill(cr, palette::ink, 0);
        glow(cr, 10, 40, 6, palette::fire.alpha(0.8), 0.3);
        Dice dice(uint32_t(side + 7));
        setColour(cr, palette::ink);
        cairo_set_line_width(cr, 1.1);
        for (int i = 0; i < 3; ++i) {
            const double x = dice.range(4, 15), y = dice.range(18, 34);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + dice.range(-4, 4), y + dice.range(2, 6));
        }
        cairo_stroke(cr);
    } else {
        roundedRectPath(cr, 1.5, 37, 19, 8.5, 4);
        shadedFill(cr, palette::steelDark, 8, 40, 12, 1.8);
        roundedRectPath(cr, 2, 35, 15, 4, 2);
        flatFill(cr, ASTRONAUT_TRIM, 1.1);
    }
    cairo_restore(cr);
}

// damage 0 whole, 1 the visor cracked, 2 the visor shattered and the suit
// scorched.
void astronautBody(cairo_t* cr, int damage)
{
    const Colour suit = ASTRONAUT_SUIT.shade(-0.12 * damage);
    // The life-support pack shows at both sides of the torso.
    roundedRectPath(cr, -25, -12, 50, 32, 7);
    shadedFill(cr, palette::steel, 0, 0, 26, 1.8);
    roundedRectPath(cr, -20, -14, 40, 44, 12);
    shadedFill(cr, suit, -4, 2, 26, 2);
    roundedRectPath(cr, -19, 24, 38, 6, 3);
    flatFill(cr, palette::steelDark, 1.3);
    // Chest panel: three lamps.
    roundedRectPath(cr, -10, 0, 20, 12, 3);
    flatFill(cr, palette::steelLight, 1.3);
    const Colour lamps[] = {palette::red, palette::gold, palette::leaf};
    for (int i = 0; i < 3; ++i) {
        circlePath(cr, -5 + 5 * i, 6, 1.8);
        flatFill(cr, damage == 2 && i != 0 ? palette::steelDark : lamps[i], 0.6);
    }
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, side * 16, -10, 7, 5);
        shadedFill(cr, suit, side * 16, -11, 7, 1.6);
    }
    // Helmet, a collar ring and the visor.
    roundedRectPath(cr, -13, -14, 26, 6, 3);
    flatFill(cr, ASTRONAUT_TRIM, 1.3);
    circlePath(cr, 0, ASTRONAUT_HELMET_Y, ASTRONAUT_HELMET_R);
    shadedFill(cr, suit, -4, ASTRONAUT_HELMET_Y - 4, ASTRONAUT_HELMET_R, 2);
    ellipsePath(cr, 0, ASTRONAUT_HELMET_Y + 1, 11.5, 9.5);
    const Colour visor = hex(0x1B3C8C);
    shadedFill(cr, damage == 2 ? palette::ink : visor, -3, ASTRONAUT_HELMET_Y - 3, 12, 1.6);
    if (damage == 2) {
        // Through the broken glass: the angry eyes of whatever wears the suit.
        for (int side = -1; side <= 1; side += 2) {
            ellipsePath(cr, side * 4.5, ASTRONAUT_HELMET_Y + 1, 2.6, 3.2);
            flatFill(cr, palette::flame, 0);
            cairo_move_to(cr, side * 2, ASTRONAUT_HELMET_Y - 3);
            cairo_line_to(cr, side * 8, ASTRONAUT_HELMET_Y - 5);
            setColour(cr, palette::flame);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
        }
        glow(cr, 0, ASTRONAUT_HELMET_Y + 1, 10, palette::fire.alpha(0.35));
    } else {
        ellipsePath(cr, -4, ASTRONAUT_HELMET_Y - 3, 5, 3);
        setColour(cr, palette::white.alpha(0.75));
        cairo_fill(cr);
        ellipsePath(cr, 5, ASTRONAUT_HELMET_Y + 5, 2.2, 1.4);
        setColour(cr, palette::glass.alpha(0.6));
        cairo_fill(cr);
    }
    if (damage >= 1) {
        const double cx = 3, cy = ASTRONAUT_HELMET_Y - 1;
        setColour(cr, palette::white.alpha(0.9));
        cairo_set_line_width(cr, 1);
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * M_PI / 5 + 0.3;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + 4 * std::cos(a) + std::sin(i * 3.0), cy + 4 * std::sin(a));
            cairo_line_to(cr, cx + 9 * std::cos(a + 0.2), cy + 8 * std::sin(a + 0.2));
        }
        cairo_stroke(cr);
    }
    if (damage == 2) {
        Dice dice(77);
        for (int i = 0; i < 4; ++i) {
            const double x = dice.range(-16, 16), y = dice.range(-6, 22);
            circlePath(cr, x, y, dice.range(2.5, 4.5));
            setColour(cr, palette::ink.alpha(0.55));
            cairo_fill(cr);
        }
    }
}

void astronaut(cairo_t* cr, const Frame& f)
{
    switch (f.index) {
    case 0: astronautBody(cr, 0); break;
    case 1: astronautBody(cr, 1); break;
    case 2: astronautBody(cr, 2); break;
    case 3: astronautLeg(cr, -1, false); break;
    case 4: astronautLeg(cr, 1, false); break;
    case 5: astronautLeg(cr, -1, true); break;
    case 6: astronautLeg(cr, 1, true); break;
    case 8: astronautArm(cr, f); break;
    default: astronautBody(cr, 0); break;  // the spare: the whole body
    }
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
        const double x = dice.range(-s + 8, s - 8), y = dice.range(-s + 8, s - 8);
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
    // Legs in the body's colour, inked round like the body, so that they
    // show against the dark sky; they kick the other way on the second frame.
    const auto legs = [&] {
        for (int leg = -2; leg <= 2; ++leg) {
            cairo_move_to(cr, leg * 6, 8);
            cairo_line_to(cr, leg * 7.5 + (f.index % 2 ? 3 : -3), 20);
        }
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    legs();
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 5.5);
    cairo_stroke(cr);
    legs();
    setColour(cr, colour.shade(-0.1));
    cairo_set_line_width(cr, 2.8);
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
    // A head as large as the droid's hit circle.
    const Colour colour = f.index < 2 ? palette::steel : hex(0xB85A3A);
    roundedRectPath(cr, -24, -22, 48, 44, 13);
    shadedFill(cr, colour, 0, 0, 26);
    const bool hurt = f.index % 2 == 1;
    roundedRectPath(cr, -17, -9, 34, 11, 5);
    flatFill(cr, palette::ink, 1);
    glow(cr, hurt ? -8 : 0, -3.5, 7, (hurt ? palette::enemyShot : palette::player), 0.3);
    cairo_move_to(cr, 0, -22);
    cairo_line_to(cr, 0, -26);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    circlePath(cr, 0, -27.5, 3);
    flatFill(cr, palette::red, 1);
}

// The supernova's rocks: each frame a rock of lumps over the game's hit
// circles of that picture (x, y down, radius in the picture's pixels), so a
// shot bursts on stone wherever it hits.
struct RockLump {
    double x, y, radius;
};
const std::vector<RockLump> ROCK_LUMPS[] = {
    {{0, -25, 35}, {4, 30, 30}},
    {{28, -8, 50}, {-33, 20, 38}},
    {{6, 0, 45}},
    {{-20, 10, 34}, {25, -18, 22}},
    {{23, 19, 44}, {-18, -18, 42}},
    {{8, 0, 31}, {0, 50, 25}, {0, -47, 21}},
    {{-16, 21, 34}, {20, -21, 34}},
    {{40, -20, 55}, {-50, 10, 48}, {3, 44, 33}},
    {{32, 14, 56}, {-50, 40, 46}, {-31, -40, 44}},
};

// A lump's jagged outline keeps close to its circle: its corners stand from
// a little inside to a little beyond it.
std::vector<std::pair<double, double>> rockLumpOutline(const RockLump& lump, Dice& dice)
{
    const int corners = 9 + int(lump.radius / 12);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * M_PI * (i + dice.range(-0.2, 0.2)) / corners;
        const double d = lump.radius * dice.range(0.94, 1.08);
        points.push_back({lump.x + d * std::cos(a), lump.y + d * std::sin(a)});
    }
    return points;
}

void rock(cairo_t* cr, const Frame& f, const Colour& colour)
{
    const auto& lumps = ROCK_LUMPS[size_t(f.index) % std::size(ROCK_LUMPS)];
    Dice dice(uint32_t(f.index) * 13 + 5);
    std::vector<std::vector<std::pair<double, double>>> outlines;
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const RockLump& lump : lumps) {
        outlines.push_back(rockLumpOutline(lump, dice));
        left = std::min(left, lump.x - lump.radius);
        right = std::max(right, lump.x + lump.radius);
        top = std::min(top, lump.y - lump.radius);
        bottom = std::max(bottom, lump.y + lump.radius);
    }
    // One stone: the lumps are outlined beneath and lit together over it, so
    // no seam shows where they meet.
    for (const auto& outline : outlines)
        polygonPath(cr, outline);
    setColour(cr, palette::ink.alpha(colour.a));
    cairo_set_line_width(cr, 3.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    for (const auto& outline : outlines)
        polygonPath(cr, outline);
    shadedFill(cr, colour, (left + right) / 2, (top + bottom) / 2, std::max(right - left, bottom - top) / 2, 0);
    for (const RockLump& lump : lumps)
        for (int i = 0; i < 2; ++i) {
            const double r = lump.radius / 2;
            circlePath(cr, lump.x + dice.range(-r, r), lump.y + dice.range(-r, r), dice.range(3, 3 + r / 4));
            setColour(cr, colour.shade(-0.3));
            cairo_fill(cr);
        }
}

// The belts show the bomb at half size on the night sky: a red warning glow
// round a dark iron ball with a hazard band keeps it from melting into the
// dark, and the fuse burns towards the right, where the game throws its
// sparks off.
// Drawn to the size of the bomb's hit circle.
void bomb(cairo_t* cr, const Frame& f)
{
    cairo_scale(cr, f.width / 32, f.width / 32);
    constexpr double X = -2, Y = 1, R = 10.5;
    glow(cr, X, Y, 13.5, palette::red.alpha(0.95), 0.65);
    circlePath(cr, X, Y, R + 1.2);
    setColour(cr, palette::enemyShot.alpha(0.9));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, X, Y);
    cairo_rotate(cr, -M_PI / 4);
    roundedRectPath(cr, 6, -3.5, 6, 7, 1.5);
    shadedFill(cr, palette::steel, 9, 0, 4, 1.2);
    cairo_restore(cr);
    circlePath(cr, X, Y, R);
    shadedFill(cr, hex(0x34303F), X, Y, R, 1.5);
    cairo_save(cr);
    circlePath(cr, X, Y, R - 1);
    cairo_clip(cr);
    cairo_rectangle(cr, X - R, Y + 1, 2 * R, 4.5);
    setColour(cr, palette::gold);
    cairo_fill(cr);
    setColour(cr, palette::ink);
    for (int i = -3; i <= 3; ++i)
        polygonPath(cr, {{X + 6 * i, Y + 1}, {X + 6 * i + 3, Y + 1}, {X + 6 * i + 1.5, Y + 5.5}, {X + 6 * i - 1.5, Y + 5.5}});
    cairo_fill(cr);
    cairo_restore(cr);
    highlight(cr, X - 4, Y - 5, 3.5, 2.2, 0.7);
    cairo_move_to(cr, X + 9, Y - 9);
    cairo_curve_to(cr, X + 11, Y - 12, X + 12, Y - 7, X + 14, Y - 8);
    setColour(cr, palette::goldDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    glow(cr, X + 14, Y - 8, 3.5, palette::flame, 0.3);
    glow(cr, X + 14, Y - 8, 2, palette::white, 0.5);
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
        shell(cr, hex(0xFFF6E6), 6, 8);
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
    t["eggShell"] = art(eggshell);
    t["fenceEndpoint"] = art([](cairo_t* cr, const Frame& f) {
        circlePath(cr, 0, 0, f.width / 2 - 4);
        shadedFill(cr, palette::steel, 0, 0, f.width / 2);
        glow(cr, 0, 0, 7, palette::enemyShot, 0.3);
    });
    t["barrier"] = art([](cairo_t* cr, const Frame& f) { barrier(cr, f, BARRIER_CLASSES[f.index / 3 % 6]); });
    t["barrierApplecore"] = art([](cairo_t* cr, const Frame& f) { barrier(cr, f, APPLE_CORE_CLASS); });
    t["safebox"] = art(safebox);
    t["bomb"] = art(bomb);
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
        cairo_save(cr);
        cairo_scale(cr, 1, (f.height / 2 - 1) / (f.width / 2 - 2));
        glow(cr, 0, 0, f.width / 2 - 2, palette::player.alpha(0.8), 0.2);
        cairo_restore(cr);
        glow(cr, -6, 0, 8, palette::white, 0.4);
    });
    t["vexlingAliens"] = art(alien);
    t["vexlingSquare"] = art([](cairo_t* cr, const Frame& f) {
        cairo_rotate(cr, f.index * M_PI / 8);
        cairo_rectangle(cr, -4.5, -4.5, 9, 9);
        flatFill(cr, palette::alien.shade(0.3 - 0.15 * f.index), 1);
    });
    t["supernova"] = art([](cairo_t* cr, const Frame& f) { rock(cr, f, hex(0xA0684A)); });
}
