#include "engine/app/Oxa.h"
#include "engine/media/Quad.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/waves/WaveRun.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The picture that stands in for an object no picture has been given yet,
// and that the debug views draw over enemies and anchors.
Texture& debugPicture()
{
    auto* skin = static_cast<Quad*>(OXA->resourceManager->find(true, u"debugGroup:0"));
    return *skin->pTexture;
}

// What a player sees of the egg city's fight, frame by frame, never shows
// the debug picture: its huge bolts, like every shot, wear their own
// picture from the frame that brings them.
TEST(WaveDrawingTest, APlayerSeesNoDebugPictureInTheEggCitysFight)
{
    constexpr int EGG_CITY = 59;
    constexpr double SECONDS = 45;
    WaveRun run(EGG_CITY, {.kind = GameSetup::Kind::SOLO, .bFirstClientShows = true}, WaveRun::Ships::IN_PLAY);
    Texture& debug = debugPicture();
    int frames = 0;
    bool bFired = false;
    int shown = 0;
    double firstSeen = -1;
    while (run.fightTime() < SECONDS && run.fighting()) {
        run.game.step();
        debug.lastUsedFrame = INT_MIN;
        run.game.drawClient(0);
        if (++frames % 10 == 0)
            bFired = bFired || run.count("BulletBolt2Huge") > 0;
        if (debug.lastUsedFrame != INT_MIN && shown++ == 0)
            firstSeen = run.fightTime();
    }
    EXPECT_GT(frames, 60 * 30) << "the fight lasted";
    EXPECT_TRUE(bFired) << "the city fired its huge bolts";
    EXPECT_EQ(shown, 0) << "frames showing it, the first at " << firstSeen << " s";
}

}  // namespace
