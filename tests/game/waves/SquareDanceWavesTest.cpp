#include "WaveRun.h"

#include "game/enemies/Chick.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/Gromlet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The three square dances, each started as the campaign starts its slot.
struct DanceCase {
    const char* testName;
    int index;
    float zoom;
    // What the script creates of each class, exactly.
    std::map<std::string, int> created;
    // How long the entry flight lasts and how many dancers follow it.
    double entrySeconds;
    int dancers;
};

const DanceCase DANCES[] = {
    {"SquareDancing",
     16,
     1.0f,
     {{"Gromlet", 32}, {"NavTargetBezier", 32}, {"NavTargetPoint", 128}, {"NavTargetWait", 128}},
     1.5,
     32},
    {"ExtremeSquareDancing",
     43,
     1.0f,
     {{"EggshellCoin", 24},
      {"Chick", 24},
      {"Gromlet", 24},
      {"NavTargetBezier", 48},
      {"NavTargetRandomPath", 24},
      {"NavTargetPoint", 192},
      {"NavTargetWait", 192}},
     0.5,
     48},
    {"FourCornerSquareDancing",
     82,
     1.5f,
     {{"Gromlet", 128}, {"NavTargetBezier", 128}, {"NavTargetPoint", 512}, {"NavTargetWait", 512}},
     1.5,
     128},
};

void PrintTo(const DanceCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

Vec3 placeOf(const Enemy& enemy)
{
    return enemy.navigator->position;
}

void expectNear(const Vec3& actual, float x, float y, float tolerance)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

// The host's entry curves that move dancers (a wingman flies in on a curve
// of its own), in creation order: one per dancer, in the dancers' order.
bool isDancer(const GameObject* object)
{
    return dynamic_cast<const Gromlet*>(object) || dynamic_cast<const Eggshell*>(object);
}

std::vector<NavTargetBezier*> entryCurves(WaveRun& run)
{
    std::vector<NavTargetBezier*> curves;
    for (NavTargetBezier* curve : objectsOf<NavTargetBezier>(run)) {
        if (typeid(*curve) == typeid(NavTargetBezier) && isDancer(curve->movedObject()))
            curves.push_back(curve);
    }
    return curves;
}

class SquareDanceWavesTest : public ::testing::TestWithParam<DanceCase> {};

// Four peers build the roster at the wave's zoom and agree hash for hash
// while the host shoots everything down, freed chicks included, until the
// wave is over.
TEST_P(SquareDanceWavesTest, BuildsItsRosterAndEndsWhenEverythingIsShot)
{
    const DanceCase& c = GetParam();
    WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectCreated(run, c.created);
    EXPECT_EQ(run.host().zoom, c.zoom);
    shootDownInAgreement(run, {});
    EXPECT_GT(run.kills, 0);
}

// Once the first corner is reached the entry flight is gone and only the
// eight dance steps of each dancer are left, cycling; nothing ends the
// dance while the dancers live.
TEST_P(SquareDanceWavesTest, DropsTheEntryFlightAndDancesForGood)
{
    const DanceCase& c = GetParam();
    WaveRun run(c.index);
    run.runTo(c.entrySeconds + 0.9);
    EXPECT_TRUE(entryCurves(run).empty());
    EXPECT_EQ(run.count("NavTargetPoint"), 4 * c.dancers);
    EXPECT_EQ(run.count("NavTargetWait"), 4 * c.dancers);
    run.runTo(c.entrySeconds + 20.9);
    EXPECT_TRUE(run.fighting());
    EXPECT_EQ(run.count("NavTargetPoint"), 4 * c.dancers);
    EXPECT_EQ(run.count("NavTargetWait"), 4 * c.dancers);
}

INSTANTIATE_TEST_SUITE_P(SquareDances, SquareDanceWavesTest, ::testing::ValuesIn(DANCES),
                         [](const ::testing::TestParamInfo<DanceCase>& info) { return info.param.testName; });

Vec3 startOf(const NavTargetBezier& curve)
{
    return static_cast<const BezierSegment*>(curve.path.segments.firstChild)->p0;
}

// A dancer, where its entry curve starts, and the corner it holds during
// its first and second dance steps.
struct Dancer {
    const Enemy* enemy;
    Vec3 entry;
    Vec3 first;
    Vec3 second;
};

void expectDance(WaveRun& run, double entrySeconds, const std::vector<Dancer>& dancers)
{
    const std::vector<NavTargetBezier*> curves = entryCurves(run);
    for (const Dancer& d : dancers) {
        const auto index = std::find_if(curves.begin(), curves.end(), [&](const NavTargetBezier* curve) {
            return curve->movedObject() == d.enemy;
        });
        ASSERT_NE(index, curves.end());
        expectNear(startOf(**index), d.entry.x, d.entry.y, 0.01f);
    }
    run.runTo(entrySeconds + 0.9);
    for (const Dancer& d : dancers)
        expectNear(placeOf(*d.enemy), d.first.x, d.first.y, 0.05f);
    run.runTo(entrySeconds + 1.9);
    for (const Dancer& d : dancers)
        expectNear(placeOf(*d.enemy), d.second.x, d.second.y, 0.05f);
}

// Half the diagonal of the small squares, along each axis.
constexpr float D25 = 17.6777f;

// From the left on even squares, turning clockwise from the upper left
// corner; from the right on odd ones, turning the other way; the skin
// frames run along the columns, eight further on for odd squares.
TEST(SquareDanceShapesTest, SquareDancersComeFromBothSidesAndTurnOppositeWays)
{
    WaveRun run(16);
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    ASSERT_EQ(gromlets.size(), 32u);
    EXPECT_EQ(gromlets[0]->skinFrame, 8);
    EXPECT_EQ(gromlets[1]->skinFrame, 16);
    EXPECT_EQ(gromlets[4]->skinFrame, 17);
    EXPECT_EQ(gromlets[31]->skinFrame, 15);
    const float column1 = -250 + 500.0f / 7;
    expectDance(run, 1.5,
                {{gromlets[0], {-440, 0, 0}, {-250 - D25, 220 + D25, 0}, {-250 + D25, 220 + D25, 0}},
                 {gromlets[4], {440, 0, 0}, {column1 - D25, 220 + D25, 0}, {column1 - D25, 220 - D25, 0}},
                 {gromlets[31], {-440, 0, 0}, {250 - D25, 20 + D25, 0}, {250 + D25, 20 + D25, 0}}});
}

// Shell and gromlet of a square stand on opposite corners and turn the same
// way; the shells hold their chicks, which stay out of the enemy list.
TEST(SquareDanceShapesTest, ExtremeDancersPairOffOnOppositeCorners)
{
    WaveRun run(43);
    const std::vector<EggshellCoin*> shells = objectsOf<EggshellCoin>(run);
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    const std::vector<Chick*> chicks = objectsOf<Chick>(run);
    ASSERT_EQ(shells.size(), 24u);
    ASSERT_EQ(gromlets.size(), 24u);
    ASSERT_EQ(chicks.size(), 24u);
    EXPECT_EQ(shells[0]->heldEnemy.target, chicks[0]);
    EXPECT_EQ(chicks[0]->getParent(), nullptr);
    EXPECT_EQ(gromlets[0]->skinFrame, 20);
    EXPECT_EQ(gromlets[23]->skinFrame, 29);
    // Column 0, row 1 and column 7, row 2 turn counter-clockwise.
    expectDance(run, 0.5,
                {{shells[0], {-640, 276, 0}, {-320 - D25, 168 + D25, 0}, {-320 + D25, 168 + D25, 0}},
                 {gromlets[0], {-640, 276, 0}, {-320 + D25, 168 - D25, 0}, {-320 - D25, 168 - D25, 0}},
                 {shells[1], {-640, 276, 0}, {-320 - D25, 84 + D25, 0}, {-320 - D25, 84 - D25, 0}},
                 {gromlets[23], {640, 276, 0}, {320 + D25, 0 - D25, 0}, {320 + D25, 0 + D25, 0}}});
}

// In the wide view the four gromlets of a square hold its four corners:
// wide squares turn clockwise, narrow ones the other way.
TEST(SquareDanceShapesTest, FourCornerDancersTurnWideAndNarrowSquares)
{
    WaveRun run(82);
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    ASSERT_EQ(gromlets.size(), 128u);
    EXPECT_EQ(gromlets[0]->skinFrame, 0);
    EXPECT_EQ(gromlets[4]->skinFrame, 1);
    EXPECT_EQ(gromlets[16]->skinFrame, 8);
    EXPECT_EQ(gromlets[127]->skinFrame, 59);
    const float wide = 65 / std::sqrt(2.0f);
    const float narrow = 35 / std::sqrt(2.0f);
    const float column1 = -480 + 960.0f / 7;
    expectDance(run, 1.5,
                {{gromlets[0], {-960, 414, 0}, {-480 - wide, 252 + wide, 0}, {-480 + wide, 252 + wide, 0}},
                 {gromlets[1], {-960, 414, 0}, {-480 - wide, 252 - wide, 0}, {-480 - wide, 252 + wide, 0}},
                 {gromlets[15], {-960, 414, 0}, {-480 + narrow, -108 + narrow, 0}, {-480 - narrow, -108 + narrow, 0}},
                 {gromlets[16], {2 * column1, 414, 0}, {column1 - narrow, 252 + narrow, 0},
                  {column1 - narrow, 252 - narrow, 0}}});
}

}  // namespace
