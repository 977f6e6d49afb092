/*
 * Sets the view for the debris waves and queues large rocks in one GroupDelay, which lets them
 * into play one by one. Rock positions come from playRect(), which grows with the zoom, so
 * enterView belongs before streamRocks.
 */
#include "game/waves/SupernovaStream.h"

#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/core/Wave.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/SupernovaChunk.h"
#include "game/records/GameUtil.h"

using namespace formation;

namespace supernova {

namespace {

constexpr float ZOOM = 3.0f;
constexpr float VIEW_ANGLE = 0.0f;
// Half widths from the middle: well beyond the edge.
constexpr float ENTRY = 1.4f;

}  // namespace

void enterView(Wave& wave)
{
    wave.zoom = ZOOM;
    wave.viewAngle = VIEW_ANGLE;
}

void streamRocks(int count, float speed, double interval)
{
    auto* stream = spawn<GroupDelay>(inEnemyList(), 0.0, interval, interval);
    for (int i = 0; i < count; ++i) {
        const PlayRect field = playRect();
        const float hh = field.halfHeight();
        // With a half height of 900, y falls between -900 and 900. Each rock takes one draw, so an
        // extra draw here would shift the results of later ones.
        const float y = -hh + THEROLE->netRandom.getF(hh + hh);
        spawn<SupernovaChunk>(inGroup(stream), int32_t(SupernovaChunk::LARGE), ENTRY * field.halfWidth(), y,
                              Unsent(0), speed, PI_F);
    }
}

}  // namespace supernova
