/*
 * Spawns all flights at once into a delay group that spaces out their starts. For each flight a
 * random speed and two random columns fix one curve, which only the flight's group follows; the
 * vexlings take fixed offsets from that group and so hold the wedge while it moves. The variant
 * decides both the subtitle, set before the base class's local_preCreateWave runs, and the number
 * of wedge places filled.
 */
#include "game/waves/WaveVexlingFlyby.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Vexling.h"

#include <array>
#include <cmath>

OXA_REGISTER_CLASS_ID(WaveVexlingFlyby, 0xACFC1AD6, Wave);
OXA_REGISTER_NAMED_RPC(WaveVexlingFlyby, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveVexlingFlyby, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    int flights;
    double firstDelay;
    double leastDelay;
    double mostDelay;
    float slowest;
    float extraSpeed;
    // Fractions of the half width either side of the middle.
    float columnReach;
    float leastShift;
    // Fractions of the play height: above the top edge, below the bottom.
    float entry;
    // Lies further out than the entry: when the leader gets here and the flight is killed, the
    // last row is still 120 units higher.
    float exit;
    float tangent;
    int32_t style;
} FLYBY = {
    .flights = 16,
    .firstDelay = 0.0,
    .leastDelay = 1.0,
    .mostDelay = 2.0,
    .slowest = 50,
    .extraSpeed = 150,
    .columnReach = 0.9f,
    .leastShift = 0.4f,
    .entry = 0.575f,
    .exit = -0.7475f,
    .tangent = -0.5f,
    .style = 5,
};

// A wedge pointing down the flight: the leader at the anchor, the others
// trailing above it. Each variant flies the first rows.
struct WedgePlace {
    float x;
    float y;
    // Lowest variant that includes this place: variant 0 flies 1 vexling, variant 1 flies 3 and
    // variant 2 all 6.
    int32_t fromVariant;
};
constexpr std::array<WedgePlace, 6> WEDGE = {{
    {0, 0, 0},
    {-30, 60, 1},
    {30, 60, 1},
    {-60, 120, 2},
    {0, 120, 2},
    {60, 120, 2},
}};

constexpr std::array<int32_t, 3> SUBTITLES = {int32_t(TextId::WAVEVEXLINGFLYBY3A),
                                              int32_t(TextId::WAVEVEXLINGFLYBY3B),
                                              int32_t(TextId::WAVEVEXLINGFLYBY3C)};

float drawColumn()
{
    return THEROLE->netRandom.getF(2 * FLYBY.columnReach) - FLYBY.columnReach;
}

}  // namespace

WaveVexlingFlyby::WaveVexlingFlyby()
{
    bCleanSweepEligible = true;
    titleTextId = int32_t(TextId::WAVEVEXLINGFLYBY2);
}

void WaveVexlingFlyby::local_preCreateWave()
{
    // A variant with no entry in SUBTITLES leaves subtitleTextId as it was.
    if (variant >= 0 && size_t(variant) < SUBTITLES.size())
        subtitleTextId = SUBTITLES[size_t(variant)];
    Wave::local_preCreateWave();
}

void WaveVexlingFlyby::local_createWave()
{
    const PlayRect field = playRect();
    auto* flights = spawn<GroupDelay>(inEnemyList(), FLYBY.firstDelay, FLYBY.leastDelay, FLYBY.mostDelay);
    for (int i = 0; i < FLYBY.flights; ++i) {
        const float speed = FLYBY.slowest + THEROLE->netRandom.getF(FLYBY.extraSpeed);
        const float xs = drawColumn();
        float xe = drawColumn();
        // Redraws until the columns are at least 0.4 apart. Room for that is always left: even xs
        // = 0 rules out only 0.8 of the 1.8 wide range.
        while (std::fabs(xs - xe) < FLYBY.leastShift)
            xe = drawColumn();
        auto* flight = spawn<EnemyGroup>(inGroup(flights));
        // Negative and used at both ends, so the curve starts and finishes heading straight down.
        const float down = FLYBY.tangent * field.height();
        move(flight)
            .angleMode(Navigator::ANGLE_NONE)
            .bezier({.rate = speed, .bRate = false},
                    {{xs * field.halfWidth(), FLYBY.entry * field.height(), 0, down},
                     {xe * field.halfWidth(), FLYBY.exit * field.height(), 0, down}})
            .kill();
        for (const WedgePlace& place : WEDGE) {
            if (place.fromVariant > variant)
                continue;
            auto* vexling = spawn<Vexling>(inGroup(flight), FLYBY.style);
            move(vexling).jumpTo(place.x, place.y, 0, flight);
        }
    }
}
