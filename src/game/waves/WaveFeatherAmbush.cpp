/*
 * Feeds feathers and gromlet trains into one delay group, choosing between them by the item's
 * index. A train is itself a delay group nested in the belt, so it takes up one belt slot however
 * many gromlets it has. Both kinds use the same travel direction and speed, and an entry point
 * drawn for each item. The wave goes to belt::enterView in the first call; the second reads
 * viewAngle and zoom.
 */
#include "game/waves/WaveFeatherAmbush.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/waves/DriftingBelt.h"

OXA_REGISTER_CLASS_ID(WaveFeatherAmbush, 0xFBDECE32, Wave);
OXA_REGISTER_NAMED_RPC(WaveFeatherAmbush, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveFeatherAmbush, local_createWave);

using namespace formation;

namespace {

constexpr double ITEM_INTERVAL = 0.375;
constexpr double GROMLET_INTERVAL = 0.25;
constexpr int32_t SHORTEST_TRAIN = 3;
constexpr uint32_t TRAIN_LENGTHS = 5;
constexpr uint32_t FIRST_FRAMES = 48;

// The gromlets of a train leave one entry point one after another, with
// consecutive skins, once the belt lets the train in.
void spawnTrain(EnemyGroup* belt, const Vec3& at, float speed, float travel)
{
    auto* train = spawn<GroupDelay>(inGroup(belt), 0.0, GROMLET_INTERVAL, GROMLET_INTERVAL);
    NetRandom& random = THEROLE->netRandom;
    const int32_t n = SHORTEST_TRAIN + int32_t(random.getI(TRAIN_LENGTHS));
    // One draw serves the whole train. FIRST_FRAMES limits the first skin alone: a train of seven
    // that starts at frame 47 ends at 53.
    const int32_t firstFrame = int32_t(random.getI(FIRST_FRAMES));
    for (int32_t j = 0; j < n; ++j) {
        auto* gromlet = spawn<Gromlet>(inGroup(train));
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, firstFrame + j);
        gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
        // Point, speed and direction are the same for the whole train, so the gaps between its
        // gromlets come from GROMLET_INTERVAL.
        belt::sendAlong(gromlet, at, speed, travel);
    }
}

}  // namespace

WaveFeatherAmbush::WaveFeatherAmbush()
{
    titleTextId = int32_t(TextId::WAVEFEATHERAMBUSH2);
    subtitleTextId = int32_t(TextId::WAVEFEATHERAMBUSH3);
    bCleanSweepEligible = true;
}

void WaveFeatherAmbush::local_preCreateWave()
{
    Wave::local_preCreateWave();
    belt::enterView(*this);
    belt::dropGift();
}

void WaveFeatherAmbush::local_createWave()
{
    const float travel = viewAngle + PI_F;
    const float speed = belt::speedOf(variant);
    auto* items = spawn<GroupDelay>(inEnemyList(), 0.0, ITEM_INTERVAL, ITEM_INTERVAL);
    const belt::Entries entries(travel, zoom);
    // Indices 0, 3 and so on to 39 give 14 feathers; the other 26 items are trains.
    for (int i = 0; i < ITEMS; ++i) {
        const Vec3 at = entries.draw();
        if (i % FEATHER_EVERY == 0)
            belt::spawnFeather(items, at, speed, travel, belt::drawCargo());
        else
            spawnTrain(items, at, speed, travel);
    }
}
