// Pick-ups: gold and green, round and bright, with a spin animation.

#include "Art.h"
#include "Paint.h"

#include <cmath>

namespace {

// Cosine of the turn angle for this frame: 1 face on, 0 edge-on, -1 from behind. The last frame
// stops one step short of the full turn, so frame 0 can follow it without a repeat; with 8 frames,
// frames 0, 2 and 4 give 1, 0 and -1. f.count must not be zero.
double spin(const Frame& f)
{
    return std::cos(2 * M_PI * f.index / f.count);
}

void coin(cairo_t* cr, const Frame& f)
{
    const double r = f.width / 2 - 3;
    // The absolute value makes the back of the coin look like the front. The floor of 0.12 leaves
    // a thin sliver edge-on, where the cosine is 0 and the ellipse would have no width.
    const double squash = std::max(0.12, std::fabs(spin(f)));
    ellipsePath(cr, 0, 0, r * squash, r);
    shadedFill(cr, palette::gold, 0, 0, r, 1.5);
    // The star is not squashed with the coin, so this limit also keeps it on the disc: its outer
    // radius is 0.35 r, while the disc reaches more than 0.4 r to each side.
    if (squash > 0.4) {
        ellipsePath(cr, 0, 0, r * squash * 0.65, r * 0.65);
        setColour(cr, palette::goldDark);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        starPath(cr, 0, 0, 5, r * 0.35, r * 0.15);
        cairo_save(cr);
        setColour(cr, palette::goldDark);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    highlight(cr, -r * 0.3 * squash, -r * 0.45, r * 0.35 * squash + 1, r * 0.2, 0.8);
}

void atom(cairo_t* cr, const Frame& f)
{
    const double r = f.width / 2 - 2;
    glow(cr, 0, 0, r, palette::leaf.alpha(0.45));
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        // An ellipse looks the same after half a turn, so steps of 60 degrees spread the three
        // orbits evenly. The save and restore keep the turns from adding up.
        cairo_rotate(cr, i * M_PI / 3);
        ellipsePath(cr, 0, 0, r * 0.9, r * 0.32);
        setColour(cr, palette::white.alpha(0.85));
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        // 2.1 radians is close to a third of a turn, which spaces the electrons out. Each makes
        // one whole turn per animation on the half-axes of its ellipse, so it stays on the line
        // and the loop closes.
        const double a = 2 * M_PI * f.index / f.count + i * 2.1;
        circlePath(cr, r * 0.9 * std::cos(a), r * 0.32 * std::sin(a), 2);
        setColour(cr, palette::white);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    circlePath(cr, 0, 0, r * 0.32);
    shadedFill(cr, palette::leaf, 0, 0, r * 0.32, 1.2);
}

// Draws one of two layers of the same turning box: the box itself or, with bow set, just the loops
// and the knot above it. Both layers take their angle from the frame, so they fit together when
// drawn at the same frame and size.
void giftbox(cairo_t* cr, const Frame& f, bool bow)
{
    const double s = f.width / 2 - 6;
    const double c = spin(f), sn = std::sin(2 * M_PI * f.index / f.count);
    // A cube turning about the vertical axis: two visible side faces.
    const double front = s * std::fabs(c), side = s * std::fabs(sn);
    // Centres the two faces as a pair. Face on, front is s and side is 0, so left is -s / 2; at 45
    // degrees both are about 0.71 s and left is about -0.71 s.
    const double left = -(front + side) / 2;
    if (!bow) {
        const Colour box = hex(0xE8333F);
        cairo_rectangle(cr, left, -s * 0.6, front, s * 1.5);
        shadedFill(cr, box, 0, 0, s, 1.5);
        cairo_rectangle(cr, left + front, -s * 0.6, side, s * 1.5);
        shadedFill(cr, box.shade(-0.25), 0, 0, s, 1.5);
        // Ribbon bands down the middle of each face.
        setColour(cr, palette::gold);
        cairo_rectangle(cr, left + front / 2 - 3, -s * 0.6, 6, s * 1.5);
        // This band is scaled by the sine like its face, so the two vanish together.
        cairo_rectangle(cr, left + front + side / 2 - 3 * std::fabs(sn), -s * 0.6, 6 * std::fabs(sn), s * 1.5);
        cairo_fill(cr);
        return;
    }
    for (int side2 = -1; side2 <= 1; side2 += 2) {
        cairo_save(cr);
        cairo_translate(cr, 0, -s * 0.7);
        // A quarter turn round, the loops are 40 percent wide and not gone. The scale pulls their
        // centres in too, from 7 to 2.8.
        cairo_scale(cr, 0.4 + 0.6 * std::fabs(c), 1);
        ellipsePath(cr, side2 * 7, -4, 8, 5);
        shadedFill(cr, palette::gold, side2 * 7, -4, 8, 1.2);
        cairo_restore(cr);
    }
    // Drawn after the restore so that the knot stays round, and last so that it covers the place
    // where the loops meet.
    circlePath(cr, 0, -s * 0.7 - 2, 3.5);
    shadedFill(cr, palette::gold.shade(0.2), 0, -s * 0.7, 3.5, 1);
}

void keyPickup(cairo_t* cr, const Frame& f)
{
    glow(cr, 0, 0, f.width / 2, palette::gold.alpha(0.4));
    // Rocks the key between -0.75 and -0.25 radians. The transform stays in force to the end, so
    // the twinkle moves with the key.
    cairo_rotate(cr, -0.5 + 0.25 * std::sin(2 * M_PI * f.index / f.count));
    cairo_scale(cr, 1.1, 1.1);
    circlePath(cr, -6, 0, 6);
    circlePath(cr, -6, 0, 2.5);
    // Both circles are in one path, and the even-odd rule turns the inner one into a hole. The
    // rule belongs to the context's state, so it is set back after the fill.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    polygonPath(cr, {{-1, -2}, {11, -2}, {11, 5}, {8, 5}, {8, 2}, {6, 2}, {6, 4}, {3, 4}, {3, 2}, {-1, 2}});
    shadedFill(cr, palette::gold, -2, 0, 12, 1.2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const double twinkle = 0.5 + 0.5 * spin(f);
    glow(cr, -9, -3, 4 * twinkle + 0.5, palette::white, 0.3);
}

void food(cairo_t* cr, const Frame& f)
{
    const double s = f.width / 2 - 3;
    // The index picks a food and is no animation step, so the case numbers fix the order of the
    // frames; 9 and anything else without a case gives the roast.
    switch (f.index) {
    case 0:  // drumstick
        ellipsePath(cr, -2, -2, s * 0.7, s * 0.55);
        shadedFill(cr, hex(0xC8782E), -2, -2, s, 1.3);
        roundedRectPath(cr, s * 0.3, -1, s * 0.6, 4, 2);
        shadedFill(cr, hex(0xFFF4DE), s * 0.5, 1, 4, 1);
        break;
    case 1:  // burger
        ellipsePath(cr, 0, -3, s * 0.85, s * 0.45);
        shadedFill(cr, hex(0xE8A040), 0, -3, s, 1.3);
        roundedRectPath(cr, -s * 0.9, 1, s * 1.8, 4, 2);
        flatFill(cr, hex(0x6B3A1E), 1);
        roundedRectPath(cr, -s * 0.85, 5, s * 1.7, 5, 2);
        shadedFill(cr, hex(0xE8A040), 0, 7, s, 1.3);
        break;
    case 2:  // pizza slice
        polygonPath(cr, {{-s, -s * 0.6}, {s, -s * 0.6}, {0, s}});
        shadedFill(cr, hex(0xFFD24A), 0, 0, s, 1.3);
        for (const auto& [x, y] : {std::pair{-4.0, -3.0}, {4.0, -4.0}, {0.0, 3.0}}) {
            circlePath(cr, x, y, 2.2);
            flatFill(cr, hex(0xD2323C), 0.8);
        }
        break;
    case 3:  // doughnut
        circlePath(cr, 0, 0, s * 0.85);
        circlePath(cr, 0, 0, s * 0.3);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        shadedFill(cr, hex(0xFF7AB8), 0, 0, s, 1.3);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        break;
    case 4:  // ice cream
        polygonPath(cr, {{-s * 0.45, 0}, {s * 0.45, 0}, {0, s}});
        shadedFill(cr, hex(0xD9A060), 0, s / 2, s, 1.3);
        circlePath(cr, 0, -3, s * 0.55);
        shadedFill(cr, hex(0xFFF0F6), 0, -3, s * 0.6, 1.3);
        break;
    case 5:  // cake
        roundedRectPath(cr, -s * 0.8, -s * 0.2, s * 1.6, s, 2);
        shadedFill(cr, hex(0xF6E2C8), 0, 0, s, 1.3);
        roundedRectPath(cr, -s * 0.8, -s * 0.35, s * 1.6, 5, 2);
        flatFill(cr, hex(0xFF7AB8), 1);
        circlePath(cr, 0, -s * 0.55, 3);
        flatFill(cr, hex(0xD2323C), 1);
        break;
    case 6:  // apple
        circlePath(cr, 0, 2, s * 0.75);
        shadedFill(cr, hex(0xE8333F), 0, 2, s, 1.3);
        ellipsePath(cr, 4, -s * 0.6, 4, 2);
        flatFill(cr, palette::leaf, 1);
        break;
    case 7:  // cheese
        polygonPath(cr, {{-s, s * 0.5}, {s, s * 0.5}, {s, -s * 0.2}, {-s, -s * 0.6}});
        shadedFill(cr, hex(0xFFD24A), 0, 0, s, 1.3);
        circlePath(cr, -3, 1, 2.5);
        circlePath(cr, 5, 3, 1.8);
        setColour(cr, hex(0xD9A020));
        cairo_fill(cr);
        break;
    case 8:  // hot dog
        roundedRectPath(cr, -s, -3, s * 2, 9, 4);
        shadedFill(cr, hex(0xE8B060), 0, 0, s, 1.3);
        roundedRectPath(cr, -s * 1.05, -5, s * 2.1, 5, 2.5);
        shadedFill(cr, hex(0xC8503A), 0, -3, s, 1.2);
        break;
    default:  // roast: a big chicken for the largest food
        ellipsePath(cr, 0, 2, s * 0.9, s * 0.6);
        shadedFill(cr, hex(0xD98A3E), 0, 2, s, 1.5);
        ellipsePath(cr, -s * 0.5, -s * 0.3, 4, 3);
        ellipsePath(cr, s * 0.5, -s * 0.3, 4, 3);
        shadedFill(cr, hex(0xFFF4DE), 0, -s * 0.3, s, 1);
        break;
    }
}

}  // namespace

void addPickupArt(ArtTable& t)
{
    t["coin"] = {coin, {}};
    t["atom"] = {atom, {}};
    t["giftbox"] = {[](cairo_t* cr, const Frame& f) { giftbox(cr, f, false); }, {}};
    t["giftbow"] = {[](cairo_t* cr, const Frame& f) { giftbox(cr, f, true); }, {}};
    t["key"] = {keyPickup, {}};
    t["food"] = {food, {}};
    t["bubble"] = {[](cairo_t* cr, const Frame& f) {
                       const double r = f.width / 2 - 2;
                       glow(cr, 0, 0, r, palette::glass.alpha(0.25), 0.7);
                       // The line is 2 wide and centred on r - 1, so its outer edge falls on r: a
                       // frame 40 wide has r = 18 and a ring from 16 to 18.
                       circlePath(cr, 0, 0, r - 1);
                       setColour(cr, palette::glass.alpha(0.9));
                       cairo_set_line_width(cr, 2);
                       cairo_stroke(cr);
                       highlight(cr, -r * 0.4, -r * 0.45, r * 0.3, r * 0.18, 0.9);
                   },
                   {}};
}
