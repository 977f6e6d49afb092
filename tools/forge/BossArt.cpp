// Bosses: the chick bosses in layers, the crab, the mother ship's shell of
// chips, the egg cannon, the iron chef and the alien and apple-core bosses.

#include "Art.h"
#include "Paint.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace {

Art art(std::function<void(cairo_t*, const Frame&)> draw)
{
    return {std::move(draw), {}};
}

// The mother ship's shell: 102 chips on six elliptic rings round the yolk.
constexpr int RING_COUNTS[] = {8, 12, 16, 20, 22, 24};
constexpr double RING_RADII[] = {34, 52, 70, 88, 104, 120};

struct Chip {
    double x, y, angle, arc;
};

Chip chipAt(int index)
{
    int ring = 0;
    while (index >= RING_COUNTS[ring]) {
        index -= RING_COUNTS[ring];
        ++ring;
    }
    const int n = RING_COUNTS[ring];
    const double angle = 2 * M_PI * (index + 0.5 * (ring % 2)) / n;
    const double r = RING_RADII[ring];
    // An egg: narrower at the top (y grows downwards).
    const double squeeze = 0.78 + 0.1 * std::sin(angle);
    return {r * squeeze * std::cos(angle), r * std::sin(angle) * 1.05, angle, 2 * M_PI * r / n};
}

// A shard of shell as wide as the chip's hit circle, which grows along the
// sheet: the shards overlap like scales, the outer ones over the inner.
constexpr double CHIP_SMALLEST = 10, CHIP_GROWTH = 25;

void chip(cairo_t* cr, const Frame& f)
{
    const Chip c = chipAt(f.index);
    const double r = CHIP_SMALLEST + CHIP_GROWTH * f.index / f.count;
    cairo_rotate(cr, c.angle + M_PI / 2);
    Dice dice(uint32_t(f.index) * 13 + 5);
    std::vector<std::pair<double, double>> corners;
    constexpr int CORNERS = 9;
    for (int i = 0; i < CORNERS; ++i) {
        const double a = 2 * M_PI * (i + dice.range(-0.2, 0.2)) / CORNERS;
        const double reach = r * dice.range(0.92, 1.0);
        corners.emplace_back(reach * std::cos(a), 0.9 * reach * std::sin(a));
    }
    polygonPath(cr, corners);
    const Colour shell = hex(0xF4ECDC).shade(-0.1 * (f.index % 3));
    shadedFill(cr, shell, -r / 4, -r / 4, r, 1.4);
    // A crack across the shard and a glint on its upper edge.
    cairo_move_to(cr, -0.5 * r, dice.range(-0.2, 0.2) * r);
    cairo_line_to(cr, -0.1 * r, dice.range(-0.3, 0.3) * r);
    cairo_line_to(cr, 0.3 * r, dice.range(-0.2, 0.2) * r);
    setColour(cr, shell.shade(-0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    highlight(cr, -0.3 * r, -0.45 * r, 0.35 * r, 0.12 * r, 0.5);
}

std::pair<int, int> chipOrigin(const Frame& f)
{
    const Chip c = chipAt(f.index);
    return {int(std::lround(c.x)), int(std::lround(c.y))};
}

void chickHead(cairo_t* cr, const Frame& f, const Colour& colour)
{
    const double hurt = f.progress();
    circlePath(cr, 0, 4, 34);
    shadedFill(cr, colour, 0, 4, 34, 2);
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, side * 12, -4, 8, 10 - 5 * hurt);
        flatFill(cr, palette::white, 1.5);
        circlePath(cr, side * 12 + 1, -3, 4);
        setColour(cr, palette::ink);
        cairo_fill(cr);
        // Angry brows that rise with the damage.
        cairo_move_to(cr, side * 4, -14 + 4 * hurt);
        cairo_line_to(cr, side * 20, -18 - 2 * hurt);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    polygonPath(cr, {{-9, 8}, {9, 8}, {0, 22 + 4 * hurt}});
    shadedFill(cr, palette::beak, 0, 12, 10, 1.5);
    polygonPath(cr, {{-8, -28}, {-2, -42}, {2, -30}, {10, -40}, {10, -26}});
    flatFill(cr, palette::red, 1.5);
}

void chickBossBody(cairo_t* cr, const Frame& f, const Colour& colour)
{
    if (f.index == 1) {  // the overlay: belly feathers drawn over the torso
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -24 + 16 * i, 16);
            cairo_curve_to(cr, -20 + 16 * i, 26, -12 + 16 * i, 26, -8 + 16 * i, 16);
        }
        setColour(cr, colour.shade(0.35));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        return;
    }
    // A plump torso, as wide as the wings' roots and down over the belly:
    // where the shots hit the chick.
    ellipsePath(cr, 0, 6, f.width / 2 - 8, f.height / 2 - 12);
    shadedFill(cr, colour, 0, 6, f.width / 2, 2.2);
}

// The bending strip is a wing reaching out from the shoulder at its left
// end: a downy arm in the body's colour, ink-lined as the face is, that
// ends in a hand of long flight feathers, a shade deeper.
void wing(cairo_t* cr, const Frame& f, const Colour& colour)
{
    const double left = -f.width / 2 + 2, right = f.width / 2 - 2;
    constexpr double WRIST = 8;
    // The flight feathers first, fanned out from the wrist.
    for (int i = 4; i >= 0; --i) {
        const double tipX = right - 5 * std::abs(i - 1), tipY = -11 + 5.5 * i;
        const double length = std::hypot(tipX - WRIST, tipY);
        cairo_save(cr);
        cairo_translate(cr, (tipX + WRIST) / 2, tipY / 2);
        cairo_rotate(cr, std::atan2(tipY, tipX - WRIST));
        ellipsePath(cr, 0, 0, length / 2, 5);
        shadedFill(cr, colour.shade(0.04 - 0.05 * i), -length / 4, -2, length / 2, 1.6);
        cairo_move_to(cr, -length / 2 + 6, 0);
        cairo_line_to(cr, length / 2 - 5, 0);
        setColour(cr, colour.shade(-0.45));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // The arm: thick at the shoulder, narrowing to the wrist.
    cairo_move_to(cr, left, -12);
    cairo_curve_to(cr, left + 30, -14, WRIST - 14, -9, WRIST + 4, -6);
    cairo_curve_to(cr, WRIST + 12, -3, WRIST + 12, 4, WRIST + 4, 6);
    cairo_curve_to(cr, WRIST - 14, 9, left + 30, 14, left, 12);
    cairo_close_path(cr);
    shadedFill(cr, colour, left + 30, -5, 50, 1.8);
    // Two rows of small covert feathers over the arm, pointing out.
    setColour(cr, colour.shade(-0.35));
    cairo_set_line_width(cr, 1.3);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5 - row; ++i) {
            const double x = left + 16 + 13 * i + 6 * row, y = row == 0 ? 3.5 : -2.5, r = 5.5 - 0.5 * i;
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, r, -0.45 * M_PI, 0.45 * M_PI);
            cairo_stroke(cr);
        }
    highlight(cr, left + 24, -8, 14, 2.2, 0.45);
}

void limbs(cairo_t* cr, const Frame& f, const Colour& colour)
{
    if (f.index < 2) {  // rigid pieces: feet
        polygonPath(cr, {{-26, -6}, {10, -8}, {28, 0}, {10, 8}, {-26, 6}});
        shadedFill(cr, palette::beak, 0, 0, 28, 1.8);
        return;
    }
    wing(cr, f, colour);
}

// The crab's body in layers over one another, all drawn in the body's
// frame (y down here, so the shell's top is at negative y): frame 0 the
// carapace with its eyes, frames 1 to 4 the four glass domes along the top
// rim, frames 5 to 8 the same domes cracked open.
const Colour CRAB_SHELL = hex(0xE05A3A);
const Colour CRAB_GLOW = hex(0x40FF00);
constexpr double CRAB_DOMES[4][2] = {{-70, -80}, {70, -80}, {-90, -65}, {90, -65}};
// The top edge of the body's frames, close above the front domes.
constexpr double CRAB_FRAME_TOP = -96;

void crabCarapace(cairo_t* cr)
{
    // Stubs under the shell where the arms are fixed.
    for (int side = -1; side <= 1; side += 2) {
        for (const auto& [x, y] : {std::pair{90.0, -30.0}, std::pair{75.0, 50.0}}) {
            circlePath(cr, side * x, y, 18);
            shadedFill(cr, palette::steelDark, side * x, y, 18, 1.5);
        }
    }
    ellipsePath(cr, 0, -12, 118, 78);
    shadedFill(cr, CRAB_SHELL, -30, -40, 130, 2.2);
    // Armour bands across the shell.
    setColour(cr, CRAB_SHELL.shade(-0.45));
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 0, -12);
        cairo_scale(cr, 1, 0.66);
        cairo_arc(cr, 0, 0, 50 + 26 * i, M_PI * 0.12, M_PI * 0.88);
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    // A row of rivets and the mouth grille below the eyes.
    for (int i = -3; i <= 3; ++i) {
        circlePath(cr, 22 * i, 8 - 0.8 * std::abs(i) * std::abs(i), 3);
        flatFill(cr, palette::steelLight, 1);
    }
    roundedRectPath(cr, -26, 44, 52, 14, 5);
    shadedFill(cr, palette::steelDark, 0, 50, 26, 1.5);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, 10 * i, 46);
        cairo_line_to(cr, 10 * i, 56);
    }
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Eyes on stalks, looking down at the players.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 40, 40);
        cairo_line_to(cr, side * 52, 70);
        setColour(cr, palette::ink);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        circlePath(cr, side * 54, 76, 12);
        shadedFill(cr, palette::white, side * 54, 76, 12, 1.5);
        circlePath(cr, side * 54, 80, 5);
        setColour(cr, palette::red);
        cairo_fill(cr);
    }
    highlight(cr, -40, -50, 34, 10, 0.45);
}

void crabDome(cairo_t* cr, int dome, bool bCracked)
{
    const double x = CRAB_DOMES[dome][0], y = CRAB_DOMES[dome][1];
    ellipsePath(cr, x, y + 6, 26, 12);
    shadedFill(cr, palette::steelDark, x, y + 6, 26, 1.5);
    if (!bCracked) {
        ellipsePath(cr, x, y + 1, 22, 14);
        shadedFill(cr, palette::glass.mix(CRAB_GLOW, 0.35), x - 6, y - 6, 24, 1.5);
        glow(cr, x, y + 2, 14, CRAB_GLOW.alpha(0.9));
        highlight(cr, x - 8, y - 8, 7, 4, 0.8);
        return;
    }
    // Broken: a dark hollow with shards round the rim and a dying glow.
    ellipsePath(cr, x, y + 2, 20, 12);
    flatFill(cr, palette::ink.mix(CRAB_GLOW, 0.15), 1.5);
    glow(cr, x, y + 4, 8, CRAB_GLOW.alpha(0.5));
    Dice dice(uint32_t(dome) * 7 + 1);
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI + i * M_PI / 5 + dice.range(-0.15, 0.15);
        const double bx = x + 20 * std::cos(a), by = y + 2 + 12 * std::sin(a);
        const double tipX = bx + dice.range(-4, 4), tipY = std::max(by - dice.range(6, 12), CRAB_FRAME_TOP + 2);
        polygonPath(cr, {{bx - 4, by}, {bx + 4, by}, {tipX, tipY}});
        flatFill(cr, palette::glass.alpha(0.85), 1);
    }
}

void crabBody(cairo_t* cr, const Frame& f)
{
    if (f.index == 0)
        crabCarapace(cr);
    else
        crabDome(cr, (f.index - 1) % 4, f.index > 4);
}

// An armoured link of an arm: its joint sits at the frame's centre, where
// the game turns it and where the link before it holds it; its plate
// reaches back over that link and forward to the next joint, 96 pixels on,
// where a ball joint takes the next link. Frame 1 is the same
// link turned over, for the arms on the left.
void crabLink(cairo_t* cr, const Frame& f)
{
    if (f.index == 1)
        cairo_scale(cr, 1, -1);
    const double joint = 0, next = joint + 96;
    circlePath(cr, next, 0, 13);
    shadedFill(cr, palette::steelDark, next - 4, -4, 13, 1.5);
    polygonPath(cr, {{joint - 78, -18}, {joint - 20, -20}, {next - 6, -10}, {next - 6, 10}, {joint - 20, 20},
                     {joint - 78, 16}});
    shadedFill(cr, CRAB_SHELL, joint - 40, -12, 70, 1.8);
    setColour(cr, CRAB_SHELL.shade(-0.45));
    cairo_set_line_width(cr, 2);
    for (int i = 0; i < 4; ++i) {
        const double x = joint - 60 + 30 * i;
        const double h = 18 - 2.2 * i;
        cairo_move_to(cr, x, -h);
        cairo_line_to(cr, x + 6, h);
    }
    cairo_stroke(cr);
    highlight(cr, joint - 30, -11, 30, 3, 0.45);
}

// Frame 0 the catapult cup: a handle from the joint to a round dish that
// holds the load 55 pixels out; frame 1 a gun barrel for laser arms. The
// joint sits at the frame's centre, where the last link holds the tip.
void crabAttachment(cairo_t* cr, const Frame& f)
{
    const double joint = 0;
    if (f.index == 0) {
        roundedRectPath(cr, joint - 56, -9, 96, 18, 9);
        shadedFill(cr, palette::steel, joint - 20, -4, 50, 1.5);
        circlePath(cr, joint - 38, 0, 21);
        shadedFill(cr, palette::steelDark, joint - 42, -4, 21, 1.5);
        circlePath(cr, joint - 38, 0, 8);
        flatFill(cr, palette::steel, 1.2);
        circlePath(cr, joint + 55, 0, 28);
        shadedFill(cr, palette::steel, joint + 49, -6, 30, 2);
        circlePath(cr, joint + 55, 0, 21);
        flatFill(cr, palette::steelDark.shade(-0.3), 1.2);
        return;
    }
    roundedRectPath(cr, joint - 50, -12, 80, 24, 10);
    shadedFill(cr, palette::steel, joint - 10, -4, 50, 1.5);
    // The emitter's round housing, where the arm takes the hits.
    circlePath(cr, joint - 38, 0, 21);
    shadedFill(cr, palette::steelDark, joint - 42, -4, 21, 1.5);
    circlePath(cr, joint - 38, 0, 9);
    glow(cr, joint - 38, 0, 9, palette::enemyShot.alpha(0.8), 0.3);
    roundedRectPath(cr, joint + 20, -7, 56, 14, 4);
    shadedFill(cr, palette::steelDark, joint + 48, 0, 28, 1.5);
    glow(cr, joint + 74, 0, 10, palette::enemyShot, 0.3);
}

// The egg cannon stands at the right edge and fires to the left: a tall
// gun carriage as high as the field, with the main barrel across its middle
// and a smaller gun in a pod above and below. Drawn in the cannon's own
// units, its place CANNON_PLACE_X right of the frame's centre (the
// manifest's origin puts it there), so that the carriage fills the ground
// that its hit circles hold. Frame 0 is the back layer (the carriage and
// the pods), frame 1 the front (the barrels and the breech); what flies in
// between is hidden inside the barrel.
constexpr double CANNON_PLACE_X = 96;
constexpr double CANNON_MUZZLE_X = -118, CANNON_BORE = 30;
constexpr double CANNON_POD_Y = 200, CANNON_POD_MUZZLE_X = -110, CANNON_POD_BORE = 14;
const Colour CANNON_HULL = hex(0xC8CCD8);

// A muzzle: a flared gold ring round the dark bore, seen a little from the
// side.
void cannonMuzzle(cairo_t* cr, double x, double y, double bore)
{
    ellipsePath(cr, x, y, bore * 0.5, bore + 12);
    shadedFill(cr, palette::gold, x - 4, y - 10, bore + 12, 2.5);
    ellipsePath(cr, x - 3, y, bore * 0.32, bore);
    cairo_pattern_t* dark = cairo_pattern_create_radial(x, y + 4, 2, x - 3, y, bore);
    cairo_pattern_add_color_stop_rgb(dark, 0, 0.02, 0.02, 0.06);
    cairo_pattern_add_color_stop_rgb(dark, 1, 0.16, 0.16, 0.24);
    cairo_set_source(cr, dark);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(dark);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A barrel from its muzzle back to x, widening to the breech, with gold
// bands.
void cannonBarrel(cairo_t* cr, double muzzleX, double y, double bore, double backX, double backHalf)
{
    polygonPath(cr, {{muzzleX, y - bore - 8}, {backX, y - backHalf}, {backX, y + backHalf}, {muzzleX, y + bore + 8}});
    shadedFill(cr, CANNON_HULL, (muzzleX + backX) / 2, y - bore, backX - muzzleX, 2.5);
    for (int i = 0; i < 3; ++i) {
        const double t = 0.18 + 0.24 * i;
        const double x = muzzleX + (backX - muzzleX) * t, h = bore + 8 + (backHalf - bore - 8) * t + 4;
        roundedRectPath(cr, x, y - h, 0.05 * (backX - muzzleX), 2 * h, 3);
        shadedFill(cr, palette::gold, x + 5, y, h, 1.8);
    }
    highlight(cr, muzzleX + 0.45 * (backX - muzzleX), y - bore * 0.6, 0.3 * (backX - muzzleX), bore * 0.15, 0.5);
    cannonMuzzle(cr, muzzleX, y, bore);
}

// The carriage: an armoured tower with bevelled corners, cross girders,
// rivets and vents that glow with the charge.
void cannonCarriage(cairo_t* cr)
{
    const Colour armour = palette::steelDark;
    polygonPath(cr, {{40, -424}, {280, -424}, {322, -380}, {322, 380}, {280, 424}, {40, 424}, {12, 380}, {12, -380}});
    shadedFill(cr, armour, 120, -200, 420, 2.5);
    // Girders across the tower and a spine down its middle.
    setColour(cr, armour.shade(-0.45));
    cairo_set_line_width(cr, 4);
    for (int i = -3; i <= 3; ++i) {
        const double y = 110 * i;
        cairo_move_to(cr, 24, y - 50);
        cairo_line_to(cr, 310, y + 50);
        cairo_move_to(cr, 24, y + 50);
        cairo_line_to(cr, 310, y - 50);
    }
    cairo_stroke(cr);
    roundedRectPath(cr, 210, -400, 44, 800, 14);
    shadedFill(cr, palette::steel, 226, -200, 300, 2);
    for (int i = -7; i <= 7; ++i) {
        for (const double x : {30.0, 300.0}) {
            circlePath(cr, x, 52 * i, 5);
            shadedFill(cr, palette::steelLight, x - 1, 52 * i - 1, 5, 1);
        }
    }
    for (int i = -2; i <= 2; ++i) {
        roundedRectPath(cr, 262, 150 * i - 40, 30, 80, 10);
        flatFill(cr, palette::ink, 1.5);
        for (int k = 0; k < 3; ++k)
            glow(cr, 277, 150 * i - 24 + 24 * k, 11, palette::enemyShot.alpha(0.9), 0.3);
    }
    highlight(cr, 90, -330, 40, 60, 0.35);
    for (int side = -1; side <= 1; side += 2) {
        // The pods that carry the small guns, bolted on the tower's face.
        const double y = side * (CANNON_POD_Y + 90);
        roundedRectPath(cr, -24, y - 105, 220, 210, 48);
        shadedFill(cr, armour.shade(0.08), 60, y - 40, 150, 2.2);
        roundedRectPath(cr, -6, y - 26, 60, 52, 14);
        shadedFill(cr, palette::steel, 20, y - 10, 40, 1.8);
    }
}

void eggCannon(cairo_t* cr, const Frame& f)
{
    cairo_translate(cr, -CANNON_PLACE_X, 0);
    if (f.index == 0) {
        cannonCarriage(cr);
        return;
    }
    // The small guns first: the breech's housing covers their backs.
    for (int side = -1; side <= 1; side += 2)
        cannonBarrel(cr, CANNON_POD_MUZZLE_X, side * CANNON_POD_Y, CANNON_POD_BORE, 60, 34);
    cannonBarrel(cr, CANNON_MUZZLE_X, 0, CANNON_BORE, 120, 70);
    // The breech: a round armoured housing with an egg on it, the gunners'
    // badge.
    circlePath(cr, 150, 0, 118);
    shadedFill(cr, palette::steel, 110, -40, 150, 2.5);
    circlePath(cr, 150, 0, 84);
    shadedFill(cr, CANNON_HULL, 130, -24, 100, 2);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        circlePath(cr, 150 + 101 * std::cos(a), 101 * std::sin(a), 5);
        shadedFill(cr, palette::steelLight, 150 + 101 * std::cos(a) - 1, 101 * std::sin(a) - 1, 5, 1);
    }
    ellipsePath(cr, 150, 0, 30, 40);
    shadedFill(cr, hex(0xFFF3DC), 142, -10, 40, 2);
    highlight(cr, 120, -60, 36, 12, 0.5);
}

void apron(cairo_t* cr, const Frame& f)
{
    const double sway = std::sin(2 * M_PI * f.index / f.count) * 4;
    polygonPath(cr, {{-16, -26}, {16, -26}, {22 + sway, 28}, {-22 + sway, 28}});
    shadedFill(cr, palette::white, 0, 0, 28, 1.8);
    roundedRectPath(cr, -8 + sway / 2, 2, 16, 12, 3);
    flatFill(cr, palette::red.alpha(0.8), 1.2);
}

// The chef's body, drawn over its arms and its apron about the boss's centre
// (y down here): the toque and the head above, the big belly of the game's
// lower hit circle below, and shoulder pads where the game hangs the arms.
// The jacket is open where the apron hangs, so the apron drawn under it
// shows through and flaps.
constexpr double CHEF_SHOULDER_X = 56, CHEF_SHOULDER_Y = 10;
constexpr double CHEF_HEAD_Y = -55;

// The opening of the jacket: a little inside the apron however it sways.
void chefApronOpening(cairo_t* cr)
{
    polygonPath(cr, {{-11, -20}, {11, -20}, {16, 23}, {-16, 23}});
}

void chefBody(cairo_t* cr, const Frame&)
{
    const Colour jacket = palette::hull;
    for (int side = -1; side <= 1; side += 2) {
        circlePath(cr, side * CHEF_SHOULDER_X, CHEF_SHOULDER_Y, 17);
        shadedFill(cr, jacket.shade(-0.1), side * CHEF_SHOULDER_X, CHEF_SHOULDER_Y, 17, 2.2);
    }
    ellipsePath(cr, 0, 54, 68, 70);
    shadedFill(cr, jacket, -20, 30, 76, 2.5);
    // Double row of buttons and the belt of the jacket.
    for (int row = 0; row < 3; ++row)
        for (int side = -1; side <= 1; side += 2) {
            circlePath(cr, side * 26, 36 + 22 * row, 3.2);
            shadedFill(cr, palette::gold, side * 26, 36 + 22 * row, 3.2, 1.2);
        }
    cairo_save(cr);
    ellipsePath(cr, 0, 54, 68, 70);
    cairo_clip(cr);
    cairo_rectangle(cr, -70, 96, 140, 10);
    flatFill(cr, palette::steelDark, 1.5);
    cairo_restore(cr);
    // Epaulettes on top of the shoulders, over the roots of the arms.
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, side * (CHEF_SHOULDER_X - 2), CHEF_SHOULDER_Y - 4, 17, 11);
        shadedFill(cr, jacket, side * (CHEF_SHOULDER_X - 2), CHEF_SHOULDER_Y - 6, 17, 2);
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, side * (CHEF_SHOULDER_X - 2) + i * 6, CHEF_SHOULDER_Y + 4);
            cairo_line_to(cr, side * (CHEF_SHOULDER_X - 2) + i * 7, CHEF_SHOULDER_Y + 10);
        }
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The opening for the apron, edged like a lapel.
    chefApronOpening(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Neckerchief, head and toque.
    polygonPath(cr, {{-24, -26}, {24, -26}, {8, -10}, {0, -2}, {-8, -10}});
    shadedFill(cr, palette::red, 0, -18, 20, 2);
    circlePath(cr, 0, CHEF_HEAD_Y, 33);
    shadedFill(cr, palette::steelLight, -8, CHEF_HEAD_Y - 8, 34, 2.5);
    roundedRectPath(cr, -22, CHEF_HEAD_Y - 10, 44, 14, 6);
    flatFill(cr, palette::ink, 1.5);
    for (int side = -1; side <= 1; side += 2) {
        glow(cr, side * 10, CHEF_HEAD_Y - 3, 8, palette::enemyShot, 0.35);
        // A curled moustache.
        cairo_move_to(cr, 0, CHEF_HEAD_Y + 12);
        cairo_curve_to(cr, side * 8, CHEF_HEAD_Y + 6, side * 18, CHEF_HEAD_Y + 10, side * 22, CHEF_HEAD_Y + 16);
        cairo_curve_to(cr, side * 26, CHEF_HEAD_Y + 20, side * 28, CHEF_HEAD_Y + 12, side * 25, CHEF_HEAD_Y + 10);
        cairo_curve_to(cr, side * 24, CHEF_HEAD_Y + 18, side * 14, CHEF_HEAD_Y + 20, 0, CHEF_HEAD_Y + 16);
        cairo_close_path(cr);
        shadedFill(cr, hex(0x3A2A20), side * 12, CHEF_HEAD_Y + 12, 12, 1.2);
    }
    roundedRectPath(cr, -24, CHEF_HEAD_Y - 40, 48, 16, 5);
    shadedFill(cr, palette::white, 0, CHEF_HEAD_Y - 32, 26, 2);
    for (const auto& [x, y, r] : {std::tuple{-18.0, -104.0, 15.0}, std::tuple{18.0, -104.0, 15.0},
                                  std::tuple{0.0, -108.0, 17.0}}) {
        circlePath(cr, x, y, r);
        shadedFill(cr, palette::white, x - 4, y - 4, r, 2);
    }
    roundedRectPath(cr, -24, CHEF_HEAD_Y - 40, 48, 16, 5);
    shadedFill(cr, palette::white, 0, CHEF_HEAD_Y - 32, 26, 2);
    highlight(cr, -14, CHEF_HEAD_Y - 20, 9, 5, 0.7);
}

// Frames 0 and 1: the arm strip from the shoulder (left edge) to the wrist,
// plain and mirrored; frame 2 the hand at the arm's tip.
void chefArm(cairo_t* cr, const Frame& f)
{
    if (f.index == 2) {  // a big kitchen glove that fills the hand's reach
        for (int i = 0; i < 4; ++i) {
            const double y = -16 + 10.7 * i;
            roundedRectPath(cr, 14, y - 5, 23 - 2 * std::abs(i - 1.5), 10, 5);
            shadedFill(cr, palette::white, 24, y - 2, 12, 1.4);
        }
        ellipsePath(cr, 7, 0, 20, 21);
        shadedFill(cr, palette::white, 2, -6, 22, 1.8);
        ellipsePath(cr, 4, -20, 10, 6);
        shadedFill(cr, palette::white, 2, -22, 10, 1.4);
        roundedRectPath(cr, -18, -15, 9, 30, 4);
        flatFill(cr, palette::red, 1.4);
        highlight(cr, 0, -9, 8, 4, 0.5);
        return;
    }
    const double left = -f.width / 2 + 1, right = f.width / 2 - 1;
    roundedRectPath(cr, left, -8, right - left, 16, 8);
    shadedFill(cr, palette::steelLight.shade(f.index ? -0.1 : 0), 0, f.index ? 3 : -3, f.width / 2, 1.8);
    setColour(cr, palette::steelDark);
    cairo_set_line_width(cr, 1.5);
    for (int i = 1; i < 8; ++i) {
        const double x = left + (right - left) * i / 8;
        cairo_move_to(cr, x, -7);
        cairo_line_to(cr, x, 7);
    }
    cairo_stroke(cr);
}

void dish(cairo_t* cr, const Frame& f)
{
    ellipsePath(cr, 0, 4, 14, 6);
    shadedFill(cr, palette::white, 0, 4, 14, 1.3);
    static const uint32_t foods[] = {0xC8782E, 0xE8333F, 0x5FD86A, 0xFFD24A, 0xFF7AB8, 0x8A5A3A, 0xFF8A2A, 0xF6E2C8};
    ellipsePath(cr, 0, 0, 9, 6);
    shadedFill(cr, hex(foods[f.index % 8]), 0, 0, 9, 1.2);
}

void appleCore(cairo_t* cr, const Frame& f)
{
    const double bite = 0.55 + 0.1 * std::sin(2 * M_PI * f.index / f.count);
    cairo_move_to(cr, -20, -36);
    cairo_curve_to(cr, -20 * bite, -10, -20 * bite, 10, -20, 36);
    cairo_line_to(cr, 20, 36);
    cairo_curve_to(cr, 20 * bite, 10, 20 * bite, -10, 20, -36);
    cairo_close_path(cr);
    shadedFill(cr, hex(0xF4E4B0), 0, 0, 30, 1.8);
    ellipsePath(cr, 0, -36, 20, 6);
    shadedFill(cr, palette::red, 0, -36, 20, 1.8);
    ellipsePath(cr, 0, 36, 20, 6);
    shadedFill(cr, palette::red, 0, 36, 20, 1.8);
    for (int i = -1; i <= 1; i += 2) {
        ellipsePath(cr, i * 4, 0, 2.5, 4);
        setColour(cr, hex(0x3A2010));
        cairo_fill(cr);
    }
}

// The mothership is one craft cut into plates 36 units apart: each plate
// fills its cell so that the seams between them read as the hull's panel
// lines. Dark alien metal lit from the top left, with the lime of the
// aliens in its lights and trim.
void mothershipBlock(cairo_t* cr, const Frame& f)
{
    constexpr double HALF = 18;
    const Colour hull = hex(0x466A4A), trim = palette::alien;
    const auto plate = [&] {
        switch (f.index) {
        case 1:  // the hull's upper left edge
            polygonPath(cr, {{-HALF, HALF}, {-HALF, 0}, {0, -HALF}, {HALF, -HALF}, {HALF, HALF}});
            break;
        case 2:  // the hull's upper right edge
            polygonPath(cr, {{-HALF, HALF}, {-HALF, -HALF}, {0, -HALF}, {HALF, 0}, {HALF, HALF}});
            break;
        default:
            cairo_rectangle(cr, -HALF, -HALF, 2 * HALF, 2 * HALF);
            break;
        }
    };
    plate();
    shadedFill(cr, hull, -6, -6, HALF * 1.6, 0);
    // Bevel: light on the plate's upper and left rims, shadow on the others.
    cairo_save(cr);
    plate();
    cairo_clip(cr);
    plate();
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::ink.alpha(0.8));
    cairo_save(cr);
    cairo_translate(cr, 1.5, 1.5);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    plate();
    cairo_translate(cr, -1.5, -1.5);
    setColour(cr, hull.shade(0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Panel lines and rivets: a plate of two halves with a lit trim strip.
    setColour(cr, palette::ink.alpha(0.7));
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, -HALF + 3, 3);
    cairo_line_to(cr, HALF - 3, 3);
    cairo_stroke(cr);
    setColour(cr, hull.shade(0.35));
    cairo_move_to(cr, -HALF + 3, 4.5);
    cairo_line_to(cr, HALF - 3, 4.5);
    cairo_stroke(cr);
    for (const double x : {-HALF + 5, HALF - 5})
        for (const double y : {-HALF + 5, HALF - 5}) {
            if (f.index == 1 && x < 0 && y < 0)
                continue;
            if (f.index == 2 && x > 0 && y < 0)
                continue;
            circlePath(cr, x, y, 1.4);
            shadedFill(cr, palette::steelLight, x, y, 1.4, 0.6);
        }
    switch (f.index) {
    case 1:
    case 2: {  // a lime trim light along the slanted edge
        const double side = f.index == 1 ? -1 : 1;
        cairo_move_to(cr, side * (HALF - 5), -4);
        cairo_line_to(cr, side * 4, -HALF + 5);
        setColour(cr, trim);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        break;
    }
    case 3:
    case 4: {  // running lights, pink and gold in turn
        const Colour lamp = f.index == 3 ? palette::enemyShot : palette::gold;
        glow(cr, 0, -5, 12, lamp.alpha(0.6), 0.2);
        circlePath(cr, 0, -5, 5);
        flatFill(cr, lamp, 1.2);
        glow(cr, -1.5, -6.5, 2.5, palette::white, 0.3);
        break;
    }
    case 5:  // a glass dome over the plate
        circlePath(cr, 0, -3, 9);
        shadedFill(cr, hull.shade(-0.3), 0, -3, 9, 1.2);
        ellipsePath(cr, 0, -4, 6.5, 5.5);
        shadedFill(cr, palette::glass, -2, -6, 7, 0.8);
        highlight(cr, -2.5, -6.5, 2.5, 1.5, 0.8);
        break;
    case 6:  // the craft's eye: a slot with a red light in it
        roundedRectPath(cr, -12, -9, 24, 10, 4);
        flatFill(cr, palette::ink, 1);
        glow(cr, 0, -4, 10, palette::red.alpha(0.8), 0.2);
        ellipsePath(cr, 0, -4, 4.5, 3);
        flatFill(cr, palette::enemyShot, 0);
        break;
    default:  // a plain plate: a second seam down its lower half
        cairo_set_line_width(cr, 1.2);
        setColour(cr, palette::ink.alpha(0.7));
        cairo_move_to(cr, 4, 3);
        cairo_line_to(cr, 4, HALF - 3);
        cairo_stroke(cr);
        setColour(cr, hull.shade(0.35));
        cairo_move_to(cr, 5.5, 4.5);
        cairo_line_to(cr, 5.5, HALF - 3);
        cairo_stroke(cr);
        break;
    }
}

}  // namespace

void addBossArt(ArtTable& t)
{
    const auto chickBoss = [&](const std::string& prefix, Colour colour) {
        t[prefix + "Body"] = art([colour](cairo_t* cr, const Frame& f) { chickBossBody(cr, f, colour); });
        t[prefix + "Head"] = art([colour](cairo_t* cr, const Frame& f) { chickHead(cr, f, colour); });
        t[prefix + "Limbs"] = art([colour](cairo_t* cr, const Frame& f) { limbs(cr, f, colour); });
    };
    chickBoss("superchick", palette::chick);
    chickBoss("bosschick", hex(0xFFB84C));
    chickBoss("infinichick", hex(0xB8F0FF));
    t["bossCrabBody"] = art(crabBody);
    t["bossCrabTentacle"] = art(crabLink);
    t["bossCrabAttachments"] = art(crabAttachment);
    t["bossMotherDuz4Chips"] = {chip, chipOrigin};
    t["bossMotherDuz4Yolk"] = art([](cairo_t* cr, const Frame& f) {
        glow(cr, 0, 0, f.width / 2 - 1, palette::flame.alpha(0.6));
        circlePath(cr, 0, 0, f.width / 2 - 14);
        shadedFill(cr, palette::gold, 0, 0, f.width / 2 - 14, 2);
        highlight(cr, -10, -12, 10, 6, 0.8);
    });
    t["bossMotherDuz4StructureFront"] = art([](cairo_t* cr, const Frame&) {
        for (int i = 0; i < 8; ++i) {
            cairo_save(cr);
            cairo_rotate(cr, i * M_PI / 4);
            roundedRectPath(cr, 24, -4, 100, 8, 3);
            shadedFill(cr, palette::steel, 74, 0, 50, 1.5);
            cairo_restore(cr);
        }
    });
    t["bossMotherDuz4StructureBack"] = art([](cairo_t* cr, const Frame&) {
        ellipsePath(cr, 0, 0, 100, 126);
        ellipsePath(cr, 0, 0, 84, 110);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        shadedFill(cr, palette::steelDark, 0, 0, 126, 2);
    });
    t["bossMotherDuz4EggWhite"] = art([](cairo_t* cr, const Frame& f) {
        glow(cr, 0, 0, f.width / 2 - 2, palette::white.alpha(0.75), 0.55);
    });
    t["bossEggCannon"] = art(eggCannon);
    t["ironchefApron"] = art(apron);
    t["ironchefBody"] = art(chefBody);
    t["ironchefArm"] = art(chefArm);
    t["ironchefProjectiles"] = art(dish);
    t["vexlingBoss"] = art(mothershipBlock);
    t["fryingPan"] = art([](cairo_t* cr, const Frame& f) {
        cairo_rotate(cr, (f.progress() - 0.5) * 0.6);
        roundedRectPath(cr, 6, -3, 15, 6, 3);
        shadedFill(cr, hex(0x6B3A1E), 13, 0, 8, 1.3);
        circlePath(cr, -6, 0, 12.5);
        shadedFill(cr, hex(0x3A3A4A), -6, 0, 12.5, 1.5);
    });
    t["appleCore"] = art(appleCore);
}
