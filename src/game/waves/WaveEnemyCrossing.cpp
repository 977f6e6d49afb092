/*
 * Nests delay groups two deep: the outer one spaces the convoys by three seconds, an inner one
 * spaces the members of a convoy by half a second. The column, the two heights and the length are
 * drawn once per convoy, and all its members receive the same four-point flight, so they fly in
 * file. Convoys alternate between the two directions by their index.
 */
#include "game/waves/WaveEnemyCrossing.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Chick.h"
#include "game/enemies/UfoSaucer.h"
#include "game/enemies/FormationScript.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveEnemyCrossing, 0x257F2419, Wave);
OXA_REGISTER_NAMED_RPC(WaveEnemyCrossing, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    int convoys;
    int shortest;
    int32_t extraLength;
    double secondsBetweenConvoys;
    double secondsBetweenMembers;
    // Fraction of the width either side of the middle.
    float columnReach;
    // Fractions of the field's height, from its middle.
    float lowestHeight;
    float highestHeight;
    // Must stay well below the span of the heights, 0.45 + 0.25 = 0.7, or the redraw in
    // local_createWave could loop without end.
    float leastClimb;
    // Fraction of the half width: just outside the side edges.
    float sideReach;
    float rate;
    float tangent;
} CONVOY = {
    .convoys = 15,
    .shortest = 2,
    .extraLength = 9,
    .secondsBetweenConvoys = 3.0,
    .secondsBetweenMembers = 0.5,
    .columnReach = 0.4f,
    .lowestHeight = -0.25f,
    .highestHeight = 0.45f,
    .leastClimb = 0.1f,
    .sideReach = 1.1f,
    .rate = 0.125f,
    .tangent = 100,
};

float drawColumn()
{
    const float w = playRect().width();
    // getF draws upward from 0, so the full span is drawn and then shifted: a width of 1000 gives
    // 0 to 800, then -400 to 400.
    return THEROLE->netRandom.getF(CONVOY.columnReach * w + CONVOY.columnReach * w) - CONVOY.columnReach * w;
}

float drawHeight()
{
    const float h = playRect().height();
    // A height of 1000 gives a draw of 0 to 700, shifted to -250 to 450.
    return THEROLE->netRandom.getF(CONVOY.highestHeight * h - CONVOY.lowestHeight * h) + CONVOY.lowestHeight * h;
}

// The saucer leads upright; the chicks lean into the turns behind it.
Enemy* spawnMember(int i, EnemyGroup* convoy)
{
    Enemy* member = nullptr;
    if (i == 0)
        member = spawn<UfoSaucerGromlet>(inGroup(convoy));
    else
        member = spawn<Chick>(inGroup(convoy));
    move(member).angleMode(i == 0 ? Navigator::ANGLE_NONE : Navigator::ANGLE_BANK_HALF);
    return member;
}

}  // namespace

WaveEnemyCrossing::WaveEnemyCrossing()
{
    titleTextId = int32_t(TextId::WAVEENEMYCROSSING);
    bCleanSweepEligible = true;
}

void WaveEnemyCrossing::local_createWave()
{
    auto* convoys = spawn<GroupDelay>(inEnemyList(), 0.0, CONVOY.secondsBetweenConvoys, CONVOY.secondsBetweenConvoys);
    for (int g = 0; g < CONVOY.convoys; ++g) {
        auto* convoy =
            spawn<GroupDelay>(inGroup(convoys), 0.0, CONVOY.secondsBetweenMembers, CONVOY.secondsBetweenMembers);
        // The draw adds 0 to 8, so a convoy has 2 to 10 members including its saucer, and at least
        // one chick.
        const int n = CONVOY.shortest + int(THEROLE->netRandom.getI(CONVOY.extraLength));
        const float x0 = drawColumn();
        const float ya = drawHeight();
        // When the heights are too close, this one is drawn again and ya is kept, so each convoy
        // has a clear climb or drop.
        float yb = drawHeight();
        while (std::fabs(ya - yb) < CONVOY.leastClimb * playRect().height())
            yb = drawHeight();
        // For an even g, s is -1: the flight starts at +0.55 of the width and ends at -0.55, from
        // right to left. The tangent takes the same sign so that it points along the flight.
        const float s = g % 2 == 0 ? -1.0f : 1.0f;
        const float side = CONVOY.sideReach * playRect().width() / 2 * s;
        const float t = CONVOY.tangent * s;
        // The two middle points share a column, so the change of height happens there, between two
        // level stretches.
        const std::vector<PathPoint> flight = {
            {-side, ya, t, 0}, {s * x0, ya, t, 0}, {s * x0, yb, t, 0}, {side, yb, t, 0}};
        for (int i = 0; i < n; ++i) {
            // The kill comes after the flight in the member's orders, when it is already past the
            // far side edge.
            move(spawnMember(i, convoy))
                .bezier({.rate = CONVOY.rate, .pathStyle = BezierPath::STYLE_CHORDS_BEZIER_HEADINGS}, flight)
                .kill();
        }
    }
}
