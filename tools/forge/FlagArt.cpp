// The fifteen language flags, in the order of the language screen: en fr de
// it es ru he el pl ro pt ja ko cs nl.

#include "Art.h"
#include "Paint.h"

#include <cmath>

namespace {

// Splits a w by h area centred on the origin into equal bands, left to right or top to bottom.
// With h = 30 and three colours, horizontal bands start at -15, -5 and 5. Each is half a unit
// oversize so no antialiased seam shows between neighbours; the next band paints over the excess,
// and the last one spills past the edge, which the caller's clip trims.
void stripes(cairo_t* cr, double w, double h, std::initializer_list<uint32_t> colours, bool vertical)
{
    const int n = int(colours.size());
    int i = 0;
    for (uint32_t c : colours) {
        setColour(cr, hex(c));
        if (vertical)
            cairo_rectangle(cr, -w / 2 + w * i / n, -h / 2, w / n + 0.5, h);
        else
            cairo_rectangle(cr, -w / 2, -h / 2 + h * i / n, w, h / n + 0.5);
        cairo_fill(cr);
        ++i;
    }
}

// Both arms go into one path and are filled once, so the overlap at (x, y) is not painted twice.
// The arms span the full w and h of an origin-centred flag wherever they cross.
void cross(cairo_t* cr, double x, double y, double w, double h, double thickness, const Colour& colour)
{
    setColour(cr, colour);
    cairo_rectangle(cr, x - thickness / 2, -h / 2, thickness, h);
    cairo_rectangle(cr, -w / 2, y - thickness / 2, w, thickness);
    cairo_fill(cr);
}

// Expects the origin at the flag's centre, an empty current path and a clip set to the flag's
// outline: several cases call cairo_paint, which floods everything inside the clip. Colour and
// line width are left changed, so the caller wraps this in save and restore.
void flag(cairo_t* cr, int index, double w, double h)
{
    switch (index) {
    case 0: {  // en: the union flag
        setColour(cr, hex(0x1E3F8C));
        cairo_paint(cr);
        cairo_set_line_width(cr, h * 0.2);
        setColour(cr, palette::white);
        cairo_move_to(cr, -w / 2, -h / 2);
        cairo_line_to(cr, w / 2, h / 2);
        cairo_move_to(cr, w / 2, -h / 2);
        cairo_line_to(cr, -w / 2, h / 2);
        cairo_stroke(cr);
        // The same diagonals again, narrower: 0.07h of red over 0.2h of white leaves a white edge
        // of 0.065h on each side. The upright cross comes last to cover the middle, and its 0.33h
        // and 0.2h widths give the same 0.065h edge.
        cairo_set_line_width(cr, h * 0.07);
        setColour(cr, hex(0xC8102E));
        cairo_move_to(cr, -w / 2, -h / 2);
        cairo_line_to(cr, w / 2, h / 2);
        cairo_move_to(cr, w / 2, -h / 2);
        cairo_line_to(cr, -w / 2, h / 2);
        cairo_stroke(cr);
        cross(cr, 0, 0, w, h, h * 0.33, palette::white);
        cross(cr, 0, 0, w, h, h * 0.2, hex(0xC8102E));
        break;
    }
    case 1: stripes(cr, w, h, {0x1E4FA8, 0xFFFFFF, 0xE0333F}, true); break;
    case 2: stripes(cr, w, h, {0x1A1A1A, 0xDD1E1E, 0xFFCC00}, false); break;
    case 3: stripes(cr, w, h, {0x169B48, 0xFFFFFF, 0xD2323C}, true); break;
    case 4:
        // Repeating the yellow makes the middle band twice as tall as each red one.
        stripes(cr, w, h, {0xC8102E, 0xFFC400, 0xFFC400, 0xC8102E}, false);
        break;
    case 5: stripes(cr, w, h, {0xFFFFFF, 0x1F4FB0, 0xD52B1E}, false); break;
    case 6: {  // he
        setColour(cr, palette::white);
        cairo_paint(cr);
        setColour(cr, hex(0x1F4FB0));
        cairo_rectangle(cr, -w / 2, -h / 2 + h * 0.1, w, h * 0.13);
        cairo_rectangle(cr, -w / 2, h / 2 - h * 0.23, w, h * 0.13);
        cairo_fill(cr);
        cairo_set_line_width(cr, 2);
        // Two triangles mirrored about y = 0 form the star. Their size and line width are fixed
        // units, so unlike the bands they do not scale with the flag.
        polygonPath(cr, {{0, -10}, {9, 6}, {-9, 6}});
        polygonPath(cr, {{0, 10}, {9, -6}, {-9, -6}});
        cairo_stroke(cr);
        break;
    }
    case 7: {  // el
        // Even rows are blue, so the first and last of the nine both are.
        for (int i = 0; i < 9; ++i) {
            setColour(cr, i % 2 ? palette::white : hex(0x1F5FB8));
            cairo_rectangle(cr, -w / 2, -h / 2 + h * i / 9, w, h / 9 + 0.5);
            cairo_fill(cr);
        }
        setColour(cr, hex(0x1F5FB8));
        cairo_rectangle(cr, -w / 2, -h / 2, h * 5 / 9, h * 5 / 9);
        cairo_fill(cr);
        // The square covers the first five rows, and the cross arms, s * 0.2, come out at h / 9,
        // exactly one row thick.
        const double s = h * 5 / 9;
        setColour(cr, palette::white);
        cairo_rectangle(cr, -w / 2 + s * 0.4, -h / 2, s * 0.2, s);
        cairo_rectangle(cr, -w / 2, -h / 2 + s * 0.4, s, s * 0.2);
        cairo_fill(cr);
        break;
    }
    case 8: stripes(cr, w, h, {0xFFFFFF, 0xDC143C}, false); break;
    case 9: stripes(cr, w, h, {0x1A3C9E, 0xFCD116, 0xCE1126}, true); break;
    case 10: {  // pt
        setColour(cr, hex(0xD52B1E));
        cairo_paint(cr);
        setColour(cr, hex(0x0A7A3A));
        cairo_rectangle(cr, -w / 2, -h / 2, w * 0.4, h);
        cairo_fill(cr);
        circlePath(cr, -w / 2 + w * 0.4, 0, h * 0.2);
        shadedFill(cr, palette::gold, -w / 2 + w * 0.4, 0, h * 0.2, 1);
        break;
    }
    case 11:  // ja
        setColour(cr, palette::white);
        cairo_paint(cr);
        circlePath(cr, 0, 0, h * 0.3);
        setColour(cr, hex(0xBC002D));
        cairo_fill(cr);
        break;
    case 12: {  // ko
        setColour(cr, palette::white);
        cairo_paint(cr);
        circlePath(cr, 0, 0, h * 0.25);
        setColour(cr, hex(0xC60C30));
        cairo_fill(cr);
        // With cairo's y axis pointing down, 0 to pi sweeps the lower half; the fill closes the
        // arc along its diameter, leaving red above.
        cairo_arc(cr, 0, 0, h * 0.25, 0, M_PI);
        setColour(cr, hex(0x003478));
        cairo_fill(cr);
        setColour(cr, palette::ink);
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            // Turns to 45, 135, 225 and 315 degrees; save and restore keep the turns from adding
            // up. The bars start at 0.34h, clear of the 0.25h disc.
            cairo_rotate(cr, M_PI / 4 + i * M_PI / 2);
            for (int bar = 0; bar < 3; ++bar)
                cairo_rectangle(cr, h * 0.34 + bar * 3, -5, 2, 10);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        break;
    }
    case 13:  // cs
        stripes(cr, w, h, {0xFFFFFF, 0xD7141A}, false);
        // Drawn after the stripes, with its tip at the flag's centre.
        polygonPath(cr, {{-w / 2, -h / 2}, {0, 0}, {-w / 2, h / 2}});
        setColour(cr, hex(0x11457E));
        cairo_fill(cr);
        break;
    // Any index outside 0 to 13 also lands here.
    default: stripes(cr, w, h, {0xAE1C28, 0xFFFFFF, 0x21468B}, false); break;  // nl
    }
}

}  // namespace

void addFlagArt(ArtTable& t)
{
    t["languageFlags"] = {[](cairo_t* cr, const Frame& f) {
                              // The 8 units leave a margin of 4 per side for the offset shadow and
                              // the outer half of the border, so a frame must be larger than 8
                              // both ways.
                              const double w = f.width - 8, h = f.height - 8;
                              // A soft shadow, the flag, a gloss and an ink border.
                              roundedRectPath(cr, -w / 2 + 2, -h / 2 + 3, w, h, 5);
                              setColour(cr, palette::ink.alpha(0.5));
                              cairo_fill(cr);
                              cairo_save(cr);
                              roundedRectPath(cr, -w / 2, -h / 2, w, h, 5);
                              cairo_clip(cr);
                              flag(cr, f.index, w, h);
                              highlight(cr, -w / 5, -h / 3, w * 0.6, h * 0.25, 0.3);
                              // Drops the clip before the border, which would otherwise lose its
                              // outer half. cairo_clip consumed the outline, so it is built again.
                              cairo_restore(cr);
                              roundedRectPath(cr, -w / 2, -h / 2, w, h, 5);
                              setColour(cr, palette::ink);
                              cairo_set_line_width(cr, 2);
                              cairo_stroke(cr);
                          },
                          {}};
}
