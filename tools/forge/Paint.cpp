/*
 * Builds shapes, colours and noise for pictures drawn through a Cairo context. The path functions
 * only add an outline to the context; shadedFill or flatFill must follow to paint it, and both
 * leave the path empty for the next shape. The light effects build and fill their own path, so
 * they should be called with no path pending. Colours hold plain, not premultiplied, components
 * from 0 to 1. The noise and the dice depend only on their seeds and inputs, which keeps the
 * pictures repeatable.
 */
#include "Paint.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

// The target takes this colour's own alpha, so mixing leaves the opacity unchanged. An amount of
// -0.35 turns a component of 1 into 0.65.
Colour Colour::shade(double amount) const
{
    const Colour target = amount >= 0 ? Colour{1, 1, 1, a} : Colour{0, 0, 0, a};
    return mix(target, std::fabs(amount));
}

// Blends alpha as well. t is not clamped: 0 gives this colour, 1 the other, and values beyond that
// overshoot.
Colour Colour::mix(const Colour& other, double t) const
{
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

// 0xFF8000 becomes red 1, green 128/255 (about 0.5) and blue 0; bits above the lowest 24 are
// ignored.
Colour hex(uint32_t rgb, double alpha)
{
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Hue is counted in turns, not degrees. For 0.25 with full saturation and value, h is 1.5, so
// sector 1 with f 0.5 gives {0.5, 1, 0}.
Colour hsv(double hue, double saturation, double value, double alpha)
{
    // fmod keeps the sign of its input, so 1 is added and the remainder taken again: -0.25 becomes
    // 0.75.
    const double h = std::fmod(std::fmod(hue, 1.0) + 1.0, 1.0) * 6.0;
    const int sector = int(h) % 6;
    const double f = h - std::floor(h);
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    switch (sector) {
    case 0: return {value, t, p, alpha};
    case 1: return {q, value, p, alpha};
    case 2: return {p, value, t, alpha};
    case 3: return {p, q, value, alpha};
    case 4: return {t, p, value, alpha};
    default: return {value, p, q, alpha};
    }
}

void setColour(cairo_t* cr, const Colour& colour)
{
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

void circlePath(cairo_t* cr, double x, double y, double radius)
{
    // Without a new sub-path, cairo_arc would draw a line from the previous point to the start of
    // the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Scales a unit circle. The scaling is undone before the caller strokes, so the outline keeps an
// even width; the path itself survives cairo_restore. Neither radius may be zero, as Cairo rejects
// a matrix that cannot be inverted.
void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // Capped at half the shorter side so the corners cannot overlap: a 10 x 4 box with radius 5
    // uses 2.
    const double r = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // The four arcs run clockwise from the top right corner. cairo_arc joins each to the last with
    // a straight line, which forms the sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double x, double y, int points, double outer, double inner, double rotation)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Vertices alternate between outer and inner radius, so five points give ten steps of 36
        // degrees. Taking off a quarter turn makes the first point face up, as y grows downwards.
        const double angle = rotation - M_PI / 2 + M_PI * i / points;
        const double radius = i % 2 ? inner : outer;
        cairo_line_to(cr, x + radius * std::cos(angle), y + radius * std::sin(angle));
    }
    cairo_close_path(cr);
}

void eggPath(cairo_t* cr, double rx, double ry)
{
    constexpr int STEPS = 72;
    cairo_new_sub_path(cr);
    for (int i = 0; i < STEPS; ++i) {
        const double t = 2 * M_PI * i / STEPS;
        // Starts at the top, y = -ry. The width factor below then runs from 0.78 there through
        // 0.93 at the middle to 1.08 at the bottom. ry must not be zero, since y is divided by it.
        const double y = -ry * std::cos(t);
        // Wider below the middle than above it.
        const double x = rx * std::sin(t) * (0.93 + 0.15 * y / ry);
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points)
{
    // Naming the vector type selects the other overload; passing the list on as it is would call
    // this one again.
    polygonPath(cr, std::vector<std::pair<double, double>>(points));
}

void polygonPath(cairo_t* cr, const std::vector<std::pair<double, double>>& points)
{
    // With no current point, the first cairo_line_to acts as a move, so no separate start is
    // needed.
    cairo_new_sub_path(cr);
    for (const auto& [x, y] : points)
        cairo_line_to(cr, x, y);
    cairo_close_path(cr);
}

namespace {

// The ink outline around the path just filled, or the path dropped.
void strokeOutline(cairo_t* cr, const Colour& colour, double outline)
{
    if (outline > 0) {
        // The ink takes the fill's alpha, so a faint shape gets an equally faint outline.
        setColour(cr, palette::ink.alpha(colour.a));
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        // Dropping the path matters because the fill preserved it; left in place, it would become
        // part of the next shape.
        cairo_new_path(cr);
    }
}

}  // namespace

// x, y and radius place only the gradient, not the shape. At (50, 50) with radius 20, the light
// starts around (43, 42) and reaches its darkest 23 from the centre; beyond that the dark colour
// continues.
void shadedFill(cairo_t* cr, const Colour& colour, double x, double y, double radius, double outline)
{
    cairo_pattern_t* fill =
        cairo_pattern_create_radial(x - radius * 0.35, y - radius * 0.4, radius * 0.05, x, y, radius * 1.15);
    const Colour light = colour.shade(0.45);
    const Colour dark = colour.shade(-0.35);
    cairo_pattern_add_color_stop_rgba(fill, 0, light.r, light.g, light.b, colour.a);
    cairo_pattern_add_color_stop_rgba(fill, 0.5, colour.r, colour.g, colour.b, colour.a);
    cairo_pattern_add_color_stop_rgba(fill, 1, dark.r, dark.g, dark.b, colour.a);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can be released here.
    cairo_pattern_destroy(fill);
    strokeOutline(cr, colour, outline);
}

void flatFill(cairo_t* cr, const Colour& colour, double outline)
{
    setColour(cr, colour);
    cairo_fill_preserve(cr);
    strokeOutline(cr, colour, outline);
}

void paintPixels(cairo_t* cr, double left, double top, int w, int h,
                 const std::function<Colour(double x, double y)>& colourAt)
{
    cairo_surface_t* block = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(block);
    const int stride = cairo_image_surface_get_stride(block);
    // Returns an unsigned 32-bit value so that shifting alpha up by 24 bits cannot overflow a
    // signed int.
    const auto byte = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes and may exceed w * 4, so each row is located from it.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const Colour c = colourAt(left + x + 0.5, top + y + 0.5);
            const double a = std::clamp(c.a, 0.0, 1.0);
            // ARGB32 stores premultiplied colour: full red at alpha 0.5 is stored as 128 in both
            // alpha and red. Writing 255 for red would break the format.
            row[x] = byte(a) << 24 | byte(c.r * a) << 16 | byte(c.g * a) << 8 | byte(c.b * a);
        }
    }
    // Cairo has to be told that the pixels were written directly, before the surface is used as a
    // source.
    cairo_surface_mark_dirty(block);
    cairo_set_source_surface(cr, block, left, top);
    cairo_paint(cr);
    cairo_surface_destroy(block);
}

void glow(cairo_t* cr, double x, double y, double radius, const Colour& colour, double core)
{
    cairo_pattern_t* light = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(light, 0, colour.r, colour.g, colour.b, colour.a);
    if (core > 0)
        cairo_pattern_add_color_stop_rgba(light, core, colour.r, colour.g, colour.b, colour.a);
    // Falls to 35% strength at two fifths of the way from the core to the rim: at 0.4 with no
    // core, at 0.7 with a core of 0.5. The last stop keeps the hue and drops only the alpha, so
    // the rim does not darken.
    cairo_pattern_add_color_stop_rgba(light, core + (1 - core) * 0.4, colour.r, colour.g, colour.b,
                                      colour.a * 0.35);
    cairo_pattern_add_color_stop_rgba(light, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, light);
    circlePath(cr, x, y, radius);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

// Lies along y = 0, so callers move or turn the context first. The ends taper to points: from 0 to
// 40 with thickness 8, the full width spans 4 to 36. The length should be at least the thickness,
// or the two tapers cross.
void streak(cairo_t* cr, double x0, double x1, double thickness, const Colour& colour)
{
    const double half = thickness / 2;
    cairo_pattern_t* across = cairo_pattern_create_linear(0, -half, 0, half);
    cairo_pattern_add_color_stop_rgba(across, 0, colour.r, colour.g, colour.b, 0);
    cairo_pattern_add_color_stop_rgba(across, 0.5, colour.r, colour.g, colour.b, colour.a);
    cairo_pattern_add_color_stop_rgba(across, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, across);
    cairo_move_to(cr, x0, 0);
    cairo_line_to(cr, x0 + half, -half);
    cairo_line_to(cr, x1 - half, -half);
    cairo_line_to(cr, x1, 0);
    cairo_line_to(cr, x1 - half, half);
    cairo_line_to(cr, x0 + half, half);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(across);
}

void highlight(cairo_t* cr, double x, double y, double rx, double ry, double strength)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The fill happens under this scaling, so the round gradient is stretched along with the
    // circle. Both radii must be nonzero.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* shine = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
    cairo_set_source(cr, shine);
    circlePath(cr, 0, 0, 1);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    cairo_restore(cr);
}

// The state wraps at 32 bits by design, and the top 24 bits, the better mixed ones, are divided by
// 2^24, so 1 is never reached. Each call advances the state, so adding or moving one changes the
// later values of the same dice.
double Dice::next()
{
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
}

namespace {

double lattice(int x, int y, int period, uint32_t seed)
{
    // The second remainder wraps negative cells too: with period 4, cell -1 becomes 3. The period
    // must be above zero. This wrapping is what makes the noise tile.
    const uint32_t px = uint32_t(((x % period) + period) % period);
    const uint32_t py = uint32_t(((y % period) + period) % period);
    uint32_t h = px * 374761393u + py * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777215.0;
}

double smooth(double t)
{
    // Has zero slope at 0 and 1, so neighbouring cells meet without a crease; 0.25 maps to about
    // 0.156.
    return t * t * (3 - 2 * t);
}

}  // namespace

double periodicNoise(double x, double y, int period, uint32_t seed)
{
    // floor rather than a plain cast, so that -0.3 falls in cell -1 at 0.7 instead of in cell 0
    // with a negative fraction.
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = smooth(x - x0);
    const double fy = smooth(y - y0);
    const double top = lattice(x0, y0, period, seed) * (1 - fx) + lattice(x0 + 1, y0, period, seed) * fx;
    const double bottom =
        lattice(x0, y0 + 1, period, seed) * (1 - fx) + lattice(x0 + 1, y0 + 1, period, seed) * fx;
    return top * (1 - fy) + bottom * fy;
}

double fractalNoise(double x, double y, int period, uint32_t seed, int octaves)
{
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * periodicNoise(x, y, period, seed + uint32_t(octave) * 7919u);
        total += weight;
        x *= 2;
        y *= 2;
        period *= 2;
        weight *= 0.5;
    }
    return sum / total;
}

void drawWrapped(cairo_t* cr, double w, double h, const std::function<void()>& draw)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            cairo_save(cr);
            cairo_translate(cr, dx * w, dy * h);
            // Each run must draw the same thing, or the edges will not match: a Dice should be
            // created inside the callback, not carried over between runs. It must also use up its
            // path, which cairo_restore does not reset.
            draw();
            cairo_restore(cr);
        }
    }
}

void releaseDrawingCaches()
{
    // Cairo goes first because its cached fonts may still hold fontconfig data. Surfaces, contexts
    // and patterns must have been destroyed by then.
    cairo_debug_reset_static_data();
    FcFini();
}
