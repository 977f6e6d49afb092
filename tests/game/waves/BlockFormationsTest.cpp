/*
 * Checks formation waves in two ways. A table-driven test plays each row of BLOCKS on four
 * networked peers and compares the objects created, the peers' agreement and the kills needed to
 * clear the wave. The shape tests step a wave to chosen times and compare navigator positions with
 * slots worked out from the carrier's transform at that moment. They gather their object lists
 * before time runs on and find slots by index, so the order of those lists is part of what is
 * tested.
 */
#include "WaveRun.h"

#include "engine/media/EngineMedia.h"
#include "game/core/Wave.h"
#include "game/core/MyRootObject.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/GromletMetal.h"
#include "harness/ShootDown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The campaign never plays these two; the harness starts them in place of a
// slot's wave.
constexpr int TRY_OUT_SLOT = 11;

// One row of the table test: which wave to start, what it must create and how many kills must
// clear it.
struct BlockCase {
    const char* testName;
    int index;
    // Must not be null, because the test reads its first character to decide whether to check the
    // wave's class.
    const char16_t* waveClass;
    // A count of 0 is an expectation too: plain Wobble lists BubbleShield to state that it has
    // none.
    std::map<std::string, int> created;
    // The sum of the row's chicks, gromlets and metal gromlets; anchors, groups and bubbles add
    // nothing. Roundabout gives 18 + 22 = 40.
    int shotDown;
};

const BlockCase BLOCKS[] = {
    {"Wobble", 10, u"", {{"GroupDelay", 1}, {"EnemyAnchor", 24}, {"Gromlet", 24}, {"BubbleShield", 0}}, 24},
    {"WobbleWithBubbles",
     100,
     u"",
     {{"GroupDelay", 1}, {"EnemyAnchor", 24}, {"Gromlet", 24}, {"BubbleShield", 24}},
     24},
    {"Roundabout", 20, u"", {{"EnemyAnchor", 1}, {"GroupDelay", 1}, {"Gromlet", 18}, {"Chick", 22}}, 40},
    {"Replacements",
     40,
     u"",
     {{"EnemyAnchor", 1}, {"GroupFirstN", 8}, {"EnemyGroup", 16}, {"GroupDelay", 16}, {"Chick", 32}, {"Gromlet", 32}},
     64},
    {"AttackFormation",
     80,
     u"",
     {{"EnemyAnchor", 9}, {"GroupFirstN", 24}, {"Chick", 24}, {"Gromlet", 24}, {"GromletMetal", 24}},
     72},
    {"FigureEightGrid", TRY_OUT_SLOT, u"Wave01", {{"EnemyAnchor", 9}, {"Gromlet", 32}}, 32},
    {"TwoSquares", TRY_OUT_SLOT, u"WaveClassic2Squares", {{"GroupDelay", 1}, {"EnemyGroup", 12}, {"Chick", 96}}, 96},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of BlockCase.
void PrintTo(const BlockCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

GameSetup networkOfFour(const BlockCase& c)
{
    return {.kind = GameSetup::Kind::NETWORK, .players = 4, .startWaveClass = c.waveClass};
}

class BlockFormationsTest : public ::testing::TestWithParam<BlockCase> {};

// The wave builds its block with the same objects on four peers and ends
// once its last enemy is shot; the peers agree hash for hash all along.
TEST_P(BlockFormationsTest, BuildsItsBlockAndEndsWhenEverythingIsShot)
{
    const BlockCase& c = GetParam();
    WaveRun run(c.index, networkOfFour(c));
    if (*c.waveClass) {
        EXPECT_EQ(run.host().currentWave->getClass()->id, RuntimeClass::idOfName(c.waveClass));
    }
    expectCreated(run, c.created);
    // An ASSERT, since kill counts mean little once the peers have drifted apart.
    ASSERT_EQ(run.game.runInAgreement(6), "");
    EXPECT_TRUE(run.fighting()) << "the block waits to be shot";
    EXPECT_TRUE(run.killEverythingUntilClear(60));
    EXPECT_EQ(run.disagreement, "");
    EXPECT_EQ(run.kills, c.shotDown);
    EXPECT_EQ(run.count("BubbleShield"), 0) << "bubbles go with their gromlets";
    EXPECT_EQ(run.game.runInAgreement(10), "");
}

// GoogleTest needs these names to be unique and free of spaces and punctuation, which limits what
// testName may hold.
INSTANTIATE_TEST_SUITE_P(SlotGrid, BlockFormationsTest, ::testing::ValuesIn(BLOCKS),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return info.param.testName; });

constexpr float PLACE = 0.5f;

// Uses the carrier's transform as it is now, so on a moving carrier call it after runTo, never
// before.
Vec3 inFrameOf(const GameObject& carrier, float x, float y)
{
    return carrier.xform.transformCoord(Vec3{x, y, 0});
}

// Compares x and y separately and leaves z out.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

Vec3 placeOf(const Enemy& enemy)
{
    return enemy.navigator->position;
}

// Spreads columns 0 to 7 evenly from -250 to 250, about 71.43 apart: column 2 lies at -107.14.
// Negating the result counts from the right instead.
float columnFromLeft(int i)
{
    return -250 + 500 * float(i) / 7;
}

// The host's players shoot exactly these.
void shoot(WaveRun& run, const std::vector<Enemy*>& enemies)
{
    NetRole& host = run.game.host();
    // Keeps the host's role in force until the function returns, so the deaths run as the host's.
    RoleScope scope(host);
    OxaBase* saved = OXA_MEDIA->currentContext;
    // The deaths run in the host game's own context; the previous one is put back after the loop,
    // so an early return added in between would have to restore it as well.
    OXA_MEDIA->currentContext = run.host().blenderContext;
    for (Enemy* enemy : enemies)
        enemy->rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
    OXA_MEDIA->currentContext = saved;
}

template <class T>
std::vector<Enemy*> inFieldOf(WaveRun& run)
{
    std::vector<Enemy*> found;
    for (Enemy* enemy : targetsInField(run.game.host())) {
        // Compares the exact dynamic type, so a subclass object is not counted as its base. The
        // replacement tests need this to tell plain gromlets from metal ones.
        if (typeid(*enemy) == typeid(T))
            found.push_back(enemy);
    }
    return found;
}

// Each anchor flies from beyond the left edge into its slot, right column
// first, and its gromlet hovers round it; the slots do not scale with the
// zoom.
TEST(BlockFormationsShapeTest, WobbleAnchorsSettleInTheirSlots)
{
    WaveRun run(10);
    const std::vector<EnemyAnchor*> anchors = objectsOf<EnemyAnchor>(run);
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    ASSERT_EQ(anchors.size(), 24u);
    run.runTo(0.05);
    EXPECT_NEAR(placeOf(*anchors[0]).x, -440, 1) << "from 1.1 times the left edge";
    run.runTo(10);
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Anchors are listed column by column, three to a column. For i = 2 and j = 1 this is
            // anchor 7, expected at x 107.14 and y 86.67.
            const size_t k = size_t(3 * i + j);
            expectNear(placeOf(*anchors[k]), {-columnFromLeft(i), 20 + 200 * float(j) / 3, 0}, PLACE,
                       "anchor " + std::to_string(k));
            // Allows an offset of 60 on both axes at once, a distance of 84.85, plus half a unit
            // of tolerance.
            EXPECT_LE(std::hypot(placeOf(*gromlets[k]).x - placeOf(*anchors[k]).x,
                                 placeOf(*gromlets[k]).y - placeOf(*anchors[k]).y),
                      60 * std::numbers::sqrt2_v<float> + 0.5f)
                << "gromlet " << k << " hovers round its anchor";
        }
    }
}

// After one lap round the field every member sits in its slot on the
// circling anchor: gromlets inside, chicks round the frame.
TEST(BlockFormationsShapeTest, RoundaboutMembersEndInTheirSlotsOnTheAnchor)
{
    WaveRun run(20);
    auto* anchor = objectsOf<EnemyAnchor>(run).front();
    std::vector<Enemy*> members;
    // Walks the ids in ascending order to keep chicks and gromlets mixed as they were made; a list
    // per class would lose the slot order. Anything that is not an enemy casts to null and falls
    // through both checks.
    for (int32_t id = 1; id < run.game.host().nextObjectUID; ++id) {
        auto* enemy = dynamic_cast<Enemy*>(run.game.host().findObject(id));
        if (dynamic_cast<Chick*>(enemy) || dynamic_cast<Gromlet*>(enemy))
            members.push_back(enemy);
    }
    ASSERT_EQ(members.size(), 40u);
    run.runTo(12);
    for (int g = 0; g < 8; ++g) {
        for (int b = 0; b < 5; ++b) {
            const Enemy& member = *members[size_t(5 * g + b)];
            // The border of the 8 by 5 grid has 22 places and the inside 6 x 3 = 18, matching the
            // chicks and gromlets in BLOCKS.
            const bool bFrame = b == 0 || b == 4 || g == 0 || g == 7;
            EXPECT_EQ(dynamic_cast<const Chick*>(&member) != nullptr, bFrame) << g << ", " << b;
            expectNear(placeOf(member), inFrameOf(*anchor, -columnFromLeft(g), 60 * float(b) - 80), PLACE,
                       "column " + std::to_string(g) + " row " + std::to_string(b));
        }
    }
}

// A column's gromlets come in only once all four of its chicks are gone; the
// other columns keep their chicks, and the gromlets take the same slots.
TEST(BlockFormationsShapeTest, ReplacementsTakeOverOnlyAnEmptiedColumn)
{
    WaveRun run(40);
    auto* anchor = objectsOf<EnemyAnchor>(run).front();
    const std::vector<Chick*> chicks = objectsOf<Chick>(run);
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    run.runTo(8);
    EXPECT_EQ(inFieldOf<Chick>(run).size(), 32u);
    EXPECT_TRUE(inFieldOf<Gromlet>(run).empty());
    for (int r = 0; r < 4; ++r)
        expectNear(placeOf(*chicks[size_t(r)]), inFrameOf(*anchor, -250, 200 - 57.5f * float(r)), PLACE, "chick");
    // Leaves one of the column's four chicks alive, so the next check can show that a partly
    // emptied column brings in nothing.
    shoot(run, {chicks[0], chicks[1], chicks[2]});
    run.runTo(10);
    EXPECT_TRUE(inFieldOf<Gromlet>(run).empty()) << "one chick still holds the column";
    shoot(run, {chicks[3]});
    run.runTo(20);
    const std::vector<Enemy*> expected(gromlets.begin(), gromlets.begin() + 4);
    // Compares the whole list, so a gromlet entering from another column, or in another order,
    // fails as well.
    EXPECT_EQ(inFieldOf<Gromlet>(run), expected);
    EXPECT_EQ(inFieldOf<Chick>(run).size(), 28u);
    for (int r = 0; r < 4; ++r) {
        expectNear(placeOf(*gromlets[size_t(r)]), inFrameOf(*anchor, -250, 200 - 57.5f * float(r)), PLACE,
                   "gromlet " + std::to_string(r));
        EXPECT_EQ(gromlets[size_t(r)]->skinFrame, 28 + 2 * r);
    }
}

// A slot is refilled by a gromlet, then by a metal gromlet; a column swoops
// to the bottom edge in the field's own coordinates while the others keep
// their places on the swaying master anchor.
TEST(BlockFormationsShapeTest, AttackColumnsSwoopAndSlotsRefill)
{
    WaveRun run(80);
    const std::vector<EnemyAnchor*> anchors = objectsOf<EnemyAnchor>(run);
    ASSERT_EQ(anchors.size(), 9u);
    const EnemyAnchor& master = *anchors[0];
    const std::vector<Chick*> chicks = objectsOf<Chick>(run);
    std::vector<Gromlet*> gromlets;
    // Keeps exact Gromlets, so that gromlets[0] is the first plain one and no metal gromlet shifts
    // the index.
    for (Gromlet* gromlet : objectsOf<Gromlet>(run)) {
        if (typeid(*gromlet) == typeid(Gromlet))
            gromlets.push_back(gromlet);
    }
    const float bottom = run.host().getPlayRect()[3];
    // Column 2 goes first: down from 4 s to 6 s.
    run.runTo(6);
    // Anchor 0 is the master and column i rides anchor i + 1, hence anchors[3] for column 2. The
    // target is in field coordinates, whereas the columns still in formation are measured in the
    // master's frame.
    expectNear(placeOf(*anchors[3]), {columnFromLeft(2), bottom, 0}, PLACE, "column 2 at the bottom edge");
    expectNear(placeOf(*anchors[1]), inFrameOf(master, columnFromLeft(0), 0), PLACE, "column 0 in the formation");
    expectNear(placeOf(*chicks[0]), inFrameOf(*anchors[1], 0, 160), PLACE, "top chick of column 0");
    run.runTo(8);
    expectNear(placeOf(*anchors[3]), inFrameOf(master, columnFromLeft(2), 0), PLACE, "column 2 back up");

    shoot(run, {chicks[0]});
    run.runTo(9);
    // The metal gromlet must wait until the plain one has been shot too.
    EXPECT_TRUE(inFieldOf<GromletMetal>(run).empty());
    ASSERT_EQ(inFieldOf<Gromlet>(run), std::vector<Enemy*>{gromlets[0]});
    run.runTo(14);
    expectNear(placeOf(*gromlets[0]), inFrameOf(*anchors[1], 0, 160), PLACE, "the gromlet takes the chick's slot");
    shoot(run, {gromlets[0]});
    run.runTo(15);
    const std::vector<Enemy*> metal = inFieldOf<GromletMetal>(run);
    ASSERT_EQ(metal.size(), 1u);
    EXPECT_EQ(metal[0], objectsOf<GromletMetal>(run).front());
}

// The dives end over the column carriers, which ride the figure-eight carrier
// eight columns wide.
TEST(BlockFormationsShapeTest, FigureEightGridHoldsItsShape)
{
    WaveRun run(TRY_OUT_SLOT, {.startWaveClass = u"Wave01"});
    const std::vector<EnemyAnchor*> anchors = objectsOf<EnemyAnchor>(run);
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    ASSERT_EQ(anchors.size(), 9u);
    ASSERT_EQ(gromlets.size(), 32u);
    // Checking at two moments shows that the grid keeps its shape while its carrier moves.
    for (double seconds : {5.0, 7.0}) {
        run.runTo(seconds);
        for (int i = 0; i < 8; ++i) {
            const EnemyAnchor& column = *anchors[size_t(i + 1)];
            expectNear(placeOf(column), inFrameOf(*anchors[0], columnFromLeft(i), 0), PLACE,
                       "column " + std::to_string(i));
            for (int j = 0; j < 4; ++j) {
                const Gromlet& gromlet = *gromlets[size_t(4 * i + j)];
                // Rows run down from y 220 to 20 in steps of 66.67.
                expectNear(placeOf(gromlet), inFrameOf(column, 0, 220 - 200 * float(j) / 3), PLACE,
                           "gromlet " + std::to_string(i) + ", " + std::to_string(j));
                EXPECT_EQ(gromlet.skinFrame, 8 * i + j);
            }
        }
    }
    EXPECT_LT(std::abs(placeOf(*anchors[0]).x), 100.5f);
}

// The columns end in mirrored pairs from the outside in, even ones on the
// left; each column's chicks zig-zag in its turned frame.
TEST(BlockFormationsShapeTest, TwoSquaresColumnsEndInMirroredPairs)
{
    WaveRun run(TRY_OUT_SLOT, {.startWaveClass = u"WaveClassic2Squares"});
    std::vector<EnemyGroup*> columns;
    // Filters by exact type, so that group subclasses do not upset the column indices.
    for (EnemyGroup* group : objectsOf<EnemyGroup>(run)) {
        if (typeid(*group) == typeid(EnemyGroup))
            columns.push_back(group);
    }
    const std::vector<Chick*> chicks = objectsOf<Chick>(run);
    ASSERT_EQ(columns.size(), 12u);
    run.runTo(5);
    for (int q = 0; q < 12; ++q) {
        const float side = q % 2 == 0 ? -1.0f : 1.0f;
        // The integer division gives both columns of a pair the same distance from the middle.
        // Columns 4 and 5 are pair 2, at -203.64 and 203.64; the innermost pair ends at 29.09
        // either side.
        const float x = 320 - 640 * float(q / 2) / 11;
        expectNear(placeOf(*columns[size_t(q)]), {side * x, 60, 0}, PLACE, "column " + std::to_string(q));
        for (int c = 0; c < 8; ++c) {
            const Vec3 place = inFrameOf(*columns[size_t(q)], c % 2 == 0 ? 0 : 20, -120 + 240 * float(c) / 7);
            // Looser than PLACE, yet still able to catch a swapped chick: neighbouring slots are
            // 34.29 apart along the column and 20 across it.
            expectNear(placeOf(*chicks[size_t(8 * q + c)]), place, 10.5f, "chick " + std::to_string(c));
        }
    }
}

}  // namespace
