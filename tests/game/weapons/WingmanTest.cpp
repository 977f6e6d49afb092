#include "WeaponsFixture.h"

#include "engine/base/EngineCore.h"
#include "engine/net/NetRole.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/NetRandom.h"
#include "engine/object/Packet.h"
#include "game/core/GameClient.h"
#include "game/weapons/BulletFast.h"
#include "game/weapons/Wingman.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <set>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

class WingmanTest : public WeaponsTest {
protected:
    Wingman* createWingman()
    {
        RoleScope scope(game.host());
        hostController().rpc_local_createWingman();
        return hostController().getWingman();
    }
    // Steps, noting every wingman shot that appears.
    void collectShots(int frames, std::set<int>& seen)
    {
        for (int frame = 0; frame < frames; ++frame) {
            game.step();
            for (GameObject* shot : shots())
                if (dynamic_cast<BulletWingman*>(shot) && shot->playerOwnerOrNull() == hostPlayer())
                    seen.insert(shot->objectUID);
        }
    }
};

TEST_F(WingmanTest, ItEntersFromBehindTakesPlacesBehindTheShipAndFiresOnlyWithItsOwner)
{
    Wingman* wingman = createWingman();
    ASSERT_NE(wingman, nullptr);
    EXPECT_EQ(hostController().wingmen->firstChild, wingman);
    game.step(3 * 60 + 5);
    const float bottom = hostController().getPlayRect()[3];
    EXPECT_NEAR(wingman->position.x, 0, 0.5f);
    EXPECT_NEAR(wingman->position.y, 1.2f * bottom, 0.5f) << "just beyond the rear edge";

    // Where it stands when the first shot of a burst is due: at its place.
    std::set<int> seen;
    int places = 0;
    int previous = wingman->state;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        collectShots(1, seen);
        if (previous == Wingman::STATE_REPOSITION && wingman->state != Wingman::STATE_REPOSITION) {
            const Vec3 fromShip = wingman->position - shipPosition();
            EXPECT_NEAR(fromShip.length(), Wingman::PLACE_DISTANCE, 2.0f) << frame;
            EXPECT_LT(fromShip.y, -Wingman::PLACE_DISTANCE * std::sin(PI / 16) + 1) << "behind the ship";
            ++places;
        }
        previous = wingman->state;
    }
    EXPECT_GE(places, 3);
    EXPECT_TRUE(seen.empty()) << "no shot while its player holds no fire";

    holdFire(true);
    collectShots(3 * 60, seen);
    holdFire(false);
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(seen.size() % 4, 0u) << "four bullets a shot";
}

// The host draws each new place from the engine's own generator and the
// move call carries it to the clients; of the shared generator a
// reposition takes the burst's length alone.
TEST_F(WingmanTest, TheHostDrawsItsPlacesFromTheEnginesGenerator)
{
    Wingman* wingman = createWingman();
    game.step(int(3.5 * 60));
    ASSERT_EQ(wingman->state, Wingman::STATE_ENTRY) << "standing at its entry, no flight under way";
    constexpr uint32_t SEED = 12345;
    const float draw = float((SEED * 214013u + 2531011u) >> 16) / 65536.0f;
    const Vec3 pivot = shipPosition();
    const Vec3 place = pivot + GameObject::angleToDirection(Wingman::placeAngle(hostController().viewAngle, draw)) *
                                   Wingman::PLACE_DISTANCE;
    NetRandom afterTheBurst = game.host().netRandom;
    {
        RoleScope scope(game.host());
        EveryPeerGuard drawsAsEveryPeer;
        afterTheBurst.getI(4);
    }
    for (NetRole* peer : game.peers())
        on(*peer, wingman)->state = Wingman::STATE_REPOSITION;
    {
        RoleScope scope(game.host());
        oxaRandomSeed = SEED;
        wingman->rpc_local_onStateChange();
    }
    EXPECT_EQ(game.host().netRandom, afterTheBurst);
    game.step(62);
    for (NetRole* peer : game.peers())
        EXPECT_NEAR((on(*peer, wingman)->position - place).length(), 0.0f, 1.0f);
}

// The shot patterns alternate between wide and narrow pairs.
TEST(WingmanShots, AlternateBetweenWideAndNarrowPairs)
{
    const auto even = Wingman::shotOffsets(2);
    const auto odd = Wingman::shotOffsets(1);
    EXPECT_EQ(even[0].y - even[1].y, 16);
    EXPECT_EQ(even[2].y - even[3].y, 32);
    EXPECT_EQ(odd[0].y - odd[1].y, 24);
    EXPECT_EQ(odd[2].y - odd[3].y, 40);
    for (float draw : {0.0f, 0.5f, 0.99999f}) {
        const float a = Wingman::placeAngle(PI / 2, draw);
        EXPECT_LT(std::sin(a), -std::sin(PI / 16) + 1e-4f) << draw;
    }
}

// The peers share the wingman and every one of its shots at every network
// tick, while its player holds fire and after: each shot of a burst takes
// its own pair pattern on every peer.
TEST_F(WingmanTest, HostAndClientAgreeOnTheWingmanAndItsShots)
{
    Wingman* wingman = createWingman();
    EXPECT_EQ(game.runInAgreement(150), "");
    std::vector<std::set<int>> seen(game.peers().size());
    holdFire(true);
    for (int frame = 0; frame < 2 * 60 + 180; ++frame) {
        if (frame == 2 * 60)
            holdFire(false);
        ASSERT_EQ(game.stepAndCompare(), "") << frame;
        for (size_t p = 0; p < seen.size(); ++p) {
            const OxaBase* list = HeadlessGame::rootOf(*game.peers()[p])->gameController->playerShots;
            for (BasicLink* link = list->firstChild; link; link = link->next)
                if (dynamic_cast<BulletWingman*>(static_cast<OxaBase*>(link)))
                    seen[p].insert(static_cast<OxaBase*>(link)->objectUID);
        }
    }
    EXPECT_FALSE(seen[0].empty());
    for (size_t p = 1; p < seen.size(); ++p)
        EXPECT_EQ(seen[p], seen[0]) << "peer " << p;
    for (NetRole* peer : game.peers())
        EXPECT_EQ(on(*peer, wingman)->playerOwnerOrNull()->objectUID, hostPlayer()->objectUID);
}

// The host's call, as the client receives it.
void receiveFromHost(GameClient& client, RPC& call)
{
    const std::unique_ptr<Packet> command = HeadlessGame::callCommand(client, call);
    RoleScope scope(client);
    client.processCommands(*command);
}

// A host may end the wingman as any other child of its list: the client's
// game lets go of it, and a later call to end the wingman, or the game's
// own end, touches nothing that has gone.
TEST_F(WingmanTest, AWingmanEndedAnotherWayLeavesNothingBehind)
{
    createWingman();
    game.step(10);
    GameClient& client = game.client(0);
    GameController& clientController = controller(client);
    ASSERT_NE(clientController.getWingman(), nullptr);

    OxaBase::RPC_local_deleteAllChildren deletion;
    deletion.target = clientController.wingmen;
    receiveFromHost(client, deletion);
    game.step(10);
    EXPECT_EQ(clientController.getWingman(), nullptr);
    EXPECT_EQ(clientController.wingmen->firstChild, nullptr);

    GameController::RPC_local_destroyWingman end;
    end.target = &clientController;
    receiveFromHost(client, end);
    game.step(10);
    EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE);
}

// A wingman joins a solo game when its second star system begins; a
// network game has none.
TEST(WingmanGame, JoinsASoloGameAtTheStartOfTheSecondStarSystem)
{
    struct Case {
        GameSetup setup;
        bool bExpected;
    };
    for (const Case& c : {Case{{.startWave = 10}, true}, Case{{.startWave = 0}, false},
                          Case{{.kind = GameSetup::Kind::NETWORK, .startWave = 10}, false}}) {
        SCOPED_TRACE(c.setup.startWave);
        HeadlessGame game(c.setup);
        ASSERT_TRUE(game.join());
        game.step(10 * 60);
        for (NetRole* peer : game.peers())
            EXPECT_EQ(HeadlessGame::rootOf(*peer)->gameController->getWingman() != nullptr, c.bExpected);
    }
}

}  // namespace
