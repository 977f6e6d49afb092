#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// The forge's drawing toolkit: one limited palette and a few shapes and fills
// over Cairo, so that every family of pictures shares the same look: soft
// gradients lit from the top left, dark ink outlines, glows for light.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    Colour alpha(double value) const { return {r, g, b, value}; }
    // Towards white (amount > 0) or black (amount < 0).
    Colour shade(double amount) const;
    Colour mix(const Colour& other, double t) const;
};

Colour hex(uint32_t rgb, double alpha = 1.0);
Colour hsv(double hue, double saturation, double value, double alpha = 1.0);

namespace palette {
inline const Colour ink = hex(0x161428);
inline const Colour white = hex(0xFFFFFF);
inline const Colour space = hex(0x070A1C);
inline const Colour nightBlue = hex(0x13204A);
inline const Colour steel = hex(0x8E98AE);
inline const Colour steelDark = hex(0x4C5670);
inline const Colour steelLight = hex(0xD3DAE6);
inline const Colour hull = hex(0xE4E9F2);
inline const Colour player = hex(0x35C6FF);      // player ships and their shots
inline const Colour playerDeep = hex(0x1B6FD1);
inline const Colour playerShot = hex(0x7DF4FF);
inline const Colour enemyShot = hex(0xFF3D6E);   // enemy shots: hot pink and orange
inline const Colour enemyShotHot = hex(0xFF9A3C);
inline const Colour gold = hex(0xFFC63A);        // pick-ups: gold and green
inline const Colour goldDark = hex(0xC27A12);
inline const Colour leaf = hex(0x5FD86A);
inline const Colour chick = hex(0xFFD94C);
inline const Colour beak = hex(0xFF8A2A);
inline const Colour fire = hex(0xFF7A1E);
inline const Colour flame = hex(0xFFD35A);
inline const Colour smoke = hex(0x9A96A8);
inline const Colour glass = hex(0x9FE6FF);
inline const Colour alien = hex(0x8BE03A);
inline const Colour magenta = hex(0xD23CFF);
inline const Colour red = hex(0xE8333F);
inline const Colour guiPanel = hex(0x1A2A5C);
// Faces that menu text stands on: dark enough that the menus' deep purple
// reads on them as well as it can on anything dark.
inline const Colour guiFace = hex(0x07091C);
inline const Colour guiFaceAlternate = hex(0x0C071C);
inline const Colour guiEdge = hex(0x4FC8FF);
}  // namespace palette

void setColour(cairo_t* cr, const Colour& colour);

// Paths (they start a new sub-path; nothing is filled or stroked).
void circlePath(cairo_t* cr, double x, double y, double radius);
void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void starPath(cairo_t* cr, double x, double y, int points, double outer, double inner, double rotation = 0);
// An egg centred on the origin: rx and ry its half width and half height,
// narrower at the top (negative y) than at the bottom.
void eggPath(cairo_t* cr, double rx, double ry);
void polygonPath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);
void polygonPath(cairo_t* cr, const std::vector<std::pair<double, double>>& points);

// Fills the current path with a soft light-from-the-top-left gradient of the
// colour (centred on x, y with the given radius), then outlines it in ink.
void shadedFill(cairo_t* cr, const Colour& colour, double x, double y, double radius, double outline = 1.5);
// Fills the current path flat, then outlines it (keeps no path).
void flatFill(cairo_t* cr, const Colour& colour, double outline = 1.5);
// A soft radial light: full colour at the centre, fading out at the radius.
void glow(cairo_t* cr, double x, double y, double radius, const Colour& colour, double core = 0.0);
// A horizontal light streak along x, from x0 to x1 with the given thickness.
void streak(cairo_t* cr, double x0, double x1, double thickness, const Colour& colour);
// A white specular highlight ellipse.
void highlight(cairo_t* cr, double x, double y, double rx, double ry, double strength = 0.7);

// Paints a w x h block of pixels whose top left corner is at (left, top):
// each pixel takes the colour (with its alpha) that colourAt gives for the
// pixel's centre, in the current user coordinates.
void paintPixels(cairo_t* cr, double left, double top, int w, int h,
                 const std::function<Colour(double x, double y)>& colourAt);

// A deterministic pseudo-random generator for the drawings (same seed, same
// pictures on every run).
class Dice {
public:
    explicit Dice(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    double next();  // [0, 1)
    double range(double low, double high) { return low + (high - low) * next(); }

private:
    uint32_t state;
};

// Value noise that repeats with the given period in cells: seamless tiles.
double periodicNoise(double x, double y, int period, uint32_t seed);
// Sums octaves of periodic noise: result in about [0, 1].
double fractalNoise(double x, double y, int period, uint32_t seed, int octaves);

// Frees what Cairo and fontconfig keep for the process's lifetime, so that
// leak checkers see only real leaks. Call once, after the last drawing.
void releaseDrawingCaches();

// Draws a scene nine times around a w x h tile, so that what crosses one edge
// comes back at the opposite one.
void drawWrapped(cairo_t* cr, double w, double h, const std::function<void()>& draw);
