// Menu and HUD pictures: bars, nine-slice frames, panels, icons.

#include "Art.h"
#include "Paint.h"

#include <cmath>

namespace {

// A bevelled glass panel filling the frame minus the inset; corners stay
// within the nine-slice borders the code gives.
void panel(cairo_t* cr, const Frame& f, const Colour& body, const Colour& edge, double radius, double inset = 2)
{
    // The origin is the middle of the frame. A frame of 100 by 40 with an inset of 2 puts the
    // corner at (-48, -18) and makes the panel 96 by 36.
    const double x = -f.width / 2 + inset, y = -f.height / 2 + inset;
    const double w = f.width - 2 * inset, h = f.height - 2 * inset;
    roundedRectPath(cr, x, y, w, h, radius);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + h);
    const Colour top = body.shade(0.02), bottom = body.shade(-0.3);
    // Both stops take the body's own alpha, so a translucent body stays translucent from top to
    // bottom.
    cairo_pattern_add_color_stop_rgba(fill, 0, top.r, top.g, top.b, body.a);
    cairo_pattern_add_color_stop_rgba(fill, 1, bottom.r, bottom.g, bottom.b, body.a);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    // The context holds its own reference to its source, so dropping this one here does not
    // disturb it.
    cairo_pattern_destroy(fill);
    // The preserved path is stroked twice: 3 wide in ink, then 1.5 wide in the edge colour, which
    // leaves 0.75 of ink showing on either side. Drawn the other way round, the ink would cover
    // the edge.
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    setColour(cr, edge);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Inner highlight line along the top.
    roundedRectPath(cr, x + 3, y + 3, w - 6, h - 6, std::max(1.0, radius - 3));
    // The inner path keeps a radius of at least 1: a panel radius of 2 would otherwise come out as
    // 2 - 3 = -1.
    setColour(cr, palette::white.alpha(0.12));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The pictures the display lays over the top and the corners of the field
// are this opaque, so that the ships and a boss show through them; their
// texts carry the fonts' dark edge.
constexpr double SEE_THROUGH = 0.4;

// Draws one layer of a bar, either its background or its filling. The corner radius is half the
// shorter side, so the ends are round: a frame of 102 by 12 gives a shape of 100 by 10 with a
// radius of 5.
void bar(cairo_t* cr, const Frame& f, bool background, const Colour& from, const Colour& to, bool vertical,
         double backgroundAlpha = 0.8)
{
    const double w = f.width - 2, h = f.height - 2;
    const double r = std::min(w, h) / 2;
    roundedRectPath(cr, -w / 2, -h / 2, w, h, r);
    // The background ignores both colours and the direction, and returns before the gradient is
    // made.
    if (background) {
        setColour(cr, palette::space.alpha(backgroundAlpha));
        cairo_fill_preserve(cr);
        setColour(cr, palette::guiEdge.alpha(0.8));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        return;
    }
    // Y grows downwards, so a vertical bar runs from `from` at the bottom to `to` at the top, and
    // a horizontal one from left to right.
    cairo_pattern_t* fill = vertical ? cairo_pattern_create_linear(0, h / 2, 0, -h / 2)
                                     : cairo_pattern_create_linear(-w / 2, 0, w / 2, 0);
    // Both stops have alpha 1: the filling is opaque even where the background is see-through.
    cairo_pattern_add_color_stop_rgba(fill, 0, from.r, from.g, from.b, 1);
    cairo_pattern_add_color_stop_rgba(fill, 1, to.r, to.g, to.b, 1);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    // The shine sits on the left half of a vertical bar and on the upper half of a horizontal one.
    if (vertical)
        highlight(cr, -w / 4, 0, w / 5, h / 2, 0.35);
    else
        highlight(cr, 0, -h / 4, w / 2, h / 5, 0.45);
}

// Frame 0 is the background and later frames are fillings; without a background, frame 0 is a
// filling too. The drawer copies the arguments because it runs after this call has returned.
Art barArt(Colour from, Colour to, bool vertical = false, bool hasBackground = true, double backgroundAlpha = 0.8)
{
    return {[=](cairo_t* cr, const Frame& f) {
                bar(cr, f, hasBackground && f.index == 0, from, to, vertical, backgroundAlpha);
            },
            {}};
}

void themeFrame(cairo_t* cr, const Frame& f, int style)
{
    // Skins: 0 pressed, 1 normal, 2 highlight.
    const double lift = f.index == 0 ? -0.15 : f.index == 2 ? 0.02 : 0.0;
    // Odd styles use guiFace and even ones the alternate face. The highlight shifts the shade by
    // just 0.02, so it shows mainly through the flame-coloured edge.
    const Colour body = (style % 2 ? palette::guiFace : palette::guiFaceAlternate).shade(lift);
    const Colour edge = f.index == 2 ? palette::flame : palette::guiEdge;
    // Style 3 gets nearly square corners. Style 1 sits 6 units in instead of 2, so in a frame 64
    // wide its panel is 52 wide.
    const double radius = style == 3 ? 2 : 8;
    panel(cr, f, body, edge, radius, style == 1 ? 6 : 2);
    if (style == 2) {  // a groove under the edge
        // This stroke uses the line width of 1 that panel set last, so a change to panel's final
        // stroke also changes the groove.
        roundedRectPath(cr, -f.width / 2 + 7, -f.height / 2 + 7, f.width - 14, f.height - 14, 4);
        setColour(cr, palette::ink.alpha(0.6));
        cairo_stroke(cr);
    }
}

void touchButton(cairo_t* cr, const Frame& f)
{
    // The radius comes from the width alone, so the frame is taken to be square. The 3 units left
    // over hold the outer half of the 2.5 wide rim.
    const double r = f.width / 2 - 3;
    circlePath(cr, 0, 0, r);
    setColour(cr, palette::guiPanel.alpha(0.55));
    cairo_fill_preserve(cr);
    setColour(cr, palette::guiEdge.alpha(0.9));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    setColour(cr, palette::white.alpha(0.9));
    // The white set above colours the pause bars and the arrow, while the missile and the fire
    // glow pass colours of their own. Frames without a case, such as 0 and 2, all get the same
    // arrow pointing up.
    switch (f.index) {
    case 1:  // pause
        cairo_rectangle(cr, -9, -11, 6, 22);
        cairo_rectangle(cr, 3, -11, 6, 22);
        cairo_fill(cr);
        break;
    case 3:  // missile
        polygonPath(cr, {{-14, 4}, {6, 4}, {14, 0}, {6, -4}, {-14, -4}, {-10, 0}});
        flatFill(cr, palette::fire, 1.5);
        break;
    case 4:  // fire
        glow(cr, 0, 0, 16, palette::playerShot, 0.3);
        break;
    default:  // arrows for moving
        polygonPath(cr, {{-10, 6}, {0, -8}, {10, 6}});
        cairo_fill(cr);
        break;
    }
}

void medal(cairo_t* cr, const Frame& f)
{
    // The hue moves by a fifteenth per frame: frame 5 gets 0.333 and frame 15 reaches 1.
    const double hue = f.index / 15.0;
    const Colour ribbon = hsv(hue, 0.65, 0.85);
    polygonPath(cr, {{-12, -30}, {-2, -30}, {-2, 2}, {-12, -4}});
    flatFill(cr, ribbon, 1.2);
    polygonPath(cr, {{2, -30}, {12, -30}, {12, -4}, {2, 2}});
    flatFill(cr, ribbon.shade(-0.2), 1.2);
    // The metal repeats every three frames: frame 7 has remainder 1 and gets light steel. The
    // ribbon's hue and the star's last argument go on changing, so frames of the same metal still
    // differ.
    const Colour metal = f.index % 3 == 0 ? palette::gold : f.index % 3 == 1 ? palette::steelLight : hex(0xD98A4E);
    // The disc reaches from y = -8 to 28 and is drawn after the ribbons, so it overlaps their
    // lower ends.
    circlePath(cr, 0, 10, 18);
    shadedFill(cr, metal, 0, 10, 18, 2);
    starPath(cr, 0, 10, 5 + f.index % 3, 11, 5, f.index * 0.2);
    shadedFill(cr, metal.shade(0.25), 0, 10, 11, 1);
    highlight(cr, -6, 3, 6, 4, 0.6);
}

void keyShape(cairo_t* cr, double scale, const Colour& colour)
{
    // Saving and restoring keeps both the scale and the even-odd fill rule from reaching whatever
    // is drawn next.
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    circlePath(cr, -6, 0, 6);
    circlePath(cr, -6, 0, 2.5);
    // Under the even-odd rule the small circle inside the large one counts as outside, which opens
    // the hole in the key's bow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    polygonPath(cr, {{-1, -2}, {11, -2}, {11, 5}, {8, 5}, {8, 2}, {6, 2}, {6, 4}, {3, 4}, {3, 2}, {-1, 2}});
    shadedFill(cr, colour, -2, 0, 12, 1.2);
    cairo_restore(cr);
}

void hudPanel(cairo_t* cr, const Frame& f)
{
    const double w = f.width, h = f.height;
    // The bonus pop-up: its texts span 206 units from its left end, and the
    // HUD stacks pop-ups 30 units apart, so it is wider than the one and no
    // taller than the other.
    if (f.index == 3) {
        // The pop-up is a plain panel and returns here, so it gets neither the slanted side nor
        // the counter icons.
        panel(cr, f, palette::guiPanel.alpha(0.85), palette::guiEdge, 10);
        return;
    }
    // The HUD panels sit against a screen edge: one side slanted.
    const double x0 = -w / 2 + 1, x1 = w / 2 - 1, y0 = -h / 2 + 1, y1 = h / 2 - 1;
    // Frame 0 is cut in by 24 at the bottom left, frame 1 by 20 at the top right, and the
    // remaining frames by 20 at the top left.
    if (f.index == 0)
        polygonPath(cr, {{x0, y0}, {x1, y0}, {x1, y1}, {x0 + 24, y1}});
    else if (f.index == 1)
        polygonPath(cr, {{x0, y0}, {x1 - 20, y0}, {x1, y1}, {x0, y1}});
    else
        polygonPath(cr, {{x0 + 20, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(fill, 0, 0.12, 0.2, 0.42, SEE_THROUGH);
    cairo_pattern_add_color_stop_rgba(fill, 1, 0.05, 0.08, 0.2, SEE_THROUGH);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    setColour(cr, palette::guiEdge);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (f.index == 0)
        return;
    // Four counter icons: lives, missiles, power, food, each 14 units before
    // its number, 40 apart. The HUD prints the numbers 92 units in from the
    // left panel's left edge and 204 units in from the right one's right
    // edge. The left panel's first 66 units lie beyond the screen's edge,
    // the right one's last 66. The numbers' middle is 14 units above the
    // panel's bottom edge.
    const double start = f.index == 1 ? -w / 2 + 78 : w / 2 - 218;
    for (int i = 0; i < 4; ++i) {
        const double cx = start + 40 * i, cy = h / 2 - 14;
        // Each icon is drawn around its own origin. Without the restore below, the offsets would
        // add up from one icon to the next.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The cases follow the order of the counters named above; swapping two would put an icon
        // before the wrong number.
        switch (i) {
        case 0:
            polygonPath(cr, {{-7, 6}, {0, -7}, {7, 6}, {0, 3}});
            shadedFill(cr, palette::player, 0, 0, 8, 1);
            break;
        case 1:
            polygonPath(cr, {{-3, 7}, {-3, -4}, {0, -8}, {3, -4}, {3, 7}});
            shadedFill(cr, palette::fire, 0, 0, 8, 1);
            break;
        case 2:
            starPath(cr, 0, 0, 4, 7, 3);
            shadedFill(cr, palette::leaf, 0, 0, 8, 1);
            break;
        default:
            circlePath(cr, 0, 0, 6);
            shadedFill(cr, palette::beak, 0, 0, 6, 1);
            break;
        }
        cairo_restore(cr);
    }
}

void speechBubble(cairo_t* cr, const Frame& f)
{
    // Two choices are packed into the index: frames from 2 on use the alternate colours, and odd
    // frames have a tail. Frame 3 has both.
    const bool alternate = f.index >= 2;
    const bool tail = f.index % 2 == 1;
    // A tail takes its room from the body. In a frame 100 high the body is 80 high, from y = -48
    // to 32, and the tail's tip reaches 49; without a tail the body is 96 high.
    const double w = f.width - 4, h = f.height - (tail ? 20 : 4);
    const double x = -w / 2, y = -f.height / 2 + 2;
    roundedRectPath(cr, x, y, w, h, 14);
    if (tail)
        polygonPath(cr, {{x + 18, y + h - 2}, {x + 14, f.height / 2 - 1}, {x + 34, y + h - 2}});
    // A dark face: the speakers' lavender and orange and the yellow of
    // highlighted words all read on it; the edge wears the speaker's colour.
    const Colour body = alternate ? hex(0x2A1608) : hex(0x141A33);
    setColour(cr, body);
    cairo_fill_preserve(cr);
    setColour(cr, alternate ? palette::fire : hex(0xBF80FF));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

}  // namespace

// Stores one drawer per picture name. Drawers run later, once this function has returned, and tell
// the variants of a picture apart by the frame's index, so they must not hold references to
// locals.
void addGuiArt(ArtTable& t)
{
    t["gui-game-progressBar"] = barArt(palette::playerDeep, palette::playerShot);
    t["percentageBar"] = barArt(palette::playerDeep, palette::leaf);
    // The direction and background arguments repeat their defaults just to reach the last one: the
    // background is 0.4 opaque, while the filling stays solid.
    t["progressBoss"] = barArt(palette::enemyShot, palette::enemyShotHot, false, true, SEE_THROUGH);
    t["hudDestruction"] = barArt(palette::magenta, palette::leaf, true);
    t["hudHeat"] = {[](cairo_t* cr, const Frame& f) {
                        // Every frame is a filling here, with no background frame. The hue falls
                        // by 0.14 a frame, from 0.55 in frame 0 to 0.41 and 0.27 in the next two.
                        const Colour c = hsv(0.55 - 0.14 * f.index, 0.85, 1.0);
                        bar(cr, f, false, c.shade(-0.2), c.shade(0.2), false);
                    },
                    {}};
    t["gui-game-editbox"] = {[](cairo_t* cr, const Frame& f) {
                                 panel(cr, f, palette::guiFace.alpha(0.95), f.index ? palette::flame : palette::guiEdge, 6);
                             },
                             {}};
    t["gui-game-button"] = {[](cairo_t* cr, const Frame& f) {
                                const Colour body = f.index == 2 ? palette::guiFaceAlternate : palette::guiFace;
                                // The highlight shows in the edge alone: the face stays dark.
                                panel(cr, f, body, f.index == 1 ? palette::flame
                                      : f.index == 2 ? palette::magenta : palette::guiEdge, 14);
                            },
                            {}};
    t["gui-game-panel"] = {[](cairo_t* cr, const Frame& f) {
                               panel(cr, f, f.index ? palette::guiFaceAlternate : palette::guiFace, palette::guiEdge, 14);
                               // The unlockable's panel has a rule under its title band (50 px
                               // border); the band itself stays as dark as the face, for the
                               // title's sake. A medal's name may take two lines and has none.
                               if (f.index == 0)
                                   return;
                               // At 44 units below the top the rule lies inside the 50 unit
                               // border, so nine-slice stretching neither moves nor thickens it.
                               cairo_rectangle(cr, -f.width / 2 + 10, -f.height / 2 + 44, f.width - 20, 1);
                               setColour(cr, palette::guiEdge.alpha(0.35));
                               cairo_fill(cr);
                           },
                           {}};
    t["gui-game-speechBubble"] = {speechBubble, {}};
    t["gui-game-scoreboard"] = {[](cairo_t* cr, const Frame& f) {
                                    panel(cr, f, hex(0x0D1633, SEE_THROUGH), palette::guiEdge.alpha(0.7), 8);
                                    cairo_rectangle(cr, -f.width / 2 + 6, -f.height / 2 + 24, f.width - 12, 1);
                                    setColour(cr, palette::guiEdge.alpha(0.6));
                                    cairo_fill(cr);
                                },
                                {}};
    t["hud"] = {hudPanel, {}};
    t["hud-touchscreen"] = {touchButton, {}};
    t["medals"] = {medal, {}};
    t["keyIcon"] = {[](cairo_t* cr, const Frame&) { keyShape(cr, 1.1, palette::gold); }, {}};
    // Pressing runs through the frames: the arrow sinks towards its tip and
    // lights up.
    t["mousePointer"] = {[](cairo_t* cr, const Frame& f) {
                             const double press = f.progress();
                             // Scaling around (-15, -15) keeps the arrow's tip where it is, so the
                             // pointing position does not shift. Fully pressed, the scale is 0.85
                             // and the corner at y = 8 moves up to -15 + 23 * 0.85 = 4.55.
                             cairo_translate(cr, -15, -15);
                             cairo_scale(cr, 1 - 0.15 * press, 1 - 0.15 * press);
                             cairo_translate(cr, 15, 15);
                             polygonPath(cr, {{-15, -15}, {-15, 8}, {-9, 3}, {-4, 13}, {0, 11}, {-5, 1}, {3, 1}});
                             shadedFill(cr, palette::hull.mix(palette::gold, 0.6 * press), -10, -5, 14, 2);
                         },
                         {}};
    t["crosshair"] = {[](cairo_t* cr, const Frame&) {
                          setColour(cr, palette::playerShot.alpha(0.9));
                          cairo_set_line_width(cr, 2);
                          circlePath(cr, 0, 0, 14);
                          cairo_stroke(cr);
                          // One tick, reaching from 8 to 22 units off the centre and so crossing
                          // the circle at 14, is repeated at quarter turns.
                          for (int i = 0; i < 4; ++i) {
                              cairo_save(cr);
                              cairo_rotate(cr, i * M_PI / 2);
                              cairo_rectangle(cr, 8, -1, 14, 2);
                              cairo_fill(cr);
                              cairo_restore(cr);
                          }
                      },
                      {}};
    t["networkPredictor"] = {[](cairo_t* cr, const Frame&) {
                                 setColour(cr, palette::player.alpha(0.5));
                                 cairo_set_line_width(cr, 2);
                                 const double dash[] = {4, 3};
                                 cairo_set_dash(cr, dash, 2, 0);
                                 circlePath(cr, 0, 0, 18);
                                 cairo_stroke(cr);
                             },
                             {}};
    t["debugCircle"] = {[](cairo_t* cr, const Frame& f) {
                            setColour(cr, palette::white);
                            cairo_set_line_width(cr, 2);
                            // The radius leaves room for half the line: in a frame 64 wide it is
                            // 31, and the stroke's outer edge lies exactly at 32.
                            circlePath(cr, 0, 0, f.width / 2 - 1);
                            cairo_stroke(cr);
                        },
                        {}};
    t["debugGroup"] = {[](cairo_t* cr, const Frame&) {
                           setColour(cr, palette::magenta);
                           cairo_set_line_width(cr, 2);
                           cairo_rectangle(cr, -12, -12, 24, 24);
                           // Each move starts a new piece of the same path, so one stroke draws
                           // the square and both diagonals.
                           cairo_move_to(cr, -12, -12);
                           cairo_line_to(cr, 12, 12);
                           cairo_move_to(cr, 12, -12);
                           cairo_line_to(cr, -12, 12);
                           cairo_stroke(cr);
                       },
                       {}};
    t["mapMarker"] = {[](cairo_t* cr, const Frame&) {
                          circlePath(cr, 0, 0, 5);
                          shadedFill(cr, palette::white, 0, 0, 5, 1.5);
                      },
                      {}};
    t["pushpin"] = {[](cairo_t* cr, const Frame& f) {
                        // The needle goes first, so that the head, which reaches down to y = 3,
                        // covers its upper end at 2.
                        cairo_move_to(cr, 0, 2);
                        cairo_line_to(cr, 0, 16);
                        setColour(cr, palette::steelDark);
                        cairo_set_line_width(cr, 2);
                        cairo_stroke(cr);
                        static const uint32_t colours[] = {0xE8333F, 0x35C6FF, 0x5FD86A, 0xFFC63A};
                        circlePath(cr, 0, -6, 9);
                        // The remainder keeps the index within the four colours; frame 4 starts
                        // again with the first.
                        shadedFill(cr, hex(colours[f.index % 4]), 0, -6, 9, 1.5);
                    },
                    {}};
    t["ladder"] = {[](cairo_t* cr, const Frame& f) {
                       // One bar per full 32 units, 24 long with 4 free on each side: a frame 128
                       // wide gets four, starting at -60, -28, 4 and 36. A remainder under 32
                       // stays empty at the right.
                       for (int i = 0; i < int(f.width) / 32; ++i) {
                           roundedRectPath(cr, -f.width / 2 + 4 + i * 32, -2, 24, 4, 2);
                           setColour(cr, palette::white);
                           cairo_fill(cr);
                       }
                   },
                   {}};
    // 0: a dock the satellite may take; 1: the dock it was sent to.
    t["dock"] = {[](cairo_t* cr, const Frame& f) {
                     const bool bChosen = f.index == 1;
                     circlePath(cr, 0, 0, 20);
                     circlePath(cr, 0, 0, 13);
                     // Even-odd filling leaves a ring between the radii 13 and 20, and the glow is
                     // then centred in its opening.
                     cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                     shadedFill(cr, bChosen ? palette::gold : palette::steel, 0, 0, 20, 1.5);
                     glow(cr, 0, 0, 12, (bChosen ? palette::gold : palette::player).alpha(0.5));
                 },
                 {}};
    // The inner lambda copies style because it outlives this call; the outer one may refer to the
    // table, as it is used just below and nowhere else.
    const auto theme = [&](const char* name, int style) {
        t[name] = {[style](cairo_t* cr, const Frame& f) { themeFrame(cr, f, style); }, {}};
    };
    // An entry that draws nothing, so that looking up this name still finds a drawer.
    t["gui-invisible"] = {[](cairo_t*, const Frame&) {}, {}};
    // Several names share a style, so changing one in themeFrame changes them all: style 0, for
    // instance, serves the generic frame, the button without a groove and the selected tab.
    theme("gui-standard-generic", 0);
    theme("gui-standard-thickframe", 3);
    theme("gui-standard-thinframe", 1);
    theme("gui-standard-groove", 2);
    theme("gui-standard-panel-bevelinner", 1);
    theme("gui-standard-editbox", 3);
    theme("gui-standard-button", 2);
    theme("gui-standard-button-nogroove", 0);
    theme("gui-standard-tab", 1);
    theme("gui-standard-tab-selected", 0);
    theme("gui-minimal-generic", 1);
}
