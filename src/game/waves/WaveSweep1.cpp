#include "game/waves/WaveSweep1.h"

#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/GromletMetal.h"
#include "game/waves/RingLoops.h"

#include <array>

OXA_REGISTER_CLASS_ID(WaveSweep1, 0x920EEA28, Wave);
OXA_REGISTER_NAMED_RPC(WaveSweep1, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveSweep1, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float zoomedOut;
    float zoneRadius;
    int tracks;
    int perTrack;
    double trackStagger;
    double releaseInterval;
    // Path parameter per second of a leg, by variant.
    float legRate[2];
    double restSeconds;
    // Beyond the edges, as fractions of the half width and half height.
    float sideReach;
    float edgeReach;
    int32_t firstMetalFrame;
    int32_t framesPerColour;
    int32_t colours;
} SWEEP = {
    .zoomedOut = ringloops::WIDE_ZOOM,
    .zoneRadius = 100,
    .tracks = 8,
    .perTrack = 8,
    .trackStagger = 0.125,
    .releaseInterval = 0.25,
    .legRate = {0.35f, 0.5f},
    .restSeconds = 1.0,
    .sideReach = 1.1f,
    .edgeReach = 1.15f,
    .firstMetalFrame = 24,
    .framesPerColour = 2,
    .colours = 4,
};

struct Track {
    SharedPath* across;
    SharedPath* upward;
};

// The lower and left tracks come first, then the upper and right ones;
// their spreads interleave so that each track's partner on the other side
// lies one step further out.
float sideOf(int i)
{
    return i < SWEEP.tracks / 2 ? -1.0f : 1.0f;
}

float spreadOf(int i)
{
    const float f = 2.0f * float(i) / 7.0f;
    return i < SWEEP.tracks / 2 ? f : f - 1;
}

int partnerOf(int j)
{
    return j < SWEEP.tracks / 2 ? j + SWEEP.tracks / 2 : j - SWEEP.tracks / 2;
}

// Both legs of a track start and end near the centre line, beyond the
// edges, and bow out towards an edge in the middle; the sideways bow of
// the upward leg is measured in half heights too.
Track trackOf(int i, const PlayRect& field)
{
    const float hw = field.halfWidth();
    const float hh = field.halfHeight();
    const float s = sideOf(i);
    const float f = spreadOf(i);
    const float e = s * hh * (0.05f + 0.45f * f);
    Track track{};
    track.across = sharedPath({}, {{-SWEEP.sideReach * hw, e, 0.5f * hw, 0},
                                   {0, s * hh * (0.5f + 0.5f * f), 0.25f * hw, 0},
                                   {SWEEP.sideReach * hw, e, 0.5f * hw, 0}});
    track.upward = sharedPath({}, {{e, -SWEEP.edgeReach * hh, 0, 0.5f * hh},
                                   {s * hh * (0.4f + 0.5f * f), 0, 0, 0.25f * hh},
                                   {e, SWEEP.edgeReach * hh, 0, 0.5f * hh}});
    return track;
}

}  // namespace

void announceSweep(Wave& wave)
{
    if (wave.variant == 1)
        wave.zoom = SWEEP.zoomedOut;
    wave.rpc_local_showZoneBanner(0.0f, 0.0f, 0.0f, SWEEP.zoneRadius, true);
}

WaveSweep1::WaveSweep1()
{
    titleTextId = int32_t(TextId::WAVESWEEP1);
}

void WaveSweep1::local_preCreateWave()
{
    Wave::local_preCreateWave();
    announceSweep(*this);
}

void WaveSweep1::local_createWave()
{
    const PlayRect field = playRect();
    std::array<Track, 8> tracks{};
    for (int i = 0; i < SWEEP.tracks; ++i)
        tracks[size_t(i)] = trackOf(i, field);
    const bool bMetal = variant == 1;
    const float rate = SWEEP.legRate[bMetal ? 1 : 0];
    for (int j = 0; j < SWEEP.tracks; ++j) {
        auto* release = spawn<GroupDelay>(inEnemyList(), SWEEP.trackStagger * j, SWEEP.releaseInterval,
                                          SWEEP.releaseInterval);
        const Track& own = tracks[size_t(j)];
        const Track& partner = tracks[size_t(partnerOf(j))];
        const int32_t colour = SWEEP.framesPerColour * (j % SWEEP.colours);
        for (int k = 0; k < SWEEP.perTrack; ++k) {
            Gromlet* gromlet = bMetal ? spawn<GromletMetal>(inGroup(release)) : spawn<Gromlet>(inGroup(release));
            if (bMetal)
                gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_METAL, SWEEP.firstMetalFrame + colour);
            else
                gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, colour);
            gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
            move(gromlet)
                .repeat(1)
                .traverse(own.across, 0, 1, CURVE_LINEAR, rate)
                .wait(SWEEP.restSeconds)
                .traverse(own.upward, 0, 1, CURVE_LINEAR, rate)
                .wait(SWEEP.restSeconds)
                .traverse(partner.across, 1, 0, CURVE_LINEAR, rate, {}, true)
                .wait(SWEEP.restSeconds)
                .traverse(partner.upward, 1, 0, CURVE_LINEAR, rate, {}, true)
                .wait(SWEEP.restSeconds);
        }
    }
}
