// Player ships (facing +x), their flames, shots and satellites, and the
// enemies' shots. Player shots are cyan and white and long; enemy shots are
// pink and orange orbs with a dark ring, so the two never look alike.

#include "Art.h"
#include "Paint.h"

#include <cmath>

namespace {

// The classic ship seen from above, rolled by bank (-1 to 1): the wing on the
// side that rolls away foreshortens and darkens.
void classicShip(cairo_t* cr, double bank, double scale)
{
    cairo_scale(cr, scale, scale);
    // Only the wing on the side of the roll shrinks; the other factor stays 1. At bank 0.5, up is
    // 0.775 and the upper tip moves from -24 to -18.6. The root points are not scaled, so the wing
    // stays attached to the hull.
    const double up = 1 - 0.45 * std::max(0.0, bank), down = 1 - 0.45 * std::max(0.0, -bank);
    polygonPath(cr, {{-14, 0}, {-20, -24 * up}, {-8, -22 * up}, {8, -6}});
    // The shade switches with the sign of bank and not by degrees: at bank 0 both wings get the
    // light tone, and the slightest roll darkens one.
    shadedFill(cr, palette::playerDeep.shade(bank > 0 ? -0.25 : 0.1), -8, -12, 16);
    polygonPath(cr, {{-14, 0}, {-20, 24 * down}, {-8, 22 * down}, {8, 6}});
    shadedFill(cr, palette::playerDeep.shade(bank < 0 ? -0.25 : 0.1), -8, 12, 16);
    // The hull comes after the wings to cover their roots. Its outline does not move with the
    // bank; its shading and the canopy shift by up to 2 units to suggest the roll.
    polygonPath(cr, {{-20, -7}, {14, -5}, {27, 0}, {14, 5}, {-20, 7}, {-16, 0}});
    shadedFill(cr, palette::hull, 2, -2 * bank, 22);
    ellipsePath(cr, 8, -bank * 2, 7, 3.5);
    shadedFill(cr, palette::player, 8, -bank * 2, 7, 1.2);
    highlight(cr, 6, -1.5 - bank * 2, 4, 1.5, 0.9);
    // Wing-tip lights.
    glow(cr, -19, -23 * up, 3, palette::playerShot, 0.3);
    // Multiplied by the same factor as the wing, so the light stays near the tip as it draws in.
    glow(cr, -19, 23 * down, 3, palette::playerShot, 0.3);
}

// The second ship: a round saucer-like freighter with side pods.
void secondShip(cairo_t* cr, double bank, double scale)
{
    cairo_scale(cr, scale, scale);
    // The same scheme as the classic ship with a weaker factor: at full bank the near-side pod
    // moves in from 20 to 13 and its half-height drops from 7 to 4.9.
    const double up = 1 - 0.35 * std::max(0.0, bank), down = 1 - 0.35 * std::max(0.0, -bank);
    ellipsePath(cr, -4, -20 * up, 18, 6 * up + 1);
    shadedFill(cr, palette::steel, -4, -20, 18);
    ellipsePath(cr, -4, 20 * down, 18, 6 * down + 1);
    shadedFill(cr, palette::steel, -4, 20, 18);
    // The disc hides the inner parts of the pods, so it has to follow them. It slides by up to 3
    // units with the bank, and the cockpit and its highlight slide by the same amount to stay in
    // place on it.
    circlePath(cr, 0, -bank * 3, 24);
    shadedFill(cr, palette::hull, 0, -bank * 3, 24);
    polygonPath(cr, {{14, -6}, {36, -4}, {36, 4}, {14, 6}});
    shadedFill(cr, palette::steelLight, 24, 0, 12, 1.2);
    circlePath(cr, 4, -bank * 3, 9);
    shadedFill(cr, hex(0xFFB347), 4, -bank * 3, 9, 1.2);
    highlight(cr, 1, -3 - bank * 3, 4, 2, 0.9);
    glow(cr, -22, 0, 6, palette::player.alpha(0.8), 0.2);
}

// The flame's root is at the frame's centre, which the ship puts on its
// nozzle; it trails off to the left, behind a ship facing +x.
void flame(cairo_t* cr, const Frame& f, const Colour& colour)
{
    // The flame uses 60 percent of the half-height. The outline runs from the root's upper corner
    // to the tail at -w, back to the lower corner, and closes with a short bulge to the right of
    // the root.
    const double w = f.width / 2 - 1, h = (f.height / 2 - 1) * 0.6;
    cairo_move_to(cr, 0, -h);
    cairo_curve_to(cr, -w * 0.4, -h, -w * 0.8, -h * 0.4, -w, 0);
    cairo_curve_to(cr, -w * 0.8, h * 0.4, -w * 0.4, h, 0, h);
    cairo_curve_to(cr, h * 0.6, h, h * 0.6, -h, 0, -h);
    cairo_close_path(cr);
    // White at the root, the flame's colour at 30 percent of the length, clear at the tail. Cairo
    // pads a gradient beyond its ends, so the bulge to the right of x = 0 is solid white.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, -w, 0);
    cairo_pattern_add_color_stop_rgba(fill, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(fill, 0.3, colour.r, colour.g, colour.b, 0.9);
    cairo_pattern_add_color_stop_rgba(fill, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so this gives up just the one
    // from the create call; without it each drawn flame would leak a pattern.
    cairo_pattern_destroy(fill);
}

// Player shot: a long bright bolt along +x.
void playerBolt(cairo_t* cr, const Frame& f, const Colour& colour, double thickness)
{
    // The coloured streak is 2.2 times as thick and goes first; the white core is inset by 2 at
    // the tail and 1 at the nose, so a coloured rim shows all round.
    streak(cr, -f.width / 2 + 1, f.width / 2 - 1, thickness * 2.2, colour.alpha(0.6));
    streak(cr, -f.width / 2 + 3, f.width / 2 - 2, thickness, palette::white);
}

void playerOrb(cairo_t* cr, const Frame& f, const Colour& colour, double size)
{
    // size is a share of the frame's half-width, so 1.0 fills the frame and a larger value would
    // be cut off. The core is longer along x to show the direction of flight.
    const double r = (f.width / 2 - 1) * size;
    glow(cr, 0, 0, r, colour.alpha(0.9), 0.15);
    ellipsePath(cr, 0, 0, r * 0.55, r * 0.35);
    setColour(cr, palette::white);
    cairo_fill(cr);
}

// Enemy shot: a hot orb with a dark ring that pulses over the frames.
void enemyOrb(cairo_t* cr, const Frame& f, const Colour& colour)
{
    // Every radius below hangs on this pulse, so the whole orb breathes as one: over four frames
    // it is 1, 0.85, 0.7 and 0.85 of full size, and then joins up with frame 0.
    const double pulse = 0.85 + 0.15 * std::cos(2 * M_PI * f.index / f.count);
    const double r = (f.width / 2 - 1) * pulse;
    glow(cr, 0, 0, r, colour.alpha(0.7));
    circlePath(cr, 0, 0, r * 0.62);
    shadedFill(cr, colour, 0, 0, r * 0.62, 1.6);
    circlePath(cr, 0, 0, r * 0.28);
    setColour(cr, palette::white.mix(palette::flame, 0.3));
    cairo_fill(cr);
}

void satellite(cairo_t* cr, const Frame& f, const Colour& accent, int kind)
{
    const double turn = 2 * M_PI * f.index / f.count / 4;
    circlePath(cr, 0, 0, 15);
    shadedFill(cr, palette::steel, 0, 0, 15);
    for (int i = 0; i < (kind == 0 ? 3 : 1); ++i) {
        // Kind 0 shows three barrels turning about the x axis, seen from the side, so each one's
        // height is the sine of its angle. At turn 0 they lie near 0, 4.3 and -4.4. Other kinds
        // have one fixed barrel, and all their frames are alike.
        const double offset = kind == 0 ? 5 * std::sin(turn + i * 2.1) : 0;
        roundedRectPath(cr, 4, offset - 2.5, 18, 5, 2);
        shadedFill(cr, palette::steelDark, 12, offset, 9, 1.2);
    }
    circlePath(cr, -2, 0, 7);
    shadedFill(cr, accent, -2, 0, 7, 1.2);
    highlight(cr, -5, -5, 5, 3, 0.7);
}

void tank(cairo_t* cr, const Frame& f, const Colour& colour)
{
    // Frame 0 is full and later frames drain, but none is empty: with four frames the levels are
    // 1, 0.75, 0.5 and 0.25. The cast keeps the quotient from being cut to a whole number.
    const double level = 1 - double(f.index) / f.count;
    roundedRectPath(cr, -f.width / 2 + 2, -f.height / 2 + 3, f.width - 4, f.height - 6, 4);
    shadedFill(cr, palette::steelDark, 0, 0, f.width / 2);
    // The left edge stays put while the width shrinks, so the bar drains from the right.
    roundedRectPath(cr, -f.width / 2 + 4, -f.height / 2 + 5, (f.width - 8) * level, f.height - 10, 3);
    setColour(cr, colour);
    cairo_fill(cr);
}

// Beams repeat the strip along their length: the streaks' pointed ends lie
// beyond the frame, so that the glow runs on unbroken from copy to copy.
void beamStrip(cairo_t* cr, const Frame& f, const Colour& colour, bool rings)
{
    // A strip 64 by 16 gives 48, so the streaks run 16 past each end of the frame.
    const double past = f.width / 2 + f.height;
    streak(cr, -past, past, f.height, colour.alpha(0.75));
    streak(cr, -past, past, f.height * 0.35, palette::white);
    if (rings) {
        for (int i = 0; i < 4; ++i) {
            // The rings sit at 1/8, 3/8, 5/8 and 7/8 of the width. The gap from the last ring to
            // the first of the next copy is then a quarter too, and the spacing stays even along a
            // repeated beam.
            ellipsePath(cr, -f.width / 2 + f.width * (i + 0.5) / 4, 0, 4, f.height / 2 - 2);
            setColour(cr, palette::white.alpha(0.9));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
}

Art art(std::function<void(cairo_t*, const Frame&)> draw)
{
    return {std::move(draw), {}};
}

}  // namespace

void addShipArt(ArtTable& t)
{
    // Turns progress 0, 0.5 and 1 into bank -1, 0 and 1, so the middle of the strip is the level
    // ship.
    t["spaceshipClassic"] = art([](cairo_t* cr, const Frame& f) { classicShip(cr, 2 * f.progress() - 1, 1.0); });
    t["spaceshipZadizav"] = art([](cairo_t* cr, const Frame& f) { secondShip(cr, 2 * f.progress() - 1, 1.0); });
    // Half a turn, from pointing down through pointing right to pointing up.
    t["spaceship360"] = art([](cairo_t* cr, const Frame& f) {
        // Cairo's y axis points down, so a turn of +90 degrees aims a ship facing +x downwards.
        // The turn must come before the drawing call, since it affects only what is drawn after
        // it.
        cairo_rotate(cr, M_PI / 2 - M_PI * f.progress());
        classicShip(cr, 0, 0.95);
    });
    // A whole turn, anticlockwise from pointing down, one frame per
    // n-th of it: the companion's frames are never mirrored.
    t["spaceshipZadizav360"] = art([](cairo_t* cr, const Frame& f) {
        // Divides by the count because a whole turn ends where it began: with 36 frames each step
        // is 10 degrees and the last frame stops 10 degrees short of the first.
        cairo_rotate(cr, M_PI / 2 - 2 * M_PI * f.index / f.count);
        secondShip(cr, 0, 0.8);
    });
    t["exhaustSpaceship"] = art([](cairo_t* cr, const Frame& f) {
        static const uint32_t colours[] = {0x35C6FF, 0xFF5A5A, 0x6BE36B, 0xFFC63A};
        // The frame picks the colour, not a flicker step; a fifth frame would start the four
        // colours again.
        flame(cr, f, hex(colours[f.index % 4]));
    });
    t["bulletIon"] = art([](cairo_t* cr, const Frame& f) { playerOrb(cr, f, palette::playerShot, f.index ? 1.0 : 0.7); });
    t["bulletNeutron"] = art([](cairo_t* cr, const Frame& f) {
        // Frames 0, 1 and 2 get sizes 0.7, 0.85 and 1.0. A fourth would get 1.15 and reach past
        // the frame's edge.
        playerOrb(cr, f, hsv(0.75, 0.5, 1.0), 0.7 + 0.15 * f.index);
    });
    t["bulletGatling"] = art([](cairo_t* cr, const Frame& f) { playerBolt(cr, f, palette::flame, 2); });
    t["bulletMachineGun"] = art([](cairo_t* cr, const Frame& f) {
        // Two colours in three thicknesses: frames 0 to 2 are 1.5, 2 and 2.5 thick in the first
        // colour, and frames 3 to 5 repeat this in the second.
        playerBolt(cr, f, f.index < 3 ? palette::playerShot : palette::flame, 1.5 + 0.5 * (f.index % 3));
    });
    t["bulletFork"] = art([](cairo_t* cr, const Frame& f) {
        polygonPath(cr, {{f.width / 2 - 1, 0}, {-f.width / 2 + 2, -f.height / 2 + 2}, {-4, 0},
                         {-f.width / 2 + 2, f.height / 2 - 2}});
        setColour(cr, (f.index ? palette::leaf : palette::playerShot).alpha(0.8));
        cairo_fill(cr);
        streak(cr, -4, f.width / 2 - 1, 3, palette::white);
    });
    t["bulletSwarm"] = art([](cairo_t* cr, const Frame& f) {
        glow(cr, -f.width / 2 + 6, 0, 5, palette::flame.alpha(0.9));
        roundedRectPath(cr, -6, -2.5, 14, 5, 2.5);
        shadedFill(cr, f.index ? palette::playerShot : palette::hull, 0, 0, 7, 1);
    });
    t["lightning"] = art([](cairo_t* cr, const Frame& f) { beamStrip(cr, f, hsv(0.6, 0.5, 1.0), false); });
    t["plasmaSmooth"] = art([](cairo_t* cr, const Frame& f) { beamStrip(cr, f, palette::leaf, false); });
    t["plasmaNoise"] = art([](cairo_t* cr, const Frame& f) {
        for (int y = 0; y < int(f.height); ++y)
            for (int x = 0; x < int(f.width); ++x) {
                // Sampled pixel by pixel in cells of 16 pixels. The third argument is the number
                // of whole cells in the width: 64 gives 4, while x / 16.0 runs from 0 to just
                // under 4.
                const double n = fractalNoise(x / 16.0, y / 16.0, int(f.width) / 16, 9, 3);
                // Fades the noise out towards the long edges: at a height of 32, row 16 has weight
                // 1, row 8 has 0.5 and row 0 has none. The factor of 1.4 below can push the
                // product over 1, hence the clamp.
                const double across = 1 - std::fabs(y - f.height / 2) / (f.height / 2);
                setColour(cr, palette::white.alpha(std::clamp(n * across * 1.4, 0.0, 1.0)));
                cairo_rectangle(cr, x - f.width / 2, y - f.height / 2, 1, 1);
                cairo_fill(cr);
            }
    });
    t["electroBeam1"] = art([](cairo_t* cr, const Frame& f) {
        beamStrip(cr, f, hsv(0.55 + 0.08 * f.index, 0.7, 1.0), false);
    });
    t["crazyBeam"] = art([](cairo_t* cr, const Frame& f) { beamStrip(cr, f, palette::magenta, true); });
    t["laser"] = art([](cairo_t* cr, const Frame& f) {
        beamStrip(cr, f, hsv(0.5 - 0.04 * f.index, 0.8, 1.0), false);
    });
    t["superMissile"] = art([](cairo_t* cr, const Frame& f) {
        // Even frames glow with radius 5 and odd ones with 7, which makes the engine flicker.
        glow(cr, -16, 0, 5 + 2 * (f.index % 2), palette::flame, 0.3);
        polygonPath(cr, {{-14, -4.5}, {10, -4.5}, {20, 0}, {10, 4.5}, {-14, 4.5}});
        shadedFill(cr, palette::hull, 0, 0, 16, 1.3);
        // Both fins go into one path, so the single fill below paints the pair, over the edges of
        // the body.
        polygonPath(cr, {{-14, -4.5}, {-20, -6.5}, {-8, -4.5}});
        polygonPath(cr, {{-14, 4.5}, {-20, 6.5}, {-8, 4.5}});
        flatFill(cr, palette::red, 1);
    });
    t["satelliteMicrogun"] = art([](cairo_t* cr, const Frame& f) { satellite(cr, f, palette::player, 0); });
    t["satelliteFlamethrower"] = art([](cairo_t* cr, const Frame& f) { satellite(cr, f, palette::fire, 1); });
    t["satelliteFlugun"] = art([](cairo_t* cr, const Frame& f) { satellite(cr, f, palette::leaf, 1); });
    t["satelliteMicrogunAmmo"] = art([](cairo_t* cr, const Frame& f) { tank(cr, f, palette::gold); });
    t["satelliteFlamethrowerAmmo"] = art([](cairo_t* cr, const Frame& f) { tank(cr, f, palette::fire); });
    t["satelliteFlugunAmmo"] = art([](cairo_t* cr, const Frame& f) { tank(cr, f, palette::leaf); });
    t["satelliteMicrogunMuzzle"] = art([](cairo_t* cr, const Frame& f) {
        // A flash as long as the frame, flattened to its height.
        cairo_save(cr);
        // Squeezes a star of radius width / 2 - 1 down to height / 2 - 1: in a 40 by 20 frame the
        // factor is 9 / 19. The path keeps the points as transformed when they were added, so it
        // stays flat after the restore, while the glow is drawn round.
        cairo_scale(cr, 1, (f.height / 2 - 1) / (f.width / 2 - 1));
        starPath(cr, 0, 0, 5, f.width / 2 - 1, 4, M_PI / 2);
        cairo_restore(cr);
        setColour(cr, palette::flame.alpha(0.9));
        cairo_fill(cr);
        glow(cr, 0, 0, 6, palette::white, 0.3);
    });
    t["satelliteMicrogunBullet"] = art([](cairo_t* cr, const Frame& f) { playerBolt(cr, f, palette::flame, 1.2); });
    t["satelliteRocket"] = art([](cairo_t* cr, const Frame& f) {
        glow(cr, -f.width / 2 + 6, 0, 5, palette::flame);
        roundedRectPath(cr, -10, -3, 22, 6, 3);
        shadedFill(cr, palette::hull, 0, 0, 10, 1);
    });
    t["taperBeamRings"] = art([](cairo_t* cr, const Frame& f) { beamStrip(cr, f, palette::playerShot, true); });
    t["taperBeamBlue"] = art([](cairo_t* cr, const Frame& f) { beamStrip(cr, f, hex(0x4A7BFF), false); });
    t["taperBeamGold"] = art([](cairo_t* cr, const Frame& f) { beamStrip(cr, f, palette::gold, false); });
    t["thickLaserRed"] = art([](cairo_t* cr, const Frame& f) { beamStrip(cr, f, palette::enemyShot, false); });

    // Enemy shots.
    t["bulletBolt1"] = art([](cairo_t* cr, const Frame& f) { enemyOrb(cr, f, palette::enemyShot); });
    t["bulletBolt2"] = art([](cairo_t* cr, const Frame& f) { enemyOrb(cr, f, hex(0xFF5AC8)); });
    t["bulletBolt3"] = art([](cairo_t* cr, const Frame& f) { enemyOrb(cr, f, palette::white.mix(palette::enemyShot, 0.3)); });
    t["bulletBolt4"] = art([](cairo_t* cr, const Frame& f) { enemyOrb(cr, f, palette::enemyShotHot); });
    t["vexlingBullet"] = art([](cairo_t* cr, const Frame& f) { enemyOrb(cr, f, palette::alien.mix(palette::enemyShot, 0.4)); });
    t["bulletFluGlop"] = art([](cairo_t* cr, const Frame& f) {
        // One radius grows as the other shrinks, between 6 by 4 and 4 by 6.
        const double wobble = std::sin(2 * M_PI * f.index / f.count);
        ellipsePath(cr, 0, 0, 5 + wobble, 5 - wobble);
        shadedFill(cr, hex(0x9BE34A), 0, 0, 5, 1.5);
        highlight(cr, -2, -2, 2, 1.5, 0.9);
    });
    t["bulletDroppings"] = art([](cairo_t* cr, const Frame& f) {
        // A quarter turn per frame whatever the count, so it takes a multiple of four frames to
        // loop smoothly. The shapes lie off the centre, which makes the turn visible.
        cairo_rotate(cr, f.index * M_PI / 2);
        ellipsePath(cr, 0, 1, 6, 4.5);
        shadedFill(cr, hex(0xEDE6D0), 0, 1, 6, 1.5);
        circlePath(cr, 1, 0, 2);
        setColour(cr, hex(0x8A7A5A));
        cairo_fill(cr);
    });
}
