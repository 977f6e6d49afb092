// The drawings against what the game does with them: where it hangs parts,
// where it hits, where it fires from and what the story says they are.

#include "Forge.h"
#include "ForgeManifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

struct Rgba {
    int r, g, b, a;
    int luminance() const { return (r * 3 + g * 6 + b) / 10; }
};

// One forged texture, its frames addressed about their centres with y up,
// as the game places things on them.
class Sheet {
public:
    explicit Sheet(const std::string& name)
    {
        const ManifestEntry* entry = gameManifest().find(name);
        EXPECT_NE(entry, nullptr) << name;
        if (entry)
            texture = forgeTexture(*entry);
        EXPECT_TRUE(texture) << name;
    }

    bool ok() const { return texture.has_value(); }
    int frameWidth(int frame) const { return region(frame).width; }
    int frameHeight(int frame) const { return region(frame).height; }

    // The pixel at (x, y) from the frame's centre, y up; clear outside it.
    Rgba at(int frame, double x, double y) const
    {
        const SkinRegion& skin = region(frame);
        const int px = int(std::floor(skin.width / 2.0 + x)), py = int(std::floor(skin.height / 2.0 - y));
        if (px < 0 || py < 0 || px >= skin.width || py >= skin.height)
            return {0, 0, 0, 0};
        const uint32_t p = texture->image.pixel(skin.left + px, skin.top + py);
        return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF), int(p >> 24)};
    }

    bool solid(int frame, double x, double y) const { return at(frame, x, y).a > 200; }

    // The mean colour of the frame's solid pixels.
    Rgba mean(int frame) const
    {
        long r = 0, g = 0, b = 0, n = 0;
        forEachSolid(frame, [&](const Rgba& c, int, int) {
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        });
        return n ? Rgba{int(r / n), int(g / n), int(b / n), 255} : Rgba{0, 0, 0, 0};
    }

    template <class Visit>
    void forEachSolid(int frame, Visit visit) const
    {
        const SkinRegion& skin = region(frame);
        for (int y = 0; y < skin.height; ++y)
            for (int x = 0; x < skin.width; ++x) {
                const Rgba c = at(frame, x - skin.width / 2.0 + 0.5, skin.height / 2.0 - y - 0.5);
                if (c.a > 200)
                    visit(c, x - skin.width / 2, skin.height / 2 - y);
            }
    }

private:
    const SkinRegion& region(int frame) const { return texture->description.skins.at(size_t(frame)); }

    std::optional<ForgedTexture> texture;
};

int colourDistance(const Rgba& a, const Rgba& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// How much of two frames' colour lies in different places of a coarse
// colour cube: 0 for the same palette, 1 for palettes that share nothing.
double paletteDistance(const Sheet& sheet, int a, int b)
{
    const auto histogram = [&](int frame) {
        std::vector<double> bins(64);
        int n = 0;
        sheet.forEachSolid(frame, [&](const Rgba& c, int, int) {
            ++bins[size_t(c.r / 64 * 16 + c.g / 64 * 4 + c.b / 64)];
            ++n;
        });
        for (double& bin : bins)
            bin /= std::max(n, 1);
        return bins;
    };
    const std::vector<double> first = histogram(a), second = histogram(b);
    double apart = 0;
    for (size_t i = 0; i < first.size(); ++i)
        apart += std::fabs(first[i] - second[i]);
    return apart / 2;
}

struct Circle {
    double x, y, radius;
};

// Every point of the circle, out to most of its radius, is drawn solid.
void expectCovered(const Sheet& sheet, int frame, const Circle& c)
{
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        for (double share : {0.0, 0.5, 0.8}) {
            const double x = c.x + share * c.radius * std::cos(a), y = c.y + share * c.radius * std::sin(a);
            EXPECT_TRUE(sheet.solid(frame, x, y)) << "frame " << frame << " point " << x << "," << y;
        }
    }
}

TEST(ArtShapesTest, EveryBarrierClassFillsItsHitCirclesAtEveryStage)
{
    // The hit circles of each class (the game's, in its own units, y up) and
    // the first of its three stage frames.
    const struct {
        const char* sheet;
        int firstFrame;
        std::vector<Circle> circles;
    } classes[] = {
        {"barrier", 0, {{0, 2, 12}, {-22, 0, 12}, {22, 0, 12}}},   {"barrier", 3, {{0, 2, 16}, {-22, 0, 12}, {22, 0, 12}}},
        {"barrier", 6, {{0, 2, 16}, {-22, 0, 12}, {22, 0, 12}}},   {"barrier", 9, {{0, 0, 12}, {-22, 0, 12}, {22, 0, 12}}},
        {"barrier", 12, {{0, 0, 20}, {-22, 0, 16}, {22, 0, 16}}},  {"barrier", 15, {{0, 0, 18}}},
        {"barrierApplecore", 0, {{0, 0, 22}, {-22, 0, 12}, {22, 0, 12}}},
    };
    std::map<std::string, Sheet> sheets;
    sheets.emplace("barrier", "barrier");
    sheets.emplace("barrierApplecore", "barrierApplecore");
    for (const auto& c : classes) {
        SCOPED_TRACE(std::string(c.sheet) + " from frame " + std::to_string(c.firstFrame));
        const Sheet& sheet = sheets.at(c.sheet);
        ASSERT_TRUE(sheet.ok());
        for (int stage = 0; stage < 3; ++stage)
            for (const Circle& circle : c.circles)
                expectCovered(sheet, c.firstFrame + stage, circle);
    }
    // The classes of the one sheet are told apart at a glance: their
    // colours share little.
    const Sheet& barrier = sheets.at("barrier");
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            EXPECT_GT(paletteDistance(barrier, 3 * a, 3 * b), 0.4) << "classes " << a << " and " << b;
}

TEST(ArtShapesTest, TheAstronautsPartsAssembleAboutItsChest)
{
    const Sheet astronaut("astronaut");
    ASSERT_TRUE(astronaut.ok());
    // The body fills both hit circles: the torso below the chest and the
    // helmet above it.
    for (int body : {0, 1, 2}) {
        expectCovered(astronaut, body, {0, -10, 20});
        expectCovered(astronaut, body, {0, 28, 12});
    }
    // Each lower part is a leg on its own side, below the torso, where the
    // suit's debris flies from when it breaks.
    const struct {
        int frame;
        int side;
    } legs[] = {{3, -1}, {4, 1}, {5, -1}, {6, 1}};
    for (const auto& leg : legs) {
        SCOPED_TRACE("frame " + std::to_string(leg.frame));
        EXPECT_TRUE(astronaut.solid(leg.frame, leg.side * 10, -36));
        int wrongSide = 0, aboveTorso = 0;
        astronaut.forEachSolid(leg.frame, [&](const Rgba&, int x, int y) {
            wrongSide += x * leg.side < 0;
            aboveTorso += y > 0;
        });
        EXPECT_EQ(wrongSide, 0);
        EXPECT_EQ(aboveTorso, 0);
    }
    // The arm strip starts at its left edge, the shoulder, which the body
    // covers, and reaches out past the torso.
    const int strip = 8;
    const double left = -astronaut.frameWidth(strip) / 2.0;
    EXPECT_TRUE(astronaut.solid(strip, left + 6, 0));
    EXPECT_TRUE(astronaut.solid(0, 6, 0));
    EXPECT_TRUE(astronaut.solid(strip, left + 40, 0));
}

TEST(ArtShapesTest, TheChefsBodyCarriesItsArmsAndShowsItsApron)
{
    const Sheet body("ironchefBody");
    ASSERT_TRUE(body.ok());
    // The game hangs the arms at (-56, -10) and (56, -10) and hits the body
    // in a circle round the head and one round the belly.
    EXPECT_TRUE(body.solid(0, -56, -10));
    EXPECT_TRUE(body.solid(0, 56, -10));
    expectCovered(body, 0, {0, 55, 25});
    expectCovered(body, 0, {0, -60, 40});
    // The apron, drawn under the body about (0, 2), shows through it.
    EXPECT_EQ(body.at(0, 0, -8).a, 0);
}

TEST(ArtShapesTest, TheEarthShowsContinentsAndLeavesTheSkyAboveItClear)
{
    const auto landAndSea = [](const Sheet& sheet, int frame) {
        int land = 0, sea = 0, all = 0;
        sheet.forEachSolid(frame, [&](const Rgba& c, int, int) {
            ++all;
            land += c.g > c.b + 10 && c.g >= c.r;
            sea += c.b > c.r + 40 && c.b > c.g + 10;
        });
        return std::pair{double(land) / std::max(all, 1), double(sea) / std::max(all, 1)};
    };
    const Sheet earth("earth");
    const Sheet planets("planets");
    ASSERT_TRUE(earth.ok() && planets.ok());
    for (const auto& [sheet, frame] : {std::pair{&earth, 0}, std::pair{&planets, 3}}) {
        const auto [land, sea] = landAndSea(*sheet, frame);
        EXPECT_GT(land, 0.1) << "frame " << frame;
        EXPECT_GT(sea, 0.1) << "frame " << frame;
    }
    // The scene stands the picture on the bottom edge of the view, under the
    // sun: its upper half is sky.
    int solidAbove = 0;
    earth.forEachSolid(0, [&](const Rgba&, int, int y) { solidAbove += y > 0; });
    EXPECT_EQ(solidAbove, 0);
}

TEST(ArtShapesTest, StoryPropsHaveTheShapesTheStoryGivesThem)
{
    // The dying star shines: its middle is near white and it is bright as a
    // whole.
    const Sheet star("supernovaPlanet");
    ASSERT_TRUE(star.ok());
    EXPECT_GT(star.at(0, 0, 0).luminance(), 220);
    EXPECT_GT(star.mean(0).luminance(), 170);

    // The egg city is an egg-shaped planet: taller than wide, filling most
    // of its frame.
    const Sheet city("bossEggCity");
    ASSERT_TRUE(city.ok());
    int left = 0, right = 0, top = 0, bottom = 0;
    city.forEachSolid(0, [&](const Rgba&, int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    });
    EXPECT_GT(top - bottom, (right - left) * 1.1);
    EXPECT_GT(right - left, city.frameWidth(0) / 2);

    // The cannon's front layer is open at the muzzle, 118 pixels left of the
    // cannon's place, where the fight's beams and the scenes' shot come out;
    // the origin of the frames puts that place right of their centre.
    const Sheet cannon("bossEggCannon");
    ASSERT_TRUE(cannon.ok());
    const double muzzle = -118.0 - gameManifest().find("bossEggCannon")->originX;
    EXPECT_LT(cannon.at(1, muzzle - 2, 0).luminance(), 60);
    EXPECT_TRUE(cannon.solid(1, muzzle - 2, 0));
    EXPECT_GT(cannon.at(1, muzzle + 40, 0).luminance(), 120);

    // What the black hole pulls in is dark.
    const Sheet pull("energyPull");
    ASSERT_TRUE(pull.ok());
    EXPECT_LT(pull.at(2, -10, 0).luminance(), 60);
}

TEST(ArtShapesTest, TheGalaxyHasARoundCore)
{
    const Sheet galaxy("galaxy");
    ASSERT_TRUE(galaxy.ok());
    // The core is the patch of near-white light in the prologue's first
    // view, 800 by 480 units round (-800, 0); round it the light is even in
    // every direction, not a bow tie.
    double coreX = 0, coreY = 0;
    int white = 0;
    for (int y = -240; y < 240; y += 2)
        for (int x = -1200; x < -400; x += 2)
            if (galaxy.at(0, x, y).luminance() >= 235) {
                coreX += x;
                coreY += y;
                ++white;
            }
    ASSERT_GT(white, 0);
    coreX /= white;
    coreY /= white;
    int darkest = 255, brightest = 0;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const int l = galaxy.at(0, coreX + 40 * std::cos(a), coreY + 40 * std::sin(a)).luminance();
        darkest = std::min(darkest, l);
        brightest = std::max(brightest, l);
    }
    EXPECT_GT(darkest, 150);
    EXPECT_LT(brightest - darkest, 60);
}

TEST(ArtShapesTest, CreaturesStandOutFromTheNightSky)
{
    // Alien legs are lit in the body's colour, not inked into the dark.
    const Sheet aliens("vexlingAliens");
    ASSERT_TRUE(aliens.ok());
    for (int frame = 0; frame < 14; frame += 3) {
        int brightest = 0;
        aliens.forEachSolid(frame, [&](const Rgba& c, int, int y) {
            if (y < -16)
                brightest = std::max(brightest, c.luminance());
        });
        EXPECT_GT(brightest, 90) << "frame " << frame;
    }
    // Crowded egg shells stay apart: each is inked round its rim at every
    // stage.
    const Sheet shells("eggShell");
    ASSERT_TRUE(shells.ok());
    for (int frame = 0; frame < 4; ++frame)
        for (int side = -1; side <= 1; side += 2) {
            double x = side * shells.frameWidth(frame) / 2.0;
            while (std::fabs(x) > 0 && shells.at(frame, x, 0).a <= 200)
                x -= side;
            EXPECT_LT(shells.at(frame, x, 0).luminance(), 60) << "frame " << frame << " side " << side;
        }
    // The cannon's egg is one of those shells lying on its side: inked at
    // both ends, and an egg, wider at one end than at the other.
    const Sheet egg("eggCannonEgg");
    ASSERT_TRUE(egg.ok());
    const auto thickness = [&](double x) {
        int rows = 0;
        for (int y = -egg.frameHeight(0) / 2; y < egg.frameHeight(0) / 2; ++y)
            rows += egg.solid(0, x, y) ? 1 : 0;
        return rows;
    };
    const double end = egg.frameWidth(0) / 2.0;
    for (int side = -1; side <= 1; side += 2) {
        double x = side * end;
        while (std::fabs(x) > 0 && egg.at(0, x, 0).a <= 200)
            x -= side;
        EXPECT_LT(egg.at(0, x - side, 0).luminance(), 60) << "side " << side;
    }
    EXPECT_GT(thickness(-end * 0.6), thickness(end * 0.6) * 1.15);
    // The gromlet bodies go once round the colour wheel: the waves that pick
    // frames far apart (alternate spokes, opposite directions) get colours
    // far apart.
    const Sheet gromlets("gromletBodyStripes");
    ASSERT_TRUE(gromlets.ok());
    for (const auto& [a, b] : {std::pair{0, 32}, std::pair{0, 24}, std::pair{12, 36}, std::pair{3, 15}})
        EXPECT_GT(colourDistance(gromlets.mean(a), gromlets.mean(b)), 120) << "frames " << a << " and " << b;
}

}  // namespace
