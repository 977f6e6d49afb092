/*
 * Turns control codes into white glyph bitmaps by drawing vector shapes with cairo. A table maps
 * each code to a drawing function, and drawFontIcon runs that function on a square surface scaled
 * so that the unit square fills it, then copies the coverage into a glyph. The helpers share the
 * cairo context's current path: line only adds to it, while stroke and triangle paint it and leave
 * it empty. A drawing function therefore has to stroke its pending lines before it fills a shape.
 */
#include "FontIcons.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

constexpr double PI = 3.14159265358979323846;

// Each icon is drawn in a unit square, x right and y down; the stroke width
// is in the same unit.
constexpr double STROKE = 0.16;

void stroke(cairo_t* cr, double width = STROKE)
{
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// The fill takes in whatever path is still pending, so lines meant as strokes must be stroked
// before this call.
void triangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Turns the square about its centre by quarter turns, clockwise.
void turn(cairo_t* cr, int quarters)
{
    // Cairo applies the latest transform to the points first: the centre moves to the origin,
    // turns there and moves back. With y down, a positive angle turns clockwise, so a right arrow
    // points down after 1 quarter, left after 2 and up after 3.
    cairo_translate(cr, 0.5, 0.5);
    cairo_rotate(cr, quarters * PI / 2);
    cairo_translate(cr, -0.5, -0.5);
}

// An arrow pointing right, as the arrow keys show it.
void arrow(cairo_t* cr)
{
    // The shaft runs on to 0.55 while the head begins at 0.45, so the head covers the shaft's
    // round end.
    line(cr, 0.1, 0.5, 0.55, 0.5);
    stroke(cr, 0.2);
    triangle(cr, 0.45, 0.1, 0.98, 0.5, 0.45, 0.9);
}

void ring(cairo_t* cr)
{
    // Radius 0.45 plus half the 0.1 stroke makes 0.5, so the ring just touches the square's sides;
    // a wider stroke would be cut off.
    cairo_arc(cr, 0.5, 0.5, 0.45, 0, 2 * PI);
    stroke(cr, 0.1);
}

// Back and next: a small arrow in a ring.
void ringedArrow(cairo_t* cr)
{
    ring(cr);
    line(cr, 0.3, 0.5, 0.55, 0.5);
    stroke(cr, 0.12);
    triangle(cr, 0.5, 0.28, 0.76, 0.5, 0.5, 0.72);
}

void checkMark(cairo_t* cr)
{
    cairo_move_to(cr, 0.1, 0.55);
    cairo_line_to(cr, 0.38, 0.85);
    cairo_line_to(cr, 0.92, 0.15);
    stroke(cr, 0.18);
}

// The round ends reach half the width beyond the inset: 0.14 with width 0.18 leaves 0.05 free at
// the sides.
void cross(cairo_t* cr, double inset, double width)
{
    line(cr, inset, inset, 1 - inset, 1 - inset);
    line(cr, 1 - inset, inset, inset, 1 - inset);
    stroke(cr, width);
}

void refresh(cairo_t* cr)
{
    // The arc covers 1.8 PI of the circle's 2 PI, leaving a gap before its start, where the
    // arrowhead is placed.
    cairo_arc(cr, 0.5, 0.5, 0.36, -PI * 0.35, PI * 1.45);
    stroke(cr, 0.14);
    const double angle = -PI * 0.35;
    const double x = 0.5 + 0.36 * std::cos(angle);
    const double y = 0.5 + 0.36 * std::sin(angle);
    triangle(cr, x - 0.2, y - 0.14, x + 0.16, y - 0.2, x + 0.06, y + 0.2);
}

void help(cairo_t* cr)
{
    ring(cr);
    // The hook runs from the left over the top and round to the bottom at (0.5, 0.53); the line
    // then adds the stem from there.
    cairo_arc(cr, 0.5, 0.38, 0.15, PI, 2.5 * PI);
    cairo_line_to(cr, 0.5, 0.6);
    stroke(cr, 0.11);
    cairo_arc(cr, 0.5, 0.77, 0.07, 0, 2 * PI);
    cairo_fill(cr);
}

// An open padlock: its shackle has left the body on one side.
void unlock(cairo_t* cr)
{
    cairo_arc(cr, 0.5, 0.26, 0.19, PI, 2 * PI);
    cairo_line_to(cr, 0.69, 0.5);
    cairo_move_to(cr, 0.31, 0.26);
    // The left leg stops at 0.32, and its round end at 0.38, short of the body's top at 0.46. That
    // gap shows the lock as open.
    cairo_line_to(cr, 0.31, 0.32);
    stroke(cr, 0.12);
    cairo_rectangle(cr, 0.14, 0.46, 0.72, 0.52);
    cairo_fill(cr);
    // The keyhole is cut out of the body by erasing coverage, so it must come after the body's
    // fill. The operator is set back afterwards so that later drawing adds coverage again.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, 0.5, 0.66, 0.08, 0, 2 * PI);
    cairo_fill(cr);
    cairo_rectangle(cr, 0.46, 0.66, 0.08, 0.18);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The key that prices are paid in.
void key(cairo_t* cr)
{
    cairo_arc(cr, 0.26, 0.5, 0.19, 0, 2 * PI);
    stroke(cr, 0.13);
    line(cr, 0.45, 0.5, 0.96, 0.5);
    line(cr, 0.8, 0.5, 0.8, 0.72);
    line(cr, 0.93, 0.5, 0.93, 0.66);
    stroke(cr, 0.13);
}

void newGame(cairo_t* cr)
{
    ring(cr);
    line(cr, 0.5, 0.26, 0.5, 0.74);
    line(cr, 0.26, 0.5, 0.74, 0.5);
    stroke(cr, 0.13);
}

using IconDrawer = std::function<void(cairo_t*)>;

const std::map<char16_t, IconDrawer>& icons()
{
    // Built on first use, which the language makes safe to do from several threads, and only read
    // after that.
    static const std::map<char16_t, IconDrawer> table = {
        {0x01, checkMark},
        {0x02, [](cairo_t* cr) { cross(cr, 0.14, 0.18); }},
        {0x03, [](cairo_t* cr) { turn(cr, 2); arrow(cr); }},
        {0x04, arrow},
        {0x05, [](cairo_t* cr) { turn(cr, 3); arrow(cr); }},
        {0x06, [](cairo_t* cr) { turn(cr, 1); arrow(cr); }},
        // The option selectors' arrows.
        {0x07, [](cairo_t* cr) { triangle(cr, 0.8, 0.08, 0.18, 0.5, 0.8, 0.92); }},
        {0x08, [](cairo_t* cr) { triangle(cr, 0.2, 0.08, 0.82, 0.5, 0.2, 0.92); }},
        {0x09, [](cairo_t* cr) { turn(cr, 2); ringedArrow(cr); }},
        {0x0A, ringedArrow},
        {0x0B, refresh},
        // The count sign written before a number of medals or keys.
        {0x0C, [](cairo_t* cr) { cross(cr, 0.28, 0.14); }},
        {0x0D, help},
        {0x0E, unlock},
        {0x0F, key},
        {0x10, newGame},
    };
    return table;
}

}  // namespace

bool isFontIcon(char16_t code)
{
    return icons().contains(code);
}

std::optional<GlyphBitmap> drawFontIcon(char16_t code, int capitalHeight)
{
    const auto icon = icons().find(code);
    if (icon == icons().end() || capitalHeight <= 0)
        return std::nullopt;
    const int size = capitalHeight;
    // An A8 surface holds coverage alone, one byte per pixel, and starts out empty.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size, size);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    icon->second(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    // One free column either side keeps icons apart from their words.
    GlyphBitmap glyph(size, size, 1, size, size + 2);
    // The bytes belong to the surface, so it is destroyed only after the copy. Rows are stepped by
    // the stride, which cairo may pad beyond the width.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            glyph.at(x, y) = whiteAt(data[y * stride + x]);
    cairo_surface_destroy(surface);
    return glyph;
}
