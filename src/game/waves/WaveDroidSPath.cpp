/*
 * Sends two identical supply trains along one shared Bezier path. The trains go into a GroupFirstN
 * created with a count of 1, and that group alone sets them apart in time. Both wave calls read
 * variant: the first picks the speech by it, the second the side of the path and the closing
 * member of each train.
 */
#include "game/waves/WaveDroidSPath.h"

#include "engine/base/TextId.h"
#include "engine/media/OxaGraphics.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupFirstN.h"
#include "game/waves/SupplyTrain.h"

OXA_REGISTER_CLASS_ID(WaveDroidSPath, 0x484D2FE5, Wave);
OXA_REGISTER_NAMED_RPC(WaveDroidSPath, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveDroidSPath, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    double spacing;
    float rideRate;
    float screenHeight;
    float labelDepth;
    float labelRadius;
} DELIVERY = {
    .spacing = 0.25,
    .rideRate = 0.1f,
    .screenHeight = float(OxaGraphics::VIRTUAL_HEIGHT),
    .labelDepth = 0.4f,
    .labelRadius = 100,
};

// Rising on the side sigma gives, over the top, down through the middle and
// out below the other side.
std::vector<PathPoint> pathOf(float sigma)
{
    const PlayRect field = playRect();
    const float w = field.width();
    const float h = field.height();
    const float f = 0.5f * 1.15f * 1.1f * h;
    // Each row is a position and a tangent. The tangents are vertical, so sigma needs to flip x
    // alone: with sigma 1 the three middle points lie at 0.4 w, 0 and -0.4 w. f comes to 0.6325 h,
    // which puts both ends about 0.13 h past the bottom edge.
    return {{0, -f, 0, 400},
            {0.4f * sigma * w, 0, 0, 200},
            {0, 0.25f * h, 0, -300},
            {-0.4f * sigma * w, 0, 0, -300},
            {-0.4f * sigma * w, -f, 0, -1}};
}

}  // namespace

WaveDroidSPath::WaveDroidSPath()
{
    titleTextId = int32_t(TextId::WAVEDROIDSPATH);
    bCleanSweepEligible = true;
}

void WaveDroidSPath::local_preCreateWave()
{
    Wave::local_preCreateWave();
    // The depth grows with zoom: 0.4 of the virtual height at zoom 1, 0.8 of it at zoom 2.
    rpc_local_showZoneBanner(0.0f, -DELIVERY.labelDepth * DELIVERY.screenHeight * zoom, 0.0f, DELIVERY.labelRadius,
                             false);
    const auto speech = variant == 0 ? TextId::BUBBLEGALAXY4 : TextId::BUBBLEGALAXY8;
    GameController::current()->showSpeech(int32_t(speech), u"", 0.0);
}

void WaveDroidSPath::local_createWave()
{
    const float sigma = variant == 0 ? 1.0f : -1.0f;
    SharedPath* path = sharedPath({.style = BezierPath::STYLE_BEZIER}, pathOf(sigma));
    auto* pacing = spawn<GroupFirstN>(inEnemyList(), 1);
    const auto closing = variant == 0 ? supply::Member::DROID_A : supply::Member::DROID_B;
    const supply::Train train = {2, supply::lineOf(MEMBERS, true, closing), DELIVERY.spacing};
    for (int32_t k = 0; k < TRAINS; ++k)
        supply::spawnTrain(inGroup(pacing), train, [&](Mover& mover) {
            // The lambda captures by reference, so it must not be called after this function
            // returns.
            mover.traverse(path, 0.0f, 1.0f, CURVE_LINEAR, DELIVERY.rideRate);
        });
}
