#include "WeaponsFixture.h"

#include "engine/media/Quad.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/weapons/AddonHalo.h"
#include "game/weapons/BulletBolt.h"
#include "game/effects/RingSkin.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

class HaloTest : public WeaponsTest {
protected:
    HaloTest() { bShedHalo = false; }

    std::vector<AddonHalo*> halos(NetRole& peer)
    {
        std::vector<AddonHalo*> found;
        const PlayerObject* copy = on(peer, &ship());
        for (BasicLink* link = copy->addons->firstChild; link; link = link->next)
            if (auto* halo = dynamic_cast<AddonHalo*>(static_cast<OxaBase*>(link)); halo && !link->bDead)
                found.push_back(halo);
        return found;
    }
    // A still enemy bolt on the ship.
    void boltOnShip()
    {
        const Vec3 at = shipPosition();
        launch<BulletBolt1>(hostController().enemyShots,
                            [&](BulletBolt1& bolt) { bolt.rpc_local_fire(at.x, at.y, 0.0f, 0.0f, 0.0f); });
    }
};

// A ship that enters the field is protected for three seconds from its
// entry; a hit then does nothing, a hit afterwards kills.
TEST_F(HaloTest, AShipEnteringTheFieldIsProtectedForThreeSeconds)
{
    ASSERT_EQ(halos(game.host()).size(), 1u) << "the ship flew in at the fixture's start";
    const AddonHalo& halo = *halos(game.host())[0];
    EXPECT_TRUE(halo.bShieldsShip);
    EXPECT_TRUE(halo.bDrawnBehind);
    EXPECT_NEAR(halo.timeLeft, 2.0, 0.05) << "a second of it went on flying in";
    game.step(10);
    for (NetRole* peer : game.peers())
        EXPECT_EQ(halos(*peer).size(), 1u);

    boltOnShip();
    game.step(5);
    EXPECT_EQ(ship().state, PlayerObject::STATE_ALIVE) << "the halo shields the ship";
    game.step(2 * 60);
    EXPECT_TRUE(halos(game.host()).empty());
    game.step(10);
    for (NetRole* peer : game.peers())
        EXPECT_TRUE(halos(*peer).empty()) << "the removal reaches every peer";

    boltOnShip();
    game.step(5);
    EXPECT_NE(ship().state, PlayerObject::STATE_ALIVE) << "without the halo a hit kills";
}

// Every peer present from a halo's start counts its time down alike: a
// split between two of them is caught.
class HaloNetworkTest : public WeaponsTest {
protected:
    HaloNetworkTest() : WeaponsTest({.kind = GameSetup::Kind::NETWORK, .players = 2}) { bShedHalo = false; }
};

TEST_F(HaloNetworkTest, ASplitOfTheTimeLeftBetweenPresentPeersIsCaught)
{
    const AddonHalo* halo = launch<AddonHalo>(ship().addons, [&](AddonHalo& created) {
        created.rpc_local_construct(hostPlayer(), 60.0);
    });
    ASSERT_EQ(game.runInAgreement(10), "");
    AddonHalo* copy = on(game.client(1), halo);
    ASSERT_NE(copy, nullptr);
    copy->timeLeft += 0.3;
    const std::string difference = game.runInAgreement(2);
    EXPECT_NE(difference.find("AddonHalo"), std::string::npos) << difference;
    EXPECT_NE(difference.find("since its start"), std::string::npos) << difference;
}

// A replay compares the values compared apart as well: a recorded client
// whose halo's time parts from the host's after the recording began is
// not rebuilt, and one that holds the host's is.
class HaloReplayTest : public HaloNetworkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HaloReplayTest, AReplayComparesTheTimeLeft)
{
    const bool bStray = GetParam();
    const std::string file = testUserFolder() + "halo.traffic";
    game.recordClient(1, file);
    ASSERT_EQ(game.runInAgreement(2), "");
    const AddonHalo* halo = launch<AddonHalo>(ship().addons, [&](AddonHalo& created) {
        created.rpc_local_construct(hostPlayer(), 60.0);
    });
    ASSERT_EQ(game.runInAgreement(5), "");
    if (bStray)
        on(game.client(1), halo)->timeLeft += 0.3;
    game.step(30);
    game.compareAll();
    int compared = 0;
    const std::string difference = game.replay(file, compared);
    if (bStray) {
        EXPECT_NE(difference.find(": replayed "), std::string::npos) << difference;
    } else {
        EXPECT_EQ(difference, "");
        EXPECT_GE(compared, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(StrayOrNot, HaloReplayTest, ::testing::Bool());

// A player who joins while a ship is shielded takes the halo from the
// host's copy: from then on the newcomer draws its ring in the owner's frame
// and counts down from the host's time, and every peer agrees throughout.
class HaloCopyTest : public WeaponsTest {
protected:
    HaloCopyTest() : WeaponsTest({.kind = GameSetup::Kind::NETWORK, .players = 1, .bFirstClientShows = true})
    {
        bShedHalo = false;
    }
};

TEST_F(HaloCopyTest, ANewcomerDrawsTheHaloItReceivesByCopy)
{
    constexpr double LONG = 60;
    constexpr float NEAR_SHIP = 50;
    const AddonHalo* halo = launch<AddonHalo>(ship().addons, [&](AddonHalo& created) {
        created.rpc_local_construct(hostPlayer(), LONG);
    });
    game.step(10);
    game.addLatePlayer(true);
    for (int frame = 0; frame < 600 && !game.everyoneJoined(); ++frame) {
        ASSERT_EQ(game.stepAndCompare(), "");
        // Wherever the newcomer draws the halo, it stands round the ship.
        const AddonHalo* held = on(game.client(1), halo);
        const PlayerObject* shipHeld = on(game.client(1), &ship());
        if (held && shipHeld) {
            EXPECT_LT((held->glow.position - shipHeld->position).length(), NEAR_SHIP) << "frame " << frame;
        }
    }
    ASSERT_TRUE(game.everyoneJoined());
    ASSERT_EQ(game.runInAgreement(10), "");
    const AddonHalo* copy = on(game.client(1), halo);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->timeLeft, halo->timeLeft, 0.25) << "the host's time, not a fresh start";

    Texture& ring = *static_cast<Quad*>(OXA->resourceManager->find(true, u"ringA:0"))->pTexture;
    ring.lastUsedFrame = INT_MIN;
    game.drawClient(1);
    EXPECT_NE(ring.lastUsedFrame, INT_MIN) << "the newcomer draws the ring in the first player's frame";
}

// Every player's ship flies in within a ring of that player's own: each
// peer builds the halo's ring from the frame of "ringA" numbered by the
// owner's player id.
TEST(HaloRingTest, EachPlayersHaloRingsTheShipInThatPlayersFrame)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 4});
    ASSERT_TRUE(game.join());
    const auto halosOf = [](NetRole& peer) {
        std::vector<const AddonHalo*> found;
        for (BasicLink* link = HeadlessGame::rootOf(peer)->gameController->ships->firstChild; link; link = link->next)
            if (const auto* ship = dynamic_cast<const PlayerObject*>(static_cast<OxaBase*>(link)))
                for (BasicLink* addon = ship->addons->firstChild; addon; addon = addon->next)
                    if (const auto* halo = dynamic_cast<const AddonHalo*>(static_cast<OxaBase*>(addon)))
                        found.push_back(halo);
        return found;
    };
    {
        RoleScope scope(game.host());
        for (BasicLink* link = HeadlessGame::rootOf(game.host())->gameController->ships->firstChild; link;
             link = link->next) {
            auto* ship = static_cast<PlayerObject*>(static_cast<OxaBase*>(link));
            auto* halo = new AddonHalo;
            GameController::registerNew(halo);
            halo->rpc_local_construct(ship->playerOwnerOrNull(), 60.0);
            halo->rpc_local_netPostReplicate();
            halo->rpc_local_netPostInitialState();
            ship->addons->rpc_local_addChild(halo);
        }
    }
    game.step(10);
    std::vector<int32_t> players;
    for (NetRole* peer : game.peers()) {
        RoleScope scope(*peer);
        const std::vector<const AddonHalo*> halos = halosOf(*peer);
        ASSERT_GE(halos.size(), 4u);
        for (const AddonHalo* halo : halos) {
            const int32_t player = halo->playerOwnerOrNull()->playerID;
            SCOPED_TRACE(testing::Message() << "player " << player);
            players.push_back(player);
            const auto* frame = dynamic_cast<const Quad*>(
                OXA->resourceManager->find(false, u"ringA:" + std::u16string(1, char16_t(u'0' + player))));
            ASSERT_NE(frame, nullptr) << "the player's frame";
            const auto* ring = static_cast<const RingSkin*>(halo->pSkin);
            EXPECT_EQ(ring->pTexture, frame->pTexture);
            EXPECT_EQ(ring->v0, frame->v0);
            EXPECT_EQ(ring->v1, frame->v1);
        }
    }
    std::sort(players.begin(), players.end());
    EXPECT_EQ(std::unique(players.begin(), players.end()) - players.begin(), 4) << "four players, four frames";
}

}  // namespace
