#include "EffectFixture.h"

#include "game/effects/RingSkin.h"
#include "game/effects/ZoneBanner.h"

#include <gtest/gtest.h>

namespace {

class ZoneBannerTest : public EffectFixture {
protected:
    ZoneBannerTest() { addTexture(u"warningStrip", 1, 256, 32); }
};

TEST_F(ZoneBannerTest, TheStripRepeatsInWholeQuartersRoundTheRing)
{
    const struct {
        float radius, repeat;
    } cases[] = {{0, 0}, {10, 0}, {50, 1}, {100, 2.25f}, {1000, 24.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ZoneBanner::stripRepeat(c.radius), c.repeat) << c.radius;
}

// Fades in over the first half second and out over the last, turning an
// eighth of a radian a second; gone after three seconds. The ring's band
// is the strip's height, centred on the radius.
TEST_F(ZoneBannerTest, TheBannerFadesInTurnsAndFadesOutOverThreeSeconds)
{
    SafeZoneBanner safe(10.0f, 20.0f, 0.0f, 100.0f);
    DangerZoneBanner danger(0.0f, 0.0f, 0.0f, 50.0f);
    EXPECT_EQ(safe.color & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(danger.color & 0xFFFFFF, 0xFF4000u);
    ASSERT_NE(dynamic_cast<RingSkin*>(safe.pSkin), nullptr);
    EXPECT_FLOAT_EQ(safe.pSkin->width, 2 * (100 + 16));

    const struct {
        double until;
        uint32_t alpha;
    // Each tick shows the age it starts at.
    } steps[] = {{0.25, 119}, {1.5, 255}, {2.75, 135}};
    constexpr double DT = 1.0 / 64;
    double age = 0;
    for (const auto& s : steps) {
        for (; age < s.until; age += DT)
            safe.tick(0, DT);
        EXPECT_NEAR(double(safe.color >> 24), double(s.alpha), 1.5) << s.until;
        EXPECT_FALSE(safe.bDead);
    }
    EXPECT_NEAR(safe.rotation.z, 0.125 * 2.75, 0.01);
    for (; age < 3.05; age += DT)
        safe.tick(0, DT);
    EXPECT_TRUE(safe.bDead);
    EXPECT_EQ(safe.position.x, 10.0f);
}

}  // namespace
