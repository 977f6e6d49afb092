// Bosses: the chick bosses in layers, the crab, the mother ship's shell of
// chips, the egg cannon, the iron chef and the alien and apple-core bosses.

#include "Art.h"
#include "Paint.h"

#include <cmath>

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

void chip(cairo_t* cr, const Frame& f)
{
    const Chip c = chipAt(f.index);
    cairo_rotate(cr, c.angle + M_PI / 2);
    const double w = std::min(28.0, c.arc - 2), h = 16;
    roundedRectPath(cr, -w / 2, -h / 2, w, h, 5);
    shadedFill(cr, hex(0xF4ECDC).shade(-0.1 * (f.index % 3)), 0, 0, w / 2, 1.4);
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
    ellipsePath(cr, 0, 6, f.width / 2 - 8, f.height / 2 - 12);
    shadedFill(cr, colour, 0, 6, f.width / 2, 2.2);
}

void limbs(cairo_t* cr, const Frame& f, const Colour& colour)
{
    if (f.index < 2) {  // rigid pieces: feet
        polygonPath(cr, {{-26, -6}, {10, -8}, {28, 0}, {10, 8}, {-26, 6}});
        shadedFill(cr, palette::beak, 0, 0, 28, 1.8);
        return;
    }
    roundedRectPath(cr, -f.width / 2 + 2, -9, f.width - 4, 18, 9);
    shadedFill(cr, colour.shade(0.1), 0, 0, f.width / 2, 1.8);
}

void crabBody(cairo_t* cr, const Frame& f)
{
    const double damage = f.progress();
    const Colour shell = hex(0xE05A3A).shade(-0.35 * damage);
    ellipsePath(cr, 0, 6, 58, 34);
    shadedFill(cr, shell, 0, 6, 58, 2.2);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 12, -18);
        cairo_line_to(cr, side * 16, -36);
        setColour(cr, palette::ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        circlePath(cr, side * 16, -38, 7);
        flatFill(cr, palette::white, 1.5);
        circlePath(cr, side * 16, -37, 3);
        setColour(cr, palette::ink);
        cairo_fill(cr);
    }
    Dice dice(uint32_t(f.index) + 3);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 1.6);
    for (int i = 0; i < f.index * 2; ++i) {
        const double x = dice.range(-45, 45), y = dice.range(-10, 25);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + dice.range(-10, 10), y + dice.range(-8, 8));
        cairo_stroke(cr);
    }
    highlight(cr, -18, -8, 20, 6, 0.5 * (1 - damage));
}

void eggCannon(cairo_t* cr, const Frame& f)
{
    if (f.index == 0) {  // back: the mount
        polygonPath(cr, {{-90, 50}, {-60, -10}, {60, -10}, {90, 50}});
        shadedFill(cr, palette::steelDark, 0, 20, 90, 2);
        circlePath(cr, 0, -4, 30);
        shadedFill(cr, palette::steel, 0, -4, 30, 2);
        return;
    }
    roundedRectPath(cr, -120, -26, 200, 52, 18);
    shadedFill(cr, palette::steel, -20, 0, 110, 2.2);
    roundedRectPath(cr, 70, -34, 50, 68, 10);
    shadedFill(cr, palette::steelLight, 95, 0, 30, 2);
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, -90 + 36 * i, -26, 8, 52);
        setColour(cr, palette::steelDark);
        cairo_fill(cr);
    }
    highlight(cr, -30, -14, 70, 5, 0.5);
}

void apron(cairo_t* cr, const Frame& f)
{
    const double sway = std::sin(2 * M_PI * f.index / f.count) * 4;
    polygonPath(cr, {{-16, -26}, {16, -26}, {22 + sway, 28}, {-22 + sway, 28}});
    shadedFill(cr, palette::white, 0, 0, 28, 1.8);
    roundedRectPath(cr, -8 + sway / 2, 2, 16, 12, 3);
    flatFill(cr, palette::red.alpha(0.8), 1.2);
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
    t["bossCrabTentacle"] = art([](cairo_t* cr, const Frame& f) {
        roundedRectPath(cr, -f.width / 2 + 2, -f.height / 2 + 3, f.width - 4, f.height - 6, 9);
        shadedFill(cr, hex(0xE05A3A).shade(f.index ? -0.2 : 0), 0, 0, f.width / 2, 1.8);
        for (int i = 1; i < 6; ++i) {
            cairo_move_to(cr, -f.width / 2 + i * f.width / 6, -f.height / 2 + 4);
            cairo_line_to(cr, -f.width / 2 + i * f.width / 6, f.height / 2 - 4);
        }
        setColour(cr, palette::ink.alpha(0.5));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    });
    t["bossCrabAttachments"] = art([](cairo_t* cr, const Frame& f) {
        circlePath(cr, -4, 0, 14);
        shadedFill(cr, palette::steel, -4, 0, 14, 1.8);
        roundedRectPath(cr, 0, -4 - 2 * f.index, 22, 8 + 4 * f.index, 3);
        shadedFill(cr, palette::steelDark, 10, 0, 12, 1.5);
        glow(cr, -4, 0, 6, palette::enemyShot, 0.3);
    });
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
    t["ironchefBody"] = art([](cairo_t* cr, const Frame&) {
        ellipsePath(cr, 0, 10, 40, 44);
        shadedFill(cr, palette::steelLight, 0, 10, 44, 2.2);
        roundedRectPath(cr, -22, -58, 44, 30, 10);
        shadedFill(cr, palette::white, 0, -44, 24, 2);
        roundedRectPath(cr, -18, -18, 36, 10, 4);
        flatFill(cr, palette::ink, 1);
        glow(cr, -8, -13, 5, palette::enemyShot, 0.3);
        glow(cr, 8, -13, 5, palette::enemyShot, 0.3);
    });
    t["ironchefArm"] = art([](cairo_t* cr, const Frame& f) {
        if (f.index == 2) {
            circlePath(cr, 0, 0, 14);
            shadedFill(cr, palette::steel, 0, 0, 14, 1.8);
            return;
        }
        roundedRectPath(cr, -f.width / 2 + 2, -8, f.width - 4, 16, 8);
        shadedFill(cr, palette::steelLight.shade(f.index ? -0.15 : 0), 0, 0, f.width / 2, 1.8);
    });
    t["ironchefProjectiles"] = art(dish);
    t["vexlingBoss"] = art([](cairo_t* cr, const Frame& f) {
        Dice dice(uint32_t(f.index) * 7 + 1);
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3 + dice.range(-0.3, 0.3);
            const double d = dice.range(16, 28);
            points.push_back({d * std::cos(a), d * std::sin(a)});
        }
        polygonPath(cr, points);
        shadedFill(cr, palette::alien.shade(-0.1 * (f.index % 3)), 0, 0, 28, 2);
        circlePath(cr, 0, 0, 5);
        setColour(cr, palette::enemyShot);
        cairo_fill(cr);
    });
    t["fryingPan"] = art([](cairo_t* cr, const Frame& f) {
        cairo_rotate(cr, (f.progress() - 0.5) * 0.6);
        roundedRectPath(cr, 6, -3, 18, 6, 3);
        shadedFill(cr, hex(0x6B3A1E), 14, 0, 9, 1.3);
        circlePath(cr, -6, 0, 13);
        shadedFill(cr, hex(0x3A3A4A), -6, 0, 13, 1.5);
    });
    t["appleCore"] = art(appleCore);
}
