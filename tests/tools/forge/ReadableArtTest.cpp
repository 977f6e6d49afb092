// Pictures against what a player must read in them where the game shows
// them: the galaxy in the prologue's first view, the mothership's plates,
// the giant chick's wings and the bombs of the feather belts.

#include "ForgeManifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0, a = 0;
    int luminance() const { return (r * 3 + g * 6 + b) / 10; }
};

// One frame of a forged texture, addressed about its centre with y up, as
// the game places things on it.
class Picture {
public:
    Picture(const char* name, int frame) : texture(forged(name)), skin(texture.description.skins.at(size_t(frame))) {}

    int width() const { return skin.width; }
    int height() const { return skin.height; }

    Rgb at(double x, double y) const
    {
        const int px = int(std::floor(skin.width / 2.0 + x)), py = int(std::floor(skin.height / 2.0 - y));
        if (px < 0 || py < 0 || px >= skin.width || py >= skin.height)
            return {};
        const uint32_t p = texture.image.pixel(skin.left + px, skin.top + py);
        return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF), int(p >> 24)};
    }

    bool solid(double x, double y) const { return at(x, y).a > 200; }

    // The mean luminance of the square of the given half side about (x, y).
    double meanLuminance(double x, double y, int half) const
    {
        double sum = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx)
                sum += at(x + dx, y + dy).luminance();
        return sum / ((2 * half + 1) * (2 * half + 1));
    }

private:
    ForgedTexture texture;
    SkinRegion skin;
};

// The scenes show the galaxy at one texel a unit about the origin. The
// prologue opens on the view of 800 by 480 units round (-800, 0); its
// bubble "The Solar System" points at (-1047, -97), and the map's route
// ends at (-1047, -156).
constexpr double VIEW_X = -800, VIEW_HALF_WIDTH = 400, VIEW_HALF_HEIGHT = 240;
constexpr double BUBBLE_X = -1047, BUBBLE_Y = -97, ROUTE_END_Y = -156;

TEST(ReadableArtTest, TheFirstViewShowsAGalaxyWithTheSolarSystemOnAnArm)
{
    const Picture galaxy("galaxy", 0);
    // The core: a patch of near-white light in the view.
    double coreX = 0, coreY = 0;
    int white = 0;
    std::vector<double> view;
    for (double y = -VIEW_HALF_HEIGHT; y < VIEW_HALF_HEIGHT; y += 2)
        for (double x = VIEW_X - VIEW_HALF_WIDTH; x < VIEW_X + VIEW_HALF_WIDTH; x += 2) {
            const int light = galaxy.at(x, y).luminance();
            view.push_back(light);
            if (light >= 235) {
                coreX += x;
                coreY += y;
                ++white;
            }
        }
    ASSERT_GT(white, 400) << "a bright core in the view";
    coreX /= white;
    coreY /= white;
    EXPECT_GT(galaxy.meanLuminance(coreX, coreY, 8), 230) << "the core at " << coreX << "," << coreY;
    std::nth_element(view.begin(), view.begin() + long(view.size() / 2), view.end());
    const double median = view[view.size() / 2];

    // Arms: round the core the light rises and falls, arms of stars with
    // dark lanes between them, more than once each way.
    for (const double radius : {150.0, 220.0}) {
        SCOPED_TRACE(radius);
        std::vector<double> ring;
        for (int i = 0; i < 180; ++i) {
            const double a = 2 * M_PI * i / 180;
            ring.push_back(galaxy.meanLuminance(coreX + radius * std::cos(a), coreY + 0.5 * radius * std::sin(a), 3));
        }
        const auto [low, high] = std::minmax_element(ring.begin(), ring.end());
        EXPECT_GT(*high - *low, 60) << "the arms stand out of the lanes between them";
        const double middle = (*high + *low) / 2;
        int crossings = 0;
        for (size_t i = 0; i < ring.size(); ++i)
            crossings += (ring[i] > middle) != (ring[(i + 1) % ring.size()] > middle) ? 1 : 0;
        EXPECT_GE(crossings, 4) << "at least two arms round the core";
    }

    // Where the bubble points a yellow-white star shines, on an arm.
    Rgb star;
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx) {
            const Rgb c = galaxy.at(BUBBLE_X + dx, BUBBLE_Y + dy);
            if (c.luminance() > star.luminance())
                star = c;
        }
    EXPECT_GT(star.luminance(), 200);
    EXPECT_GT(star.r, star.b) << "a yellow sun";
    // On an arm: lit as the galaxy is, and brighter than the sky round it
    // on one side or the other.
    for (const double y : {BUBBLE_Y, ROUTE_END_Y}) {
        SCOPED_TRACE(y);
        const double here = galaxy.meanLuminance(BUBBLE_X, y, 16);
        double around = 255;
        for (int i = 0; i < 8; ++i)
            around = std::min(around, galaxy.meanLuminance(BUBBLE_X + 110 * std::cos(i * M_PI / 4),
                                                           y + 110 * std::sin(i * M_PI / 4), 16));
        EXPECT_GT(here, median);
        EXPECT_GT(here, 1.5 * around);
    }
}

// The mothership is a block of 85 plates 36 units apart: each plate shows
// panel work (seams, rivets, lights) inside its rim, not one flat colour.
TEST(ReadableArtTest, TheMothershipsPlatesCarryPanelWork)
{
    for (int frame = 0; frame < 7; ++frame) {
        SCOPED_TRACE(frame);
        const Picture plate("vexlingBoss", frame);
        int edges = 0, inside = 0;
        for (int y = -13; y <= 13; ++y)
            for (int x = -13; x <= 13; ++x) {
                if (!plate.solid(x, y))
                    continue;
                ++inside;
                const int light = plate.at(x, y).luminance();
                for (const auto& [dx, dy] : {std::pair{2, 0}, std::pair{0, 2}})
                    edges += plate.solid(x + dx, y + dy) && std::abs(light - plate.at(x + dx, y + dy).luminance()) > 40;
            }
        EXPECT_GT(inside, 400);
        EXPECT_GT(edges, 25) << "steps of light inside the plate";
        // The plates fill their cells, so the seams between them are the
        // hull's panel lines, not gaps into space.
        EXPECT_TRUE(plate.solid(0, -17.5));
        EXPECT_TRUE(plate.solid(-17.5, -17.5));
    }
}

// The chick's bending limb is a wing: thick at the shoulder (its left end,
// where it is hung), narrower at the wrist, ending in a fan of feathers.
TEST(ReadableArtTest, TheGiantChicksLimbsAreFeatheredWings)
{
    for (const char* name : {"superchickLimbs", "bosschickLimbs", "infinichickLimbs"}) {
        SCOPED_TRACE(name);
        const Picture wing(name, 2);
        const auto thickness = [&](double x) {
            int rows = 0;
            for (int y = -wing.height() / 2; y < wing.height() / 2; ++y)
                rows += wing.solid(x, y) ? 1 : 0;
            return rows;
        };
        const double half = wing.width() / 2.0;
        EXPECT_GT(thickness(-half + 6), thickness(0) * 1.25);
        // Some column of the outer fifth crosses three feathers or more.
        int feathers = 0;
        for (double x = half * 0.6; x < half; x += 1) {
            int runs = 0;
            bool inside = false;
            for (int y = -wing.height() / 2; y < wing.height() / 2; ++y) {
                const Rgb c = wing.at(x, y);
                // A feather's body, not the ink between feathers.
                const bool feather = c.a > 200 && c.luminance() > 90;
                runs += feather && !inside ? 1 : 0;
                inside = feather;
            }
            feathers = std::max(feathers, runs);
        }
        EXPECT_GE(feathers, 3);
    }
}

// The belts show the bomb at half size over the dark: round its dark body
// a ring of warning red keeps it from melting into the night sky.
TEST(ReadableArtTest, TheBombIsADarkBallInARingOfWarningRed)
{
    const Picture bomb("bomb", 0);
    // The bomb is drawn to its frame's size: lengths here are a 32-pixel
    // frame's.
    const double k = bomb.width() / 32.0;
    const int half = bomb.width() / 2;
    double sumX = 0, sumY = 0;
    int dark = 0;
    for (int y = -half; y < half; ++y)
        for (int x = -half; x < half; ++x) {
            const Rgb c = bomb.at(x + 0.5, y + 0.5);
            if (c.a > 200 && c.luminance() < 90) {
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++dark;
            }
        }
    ASSERT_GT(dark, 150 * k * k) << "a dark body";
    const double cx = sumX / dark, cy = sumY / dark;
    int warned = 0;
    for (int i = 0; i < 32; ++i) {
        const double a = 2 * M_PI * i / 32;
        bool red = false;
        for (double r = 9 * k; r <= 14 * k; r += 0.5) {
            const Rgb c = bomb.at(cx + r * std::cos(a), cy + r * std::sin(a));
            red = red || (c.a > 120 && c.r > 170 && c.r > c.g + 80);
        }
        warned += red ? 1 : 0;
    }
    EXPECT_GE(warned, 28) << "directions round the body with warning red";
}

}  // namespace
