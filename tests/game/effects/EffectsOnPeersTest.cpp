/*
 * Runs a headless network game and compares what the host and a client get when each spawns the
 * same particle burst. The helper takes on the given peer's role and adds the burst to that peer's
 * own upper effect list, so the test can check the returned pointer, the list and the later
 * agreement between peers.
 */
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ParticleBurst.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

namespace {

constexpr float TWO_PI = 6.2831855f;

ParticleBurst* spawnBurstOn(NetRole& role)
{
    // Stays in force until the function returns, so the spawn below runs in this role.
    RoleScope scope(role);
    OxaBase* list = HeadlessGame::rootOf(role)->gameController->upperEffects;
    return effects::spawnEffect<ParticleBurst>(list, 5, Vec3(), Cone{10, 20, 0, TWO_PI}, 1.0f, 1.0f, 0xFFFFFFFFu,
                                               effects::FrameList(), 1.0, 1.0);
}

// A pure host shows nothing: its tree never holds an effect, while a client
// makes its own without the peers' states parting.
TEST(EffectsOnPeersTest, TheHostMakesNoEffectsAndAClientsEffectsStayItsOwn)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    // Counted before the spawn, so the check holds whatever number the list starts with.
    const int hostEffects = HeadlessGame::rootOf(game.host())->gameController->upperEffects->countChildren();
    EXPECT_EQ(spawnBurstOn(game.host()), nullptr);
    EXPECT_EQ(HeadlessGame::rootOf(game.host())->gameController->upperEffects->countChildren(), hostEffects);

    ParticleBurst* burst = spawnBurstOn(game.client(0));
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getParent(), HeadlessGame::rootOf(game.client(0))->gameController->upperEffects);
    EXPECT_FALSE(burst->isValidUID()) << "never registered";
    EXPECT_EQ(game.runInAgreement(30), "");
}

}  // namespace
