// The coronas against how the game draws them: a disc whose rim is the
// picture's inscribed circle, tinted (scenes use opaque yellows, reds and
// greens over the night sky) and enlarged up to five times, so that any
// shelf or kink in their light shows as a coloured plate with an edge.

#include "ForgeManifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class Corona {
public:
    explicit Corona(const char* name) : texture(forged(name)), frame(texture.description.skins.at(0))
    {
        radius = frame.width / 2.0;
    }

    double radius = 0;

    uint32_t texel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
            return 0;
        return texture.image.pixel(frame.left + x, frame.top + y);
    }

    // The alpha at (x, y) from the centre, filtered as the device does.
    double alphaAt(double x, double y) const
    {
        const double u = radius + x - 0.5, v = radius + y - 0.5;
        const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
        const double fx = u - x0, fy = v - y0;
        const auto a = [&](int dx, int dy) { return double(texel(x0 + dx, y0 + dy) >> 24); };
        return (a(0, 0) * (1 - fx) + a(1, 0) * fx) * (1 - fy) + (a(0, 1) * (1 - fx) + a(1, 1) * fx) * fy;
    }

    // The halo alone: at each whole distance from the centre, the least
    // alpha round the circle, where no ray crosses it.
    std::vector<double> haloProfile() const
    {
        constexpr int STEPS = 720;
        std::vector<double> profile;
        for (int r = 0; r < int(radius); ++r) {
            double least = 255;
            for (int i = 0; i < STEPS; ++i) {
                const double a = 2 * M_PI * i / STEPS;
                least = std::min(least, alphaAt(r * std::cos(a), r * std::sin(a)));
            }
            profile.push_back(least);
        }
        return profile;
    }

private:
    ForgedTexture texture;
    SkinRegion frame;
};

int firstBelow(const std::vector<double>& profile, double alpha)
{
    return int(std::find_if(profile.begin(), profile.end(), [&](double a) { return a < alpha; }) - profile.begin());
}

TEST(CoronaArtTest, ACoronaIsWhiteLightThatFadesWithoutAnEdgeWellInsideItsDisc)
{
    for (const char* name : {"godcorona1", "godcorona2"}) {
        SCOPED_TRACE(name);
        const Corona corona(name);
        const double r = corona.radius;
        int darkCore = 0, nearRim = 0, tinted = 0;
        for (int y = 0; y < 2 * int(r); ++y) {
            for (int x = 0; x < 2 * int(r); ++x) {
                const uint32_t p = corona.texel(x, y);
                const double distance = std::hypot(x + 0.5 - r, y + 0.5 - r);
                darkCore += distance < 0.1 * r && p != 0xFFFFFFFFu ? 1 : 0;
                nearRim += distance > r - 4 && p >> 24 != 0 ? 1 : 0;
                tinted += p >> 24 != 0 && (p & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
            }
        }
        EXPECT_EQ(darkCore, 0) << "texels of the core that are not opaque white";
        EXPECT_EQ(nearRim, 0) << "texels lit near the disc's rim";
        EXPECT_EQ(tinted, 0) << "texels not white: the scenes give the colour";
        // A kink in the light, seen tinted and enlarged, is an edge: the
        // slope of the halo changes gradually wherever the halo shows.
        const std::vector<double> halo = corona.haloProfile();
        double sharpest = 0;
        size_t at = 0;
        for (size_t i = 2; i + 2 < halo.size(); ++i) {
            const double bend = std::fabs((halo[i + 2] - halo[i]) - (halo[i] - halo[i - 2])) / 2;
            if (halo[i] >= 2 && halo[i] <= 200 && bend > sharpest) {
                sharpest = bend;
                at = i;
            }
        }
        EXPECT_LT(sharpest, 1.5) << "the halo's slope jumps at " << at << " texels";
        // Half-transparent colour over the sky is muddy: the light passes
        // quickly from half strength to a glimmer, leaving no wide shelf.
        EXPECT_LT(firstBelow(halo, 25.5) - firstBelow(halo, 127.5), 0.2 * r);
    }
}

}  // namespace
