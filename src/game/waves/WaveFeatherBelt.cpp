/*
 * Looks up its titles and speech in a table by the wave's place, then fills one delay group with
 * feathers and a few bombs. The lookup runs twice, for the titles before the wave is created and
 * for the speech when it is, and both times it reads the current waveInPlanet. Feathers and bombs
 * share the travel direction, the speed and the source of entry points.
 */
#include "game/waves/WaveFeatherBelt.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/DriftingBelt.h"

OXA_REGISTER_CLASS_ID(WaveFeatherBelt, 0x506500D9, Wave);
OXA_REGISTER_NAMED_RPC(WaveFeatherBelt, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveFeatherBelt, local_createWave);

using namespace formation;

namespace {

constexpr int32_t NONE = 0;
// At this interval the 32 items take about eight seconds to enter.
constexpr double RELEASE_INTERVAL = 0.25;

// The banner and the ship's remark by the wave's place in its star system,
// from the first place each row holds for.
constexpr struct Lines {
    // Rows must stay in ascending order of this field, because linesHere keeps the last row that
    // qualifies.
    int32_t from;
    int32_t preTitle;
    int32_t title;
    int32_t subtitle;
    int32_t speech;
} LINES[] = {
    {0, int32_t(TextId::WAVEFEATHERBELT1), int32_t(TextId::WAVEFEATHERBELT2), int32_t(TextId::WAVEFEATHERBELT3), NONE},
    {1, NONE, int32_t(TextId::WAVEFEATHERBELT2), int32_t(TextId::WAVEFEATHERBELT3), NONE},
    {3, NONE, int32_t(TextId::WAVEFEATHERBELT2B), NONE, int32_t(TextId::BUBBLEPILLOWS)},
    {4, NONE, int32_t(TextId::WAVEFEATHERBELT2B), NONE, NONE},
    {6, NONE, int32_t(TextId::WAVEFEATHERBELT2C), NONE, int32_t(TextId::BUBBLEFEATHEREND)},
    {7, NONE, int32_t(TextId::WAVEFEATHERBELT2C), NONE, NONE},
};

const Lines& linesHere()
{
    const int32_t position = GameController::current()->waveInPlanet;
    // Starting from the first row means there is a result for any position. Position 2 gets the
    // row from 1, position 5 the row from 4, and anything past 7 the last row.
    const Lines* found = &LINES[0];
    for (const Lines& lines : LINES) {
        if (position >= lines.from)
            found = &lines;
    }
    return *found;
}

}  // namespace

WaveFeatherBelt::WaveFeatherBelt()
{
    bCleanSweepEligible = true;
}

void WaveFeatherBelt::local_preCreateWave()
{
    // The titles depend on the place, so the constructor leaves them out. They are set ahead of
    // the base call, which would otherwise run without them.
    const Lines& lines = linesHere();
    preTitleTextId = lines.preTitle;
    titleTextId = lines.title;
    subtitleTextId = lines.subtitle;
    Wave::local_preCreateWave();
    belt::enterView(*this);
    belt::dropGift();
}

void WaveFeatherBelt::local_createWave()
{
    // Speeches stand in the rows from 3 and 6, each followed by a row for the very next place, so
    // a remark comes at those two places and nowhere else.
    if (const int32_t speech = linesHere().speech; speech != NONE)
        GameController::current()->showSpeech(speech, u"", 0.0);
    const float travel = viewAngle + PI_F;
    const float speed = belt::speedOf(variant);
    auto* stream = spawn<GroupDelay>(inEnemyList(), 0.0, RELEASE_INTERVAL, RELEASE_INTERVAL);
    const belt::Entries entries(travel, zoom);
    for (int i = 0; i < ITEMS; ++i) {
        const Vec3 at = entries.draw();
        // Drawn for bombs too, which make no use of it. Moving it into the feather branch would
        // drop the calls for items 10, 20 and 30.
        const belt::Cargo cargo = belt::drawCargo();
        // The first test is needed because 0 % 10 is also 0; without it the belt would open with a
        // bomb.
        if (i > 0 && i % BOMB_EVERY == 0) {
            // Half the play width, as the field stands now.
            auto* bomb = spawn<Bomb>(inGroup(stream), playRect().halfWidth());
            belt::sendAlong(bomb, at, speed, travel);
        } else {
            belt::spawnFeather(stream, at, speed, travel, cargo);
        }
    }
}
