/*
 * Plays headless games and checks that the background the host's controller sets reaches its own
 * starfield context and that of a showing client. One test shoots its way from the boss through
 * the jump to the next chapter, the other makes the host's calls directly in low detail. Both
 * write the detail level before join() and look right after it whether the client has a hyperspace
 * starfield. The context references taken then stay bound, so later checks read the current state.
 */
#include "game/core/ContextStarfield.h"

#include "game/records/Global.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/effects/PlanetData.h"
#include "game/effects/Starfield.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"
#include "harness/ShootDown.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using State = GameController::State;

constexpr int FRAMES_PER_SECOND = 60;

GameController& controllerOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role)->gameController;
}

ContextStarfield& starfieldOf(const NetRole& role)
{
    return *controllerOf(role).starfieldContext;
}

uint32_t hyperspaceAlpha(const ContextStarfield& context)
{
    // The top byte of the colour is the alpha: 0x7F000000 gives 127. The context must have a
    // hyperspace starfield, which neither the host nor a low-detail client does.
    return context.hyperspaceStarfield->color >> 24;
}

// Steps until the host's controller enters the state, shooting down what
// the waves send.
bool runUntilState(HeadlessGame& game, int state, int planet)
{
    const GameController& host = controllerOf(game.host());
    // At most 300 * 60 = 18000 steps, so a state that never comes fails the caller's assertion
    // instead of looping for ever.
    for (int frame = 0; frame < 300 * FRAMES_PER_SECOND; ++frame) {
        // The planet is compared too because the same states come round again in each star system.
        // The check precedes the step, so a state already entered returns at once.
        if (host.state == state && host.planet == planet)
            return true;
        shootDownTargets(game.host());
        game.step();
    }
    return false;
}

// Every peer's background follows the game: the boss fight holds still, the
// jump to the next system races into hyperspace, and the new system arrives
// slowly in its own colour.
TEST(ContextStarfieldTest, TheBackgroundFollowsTheBossTheJumpAndTheArrival)
{
    // Wave index 9 is the tenth and last wave of planet 0, which puts the boss and the jump
    // directly ahead.
    HeadlessGame game({.startWave = 9, .bFirstClientShows = true});
    GLOBAL->configuration.detail = 1;
    ASSERT_TRUE(game.join());
    const ContextStarfield& host = starfieldOf(game.host());
    const ContextStarfield& client = starfieldOf(game.client(0));
    EXPECT_EQ(host.hyperspaceStarfield, nullptr) << "the host never draws";
    ASSERT_NE(client.hyperspaceStarfield, nullptr);

    ASSERT_TRUE(runUntilState(game, State::STATE_WAVE_START, 0));
    game.step();
    for (const ContextStarfield* peer : {&host, &client}) {
        EXPECT_EQ(peer->speed, 0.0f) << "a boss fight stands still";
        EXPECT_EQ(peer->starfield->speed.to, 0.0f);
    }

    // The planet already counts as the next one during the jump, hence 1 here and at the banner.
    ASSERT_TRUE(runUntilState(game, State::STATE_HYPERSPACE, 1));
    game.step(2 * FRAMES_PER_SECOND);
    EXPECT_EQ(host.speed, 3000.0f);
    EXPECT_EQ(client.starfield->speed.to, 3000.0f);
    EXPECT_EQ(client.hyperspaceStarfield->speed.to, 3000.0f);
    // Two of four seconds give 255 * 2 / 4 = 127.5; the tolerance of 8 allows for about an eighth
    // of a second.
    EXPECT_NEAR(double(hyperspaceAlpha(client)), 127.0, 8.0) << "half way into the four-second fade";

    ASSERT_TRUE(runUntilState(game, State::STATE_CHAPTER_BANNER, 1));
    game.step(4 * FRAMES_PER_SECOND);
    EXPECT_EQ(client.speed, 25.0f);
    EXPECT_EQ(client.starfield->style, PlanetData::getStarfieldStyle(1));
    EXPECT_EQ(hyperspaceAlpha(client), 0u) << "the hyperspace faded out again";
}

// In low detail a client has no hyperspace starfield; speed, direction and
// style still reach the starfield it has.
TEST(ContextStarfieldTest, LowDetailKeepsOnlyTheNormalStarfield)
{
    HeadlessGame game({.bFirstClientShows = true});
    GLOBAL->configuration.detail = 0;
    ASSERT_TRUE(game.join());
    const ContextStarfield& client = starfieldOf(game.client(0));
    EXPECT_EQ(client.hyperspaceStarfield, nullptr);
    {
        RoleScope scope(game.host());
        ContextStarfield& host = starfieldOf(game.host());
        host.rpc_local_setSpeed(3000.0f, true);
        host.rpc_local_setStyle(int32_t(Starfield::STYLE_GREEN));
        controllerOf(game.host()).rpc_local_setViewAngle(std::numbers::pi_v<float>, 1.0f);
    }
    game.step(10);
    EXPECT_EQ(client.starfield->speed.to, 3000.0f);
    EXPECT_EQ(client.starfield->style, int32_t(Starfield::STYLE_GREEN));
    // The angle was set on the controller, not on the context, and arrives as the starfield's
    // direction.
    EXPECT_NEAR(client.starfield->direction.to, std::numbers::pi, 1e-3);
}

}  // namespace
