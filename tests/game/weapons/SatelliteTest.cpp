#include "WeaponsFixture.h"

#include "engine/object/SavegamePacket.h"
#include "game/core/Dock.h"
#include "game/core/GameResources.h"
#include "game/weapons/BulletFast.h"
#include "game/weapons/SatelliteBullets.h"
#include "game/weapons/SatelliteWeapons.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int KEY_M = 50;

class SatelliteTest : public WeaponsTest {
protected:
    explicit SatelliteTest(GameSetup setup = {}) : WeaponsTest(setup) {}

    Satellite* freeSatelliteAt(int32_t type, const Vec3& at) { return releaseSatelliteAt(game.host(), type, at); }
    Dock* dock(int index)
    {
        BasicLink* link = ship().docks->firstChild;
        for (int i = 0; i < index; ++i)
            link = link->next;
        return static_cast<Dock*>(static_cast<OxaBase*>(link));
    }
    // A satellite of the type caught by the ship's first dock.
    SatelliteWeapon* dockedSatellite(int32_t type)
    {
        auto* satellite = static_cast<SatelliteWeapon*>(freeSatelliteAt(type, dock(0)->position));
        game.step(3);
        return satellite;
    }
    void holdSatelliteFire(bool bHeld)
    {
        if (bHeld)
            game.input(0).holdKey(KEY_M);
        else
            game.input(0).releaseKey(KEY_M);
    }
    // The frames, counted from the first, in which the satellite fired.
    std::vector<int> shotFrames(const SatelliteWeapon& satellite, int frames)
    {
        std::vector<int> found;
        int fired = satellite.shotsFired;
        for (int frame = 0; frame < frames; ++frame) {
            game.step();
            if (satellite.shotsFired != fired)
                found.push_back(frame);
            fired = satellite.shotsFired;
        }
        return found;
    }
    template <class T>
    int countShots()
    {
        int count = 0;
        for (GameObject* shot : shots())
            count += dynamic_cast<T*>(shot) ? 1 : 0;
        return count;
    }
};

TEST_F(SatelliteTest, TheShipCatchesAFreeSatelliteIntoItsNearestFreeDock)
{
    Satellite* satellite = freeSatelliteAt(2, dock(0)->position + Vec3(5, 0, 0));
    game.step(3);

    ASSERT_EQ(dock(0)->getSatellite(), satellite);
    EXPECT_EQ(satellite->getDock(), dock(0));
    EXPECT_EQ(satellite->playerOwnerOrNull(), hostPlayer());
    EXPECT_EQ(hostController().freeSatellites->firstChild, nullptr);
    game.step(90);
    EXPECT_NEAR((satellite->position - dock(0)->position).length(), 0.0f, 0.5f)
        << "a second after the catch it sits on its dock";
    EXPECT_FALSE(satellite->bDead) << "a docked satellite does not expire";
}

// The host catches a satellite inside the dock picture's bounds: a circle
// through the corners of its 48 x 48 frame.
TEST_F(SatelliteTest, ADockCatchesWithinItsPicturesBounds)
{
    EXPECT_NEAR(dock(0)->boundsRadius, 24 * std::sqrt(2.0f), 0.01f);
    const struct {
        float away;
        bool bCaught;
    } cases[] = {{36, false}, {30, true}};
    for (const auto& c : cases) {
        const Vec3 at = dock(0)->position + Vec3(0, c.away, 0);
        Satellite* satellite = freeSatelliteAt(1, at);
        {
            RoleScope scope(game.host());
            satellite->rpc_local_setMotion(at.x, at.y, Unsent(at.z), 0.0f, 0.0f, Unsent(0));
        }
        game.step(3);
        EXPECT_EQ(dock(0)->getSatellite() == satellite, c.bCaught) << c.away;
    }
}

// A dock stands at its offset, turned with the view, from the ship's target:
// where the ship is before its recoil. A jump moves the target at once and
// the ship's own place only at the ship's next tick.
TEST_F(SatelliteTest, ADockStandsAtItsTurnedOffsetFromTheShipsTarget)
{
    const struct {
        float viewAngle;
        Vec3 target;
        // The inner port-side dock's (-20, 50), turned.
        Vec3 turnedOffset;
    } cases[] = {
        {std::numbers::pi_v<float> / 2, {-100, 40, 0}, {-50, -20, 0}},
        {std::numbers::pi_v<float>, {60, -30, 0}, {20, -50, 0}},
    };
    RoleScope scope(game.host());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewAngle);
        hostController().viewAngle = c.viewAngle;
        ship().rpc_local_jumpTo(c.target.x, c.target.y, Unsent(0));
        ASSERT_NE(ship().position.x, c.target.x) << "the ship itself has not moved yet";
        dock(0)->tick(0, 1.0 / 60);
        EXPECT_NEAR(dock(0)->position.x, c.target.x + c.turnedOffset.x, 1e-3f);
        EXPECT_NEAR(dock(0)->position.y, c.target.y + c.turnedOffset.y, 1e-3f);
    }
}

// Every peer, the host too, which draws nothing, shows the docks that would
// take the nearest satellite: the nearest of them chosen, in the picture's
// second frame and turning, the others offered in its first. A locked dock,
// and every dock once the satellite has gone, hides and stands still.
TEST_F(SatelliteTest, EveryPeerShowsTheDocksThatWouldTakeTheNearestSatellite)
{
    ASSERT_TRUE(dock(1)->bDisabled) << "the outer port-side wing is locked";
    freeSatelliteAt(1, dock(0)->position + Vec3(0, 60, 0));
    constexpr int FRAMES = 30;
    game.step(FRAMES);
    for (NetRole* peer : game.peers()) {
        SCOPED_TRACE(peer->isServer() ? "host" : "client");
        const struct {
            int index;
            int32_t mode;
            int frame;
        } cases[] = {{0, Dock::DISPLAY_CHOSEN, 1}, {2, Dock::DISPLAY_AVAILABLE, 0}, {1, Dock::DISPLAY_HIDDEN, 0}};
        for (const auto& c : cases) {
            const Dock* shown = on(*peer, dock(c.index));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->displayMode, c.mode) << c.index;
            EXPECT_EQ(shown->bHidden, c.mode == Dock::DISPLAY_HIDDEN) << c.index;
            EXPECT_EQ(shown->pSkin, findSkin(u"dock", c.frame)) << c.index;
        }
        EXPECT_EQ(on(*peer, dock(0))->rotation.z, dock(0)->rotation.z);
        EXPECT_EQ(on(*peer, dock(2))->rotation.z, 0) << "an offered dock does not turn";
    }
    EXPECT_NEAR(dock(0)->rotation.z, Dock::SPIN_RATE * FRAMES / 60.0f, Dock::SPIN_RATE * 3 / 60.0f);

    {
        RoleScope scope(game.host());
        hostController().freeSatellites->rpc_local_deleteAllChildren();
    }
    game.step(2);
    const float turned = dock(0)->rotation.z;
    game.step(10);
    for (int index : {0, 2}) {
        EXPECT_EQ(dock(index)->displayMode, Dock::DISPLAY_HIDDEN) << index;
        EXPECT_TRUE(dock(index)->bHidden) << index;
    }
    EXPECT_EQ(dock(0)->rotation.z, turned) << "it stops turning where it was";
}

TEST_F(SatelliteTest, AFarSatelliteDriftsBouncesAndExpires)
{
    const auto& rect = hostController().playRect;
    Satellite* satellite = freeSatelliteAt(0, {rect[2] - 1, rect[1] - 1, 0});
    {
        RoleScope scope(game.host());
        satellite->rpc_local_setMotion(rect[2] - 1, rect[1] - 1, Unsent(0), 150.0f, 150.0f, Unsent(0));
    }
    game.step(10);
    EXPECT_LT(satellite->velocity.x, 0) << "turned at the right edge";
    EXPECT_LT(satellite->velocity.y, 0) << "and at the top in the same tick";
    EXPECT_EQ(dock(0)->getSatellite(), nullptr);
    game.step(int(Satellite::LIFETIME * 60));
    EXPECT_EQ(hostController().freeSatellites->firstChild, nullptr) << "gone after 15 seconds";
}

TEST_F(SatelliteTest, DyingReleasesTheSatelliteForAFullLifetimeAway)
{
    Satellite* satellite = dockedSatellite(1);
    ASSERT_TRUE(satellite->isDocked());
    {
        RoleScope scope(game.host());
        satellite->lifetime = 1;
        ship().rpc_local_gotoState(PlayerObject::STATE_DYING, 0.0);
    }
    game.step();
    EXPECT_FALSE(satellite->isDocked());
    EXPECT_EQ(dock(0)->getSatellite(), nullptr);
    EXPECT_EQ(satellite->parent, hostController().freeSatellites);
    EXPECT_NEAR(satellite->lifetime, Satellite::LIFETIME, 0.05);
    EXPECT_GE(satellite->velocity.length(), 99.0f);
}

// Each type's trigger: the spin-up before the first shot, the interval
// while held, and its projectile.
TEST_F(SatelliteTest, EachTypeFiresItsShotsWhileTheSatelliteFireIsHeld)
{
    struct Case {
        int32_t type;
        int firstFrame;
        int gap;
        int frames;
    };
    for (const Case& c : {Case{0, 45, 6, 70}, Case{1, 15, 6, 40}, Case{2, 0, 60, 130}, Case{3, 0, 0, 200}}) {
        SCOPED_TRACE(c.type);
        SatelliteWeapon* satellite = dockedSatellite(c.type);
        ASSERT_TRUE(satellite->isDocked());
        const int32_t statBefore = hostController().waveStats.satelliteShotsFired;
        holdSatelliteFire(true);
        const std::vector<int> frames = shotFrames(*satellite, c.frames);
        holdSatelliteFire(false);
        ASSERT_FALSE(frames.empty());
        EXPECT_NEAR(frames[0], c.firstFrame, 2);
        if (c.gap == 0) {
            EXPECT_EQ(frames.size(), 1u) << "one rocket a press";
        }
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_EQ(frames[i] - frames[i - 1], c.gap);
        EXPECT_EQ(hostController().waveStats.satelliteShotsFired - statBefore, int32_t(frames.size()));
        game.step(60);
        RoleScope scope(game.host());
        dock(0)->rpc_local_dockSatellite(static_cast<Satellite*>(nullptr));
        hostController().freeSatellites->rpc_local_deleteAllChildren();
        hostController().playerShots->rpc_local_deleteAllChildren();
        game.step();
    }
}

TEST_F(SatelliteTest, EachTypeLaunchesItsOwnProjectile)
{
    dockedSatellite(0);
    holdSatelliteFire(true);
    game.step(50);
    EXPECT_GE(countShots<BulletMicrogun>(), 1);
    holdSatelliteFire(false);
    game.step(30);
    {
        RoleScope scope(game.host());
        dock(0)->rpc_local_dockSatellite(static_cast<Satellite*>(nullptr));
    }
    freeSatelliteAt(2, dock(0)->position);
    game.step(3);
    holdSatelliteFire(true);
    game.step(2);
    EXPECT_EQ(countShots<BulletFluGlop>(), 1);
}

TEST_F(SatelliteTest, APressShorterThanTheSpinUpFiresNothing)
{
    SatelliteWeapon* microgun = dockedSatellite(0);
    holdSatelliteFire(true);
    EXPECT_TRUE(shotFrames(*microgun, 40).empty());
    holdSatelliteFire(false);
    game.step(2);
    EXPECT_EQ(microgun->holdTime, 0);
    EXPECT_EQ(microgun->shotsFired, 0);
}

TEST_F(SatelliteTest, TheRocketSatelliteIsGoneAfterItsThirdRocketAndItsDockIsFree)
{
    dockedSatellite(3);
    // A first rocket waits three seconds from the start of the game.
    game.step(3 * 60);
    for (int press = 0; press < 3; ++press) {
        ASSERT_NE(dock(0)->getSatellite(), nullptr) << press;
        holdSatelliteFire(true);
        game.step(5);
        holdSatelliteFire(false);
        game.step(3 * 60);
    }
    EXPECT_EQ(dock(0)->getSatellite(), nullptr);
}

// A microgun's barrels take turns: side, middle, other side, middle.
TEST(SatelliteBarrels, RepeatMinusOneZeroOneZero)
{
    std::vector<int32_t> barrels;
    for (int32_t counter = 0; counter < 8; ++counter)
        barrels.push_back(SatelliteMicrogun::barrelOf(counter));
    EXPECT_EQ(barrels, (std::vector<int32_t>{-1, 0, 1, 0, -1, 0, 1, 0}));
}

// What a peer sends is checked before it runs: a satellite bonus must name
// a satellite type, and a dock takes only a free satellite.
TEST_F(SatelliteTest, ASatelliteTypeOrDockingFromAPeerOutsideTheTableIsRefused)
{
    for (int32_t value : {-1, 4, 99}) {
        PlayerInfo::RPC_local_giveBonus call;
        call.target = hostPlayer();
        call.arguments = {PlayerInfo::BONUS_SATELLITE, value};
        EXPECT_FALSE(call.isAcceptable()) << value;
    }
    PlayerInfo::RPC_local_giveBonus valid;
    valid.target = hostPlayer();
    valid.arguments = {PlayerInfo::BONUS_SATELLITE, 3};
    EXPECT_TRUE(valid.isAcceptable());

    Satellite* docked = dockedSatellite(0);
    ASSERT_TRUE(docked->isDocked());
    RoleScope scope(game.host());
    EXPECT_FALSE(dock(2)->isDockable(docked));
    EXPECT_TRUE(dock(2)->isDockable(nullptr));
}

// A savegame whose satellite names another dock than the one that reads it
// is refused, and that dock stays free.
TEST_F(SatelliteTest, ASavedSatelliteOfAnotherDockIsRefused)
{
    Satellite* docked = dockedSatellite(1);
    ASSERT_EQ(docked->getDock(), dock(0));
    RoleScope scope(game.host());
    SavegamePacket packet;
    packet.doObjectID(hostPlayer());
    packet.doObjectID(dock(0));
    packet.doObjectID(dock(2));
    OxaBase* written = docked;
    packet.doPointer2(written);
    packet.rewindToRead();

    packet.doObjectID(hostPlayer());
    packet.doObjectID(dock(0));
    dock(2)->serializeGameState(false, packet);
    EXPECT_TRUE(packet.isFailed());
    EXPECT_EQ(dock(2)->getSatellite(), nullptr);
    EXPECT_EQ(dock(0)->getSatellite(), docked);
}

class SatelliteNetworkTest : public SatelliteTest {
protected:
    SatelliteNetworkTest() : SatelliteTest({.kind = GameSetup::Kind::NETWORK, .players = 2}) {}
};

// Globs in flight may trail on the clients by a tick: the peers are
// compared once they have gone.
TEST_F(SatelliteNetworkTest, EveryPeerSeesTheCatchAndTheShots)
{
    SatelliteWeapon* flugun = dockedSatellite(2);
    game.step(70);
    for (NetRole* peer : game.peers()) {
        const Dock* copy = on(*peer, dock(0));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->getSatellite(), nullptr);
    }
    holdSatelliteFire(true);
    game.step(70);
    holdSatelliteFire(false);
    game.step(4 * 60);
    EXPECT_TRUE(shots().empty()) << "the globs have left the field";
    EXPECT_EQ(game.compareAll(), "");
    for (NetRole* peer : game.peers())
        EXPECT_EQ(on(*peer, flugun)->shotsFired, flugun->shotsFired);
    EXPECT_EQ(flugun->shotsFired, 2);
}

// The peers present from a dock's start show it and turn it alike: a split
// of its mode or of its turn between two of them is caught.
TEST_F(SatelliteNetworkTest, ASplitOfADocksModeOrTurnBetweenPresentPeersIsCaught)
{
    freeSatelliteAt(1, dock(0)->position + Vec3(0, 60, 0));
    ASSERT_EQ(game.runInAgreement(10), "");
    ASSERT_EQ(dock(0)->displayMode, Dock::DISPLAY_CHOSEN);
    const struct {
        const char* name;
        std::function<void(Dock&)> stray;
        const char* expected;
    } cases[] = {
        {"mode", [](Dock& d) { d.setDisplayMode(Dock::DISPLAY_AVAILABLE); }, "contents"},
        {"skin", [](Dock& d) { d.pSkin = findSkin(u"dock", 0); }, "pSkin"},
        {"turn", [](Dock& d) { d.rotation.z += 1; }, "rotation since its start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(game.compareAll(), "");
        Dock* copy = on(game.client(1), dock(0));
        const int32_t mode = copy->displayMode;
        const float turn = copy->rotation.z;
        c.stray(*copy);
        const std::string difference = game.compareAll();
        EXPECT_NE(difference.find(c.expected), std::string::npos) << difference;
        copy->setDisplayMode(mode);
        copy->rotation.z = turn;
    }
}

// A free satellite that runs out of time beside a chosen dock leaves the
// docks' display on every peer in the same frame.
TEST_F(SatelliteNetworkTest, EveryPeerHidesTheDocksAsAFreeSatelliteBesideThemExpires)
{
    Satellite* satellite = freeSatelliteAt(1, dock(0)->position + Vec3(0, 60, 0));
    ASSERT_EQ(game.runInAgreement(5), "");
    ASSERT_EQ(dock(0)->displayMode, Dock::DISPLAY_CHOSEN);
    satellite->lifetime = 0.1;
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_EQ(game.stepAndCompare(), "") << "frame " << frame;
    EXPECT_EQ(dock(0)->displayMode, Dock::DISPLAY_HIDDEN);
}

// The host's ship comes alive after flying in within its own tick, and the
// clients learn of it at the frame's end: in every frame, on every peer, a
// dock shows what the host's showed in that frame.
TEST_F(SatelliteNetworkTest, EveryPeerOffersTheDocksFromTheFrameInWhichTheShipComesBack)
{
    {
        RoleScope scope(game.host());
        ship().rpc_local_gotoState(PlayerObject::STATE_DYING, 0.0);
    }
    for (int frame = 0; frame < 4 * 60 && ship().state != PlayerObject::STATE_FLYING_IN; ++frame)
        game.step();
    ASSERT_EQ(ship().state, PlayerObject::STATE_FLYING_IN);
    freeSatelliteAt(1, dock(0)->position + Vec3(0, 60, 0));
    std::map<const NetRole*, std::map<int32_t, int32_t>> shown;
    for (int frame = 0; frame < 90; ++frame) {
        game.step();
        for (NetRole* peer : game.peers())
            shown[peer][peer->frameNumber] = on(*peer, dock(0))->displayMode;
    }
    ASSERT_EQ(dock(0)->displayMode, Dock::DISPLAY_CHOSEN);
    const std::map<int32_t, int32_t>& host = shown[&game.host()];
    for (NetRole* peer : game.peers()) {
        for (const auto& [frameNumber, mode] : shown[peer]) {
            if (const auto hosts = host.find(frameNumber); hosts != host.end())
                EXPECT_EQ(mode, hosts->second) << "frame " << frameNumber;
        }
    }
}

// Every peer shows the game, as on the players' own computers: what shows
// a satellite and the docks that offer themselves to it must come out the
// same on every peer, drawing or not. A free satellite of each type waits
// beside the first dock, which is chosen and spins, then is caught and
// fires, every network tick compared.
class SatelliteShownOnEveryPeerTest : public ::testing::TestWithParam<int32_t> {
protected:
    SatelliteShownOnEveryPeerTest()
        : game(quietSystemEnd({.kind = GameSetup::Kind::NETWORK, .players = 4, .bEveryPeerShows = true}))
    {
    }

    PlayerObject* hostShip() { return HeadlessGame::rootOf(game.host())->listPlayers().front()->getShip(); }
    // Compares every network tick of so many frames; the first difference.
    std::string compareFor(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            if (std::string difference = game.stepAndCompare(); !difference.empty())
                return difference;
        }
        return "";
    }

    HeadlessGame game;
};

TEST_P(SatelliteShownOnEveryPeerTest, EveryPeerAgreesWhileTheDocksOfferThemselvesAndTheSatelliteFires)
{
    ASSERT_TRUE(game.join());
    for (int frame = 0; frame < 4 * 60 && !(hostShip() && hostShip()->state == PlayerObject::STATE_ALIVE); ++frame)
        game.step();
    ASSERT_TRUE(hostShip() && hostShip()->state == PlayerObject::STATE_ALIVE);
    const auto* dock = static_cast<Dock*>(static_cast<OxaBase*>(hostShip()->docks->firstChild));
    // Above the dock, clear of the other players' docks beside it.
    const Vec3 beside = dock->position + Vec3(0, 2 * dock->boundsRadius, 0);
    Satellite* satellite = releaseSatelliteAt(game.host(), GetParam(), beside);
    ASSERT_EQ(compareFor(60), "") << "beside the dock";
    for (NetRole* peer : game.peers()) {
        const auto* shown = dynamic_cast<const Dock*>(peer->findObject(dock->objectUID));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->displayMode, Dock::DISPLAY_CHOSEN) << "every peer chooses the dock";
        EXPECT_EQ(shown->pSkin, findSkin(u"dock", 1)) << "in its second frame";
        EXPECT_GT(shown->rotation.z, 0) << "and turns it";
    }
    {
        RoleScope scope(game.host());
        satellite->rpc_local_setMotion(dock->position.x, dock->position.y, Unsent(dock->position.z), 0.0f, 0.0f,
                                       Unsent(0));
    }
    ASSERT_EQ(compareFor(60), "") << "caught";
    ASSERT_EQ(dock->getSatellite(), satellite);
    game.input(0).holdKey(KEY_M);
    EXPECT_EQ(compareFor(90), "") << "firing";
    game.input(0).releaseKey(KEY_M);
    EXPECT_GT(static_cast<SatelliteWeapon*>(satellite)->shotsFired, 0);
}

// The microgun, the flamethrower, the flu gun and the rocket.
INSTANTIATE_TEST_SUITE_P(EveryType, SatelliteShownOnEveryPeerTest, ::testing::Range(0, 4));

// No copy carries a chosen dock's turn: a player who joins while it turns
// chooses the same dock and turns it from where the newcomer finds it.
// Each peer's docks are its own look, and every peer agrees all the same,
// through the satellite's catch too.
TEST(DockTurnTest, ANewcomerAloneTurnsAChosenDockFromWhereItFindsIt)
{
    HeadlessGame game(quietSystemEnd({.kind = GameSetup::Kind::NETWORK, .players = 2, .bEveryPeerShows = true}));
    ASSERT_TRUE(game.join());
    auto hostShip = [&] { return HeadlessGame::rootOf(game.host())->listPlayers().front()->getShip(); };
    for (int frame = 0; frame < 4 * 60 && !(hostShip() && hostShip()->state == PlayerObject::STATE_ALIVE); ++frame)
        game.step();
    ASSERT_TRUE(hostShip() && hostShip()->state == PlayerObject::STATE_ALIVE);
    const auto* dock = static_cast<Dock*>(static_cast<OxaBase*>(hostShip()->docks->firstChild));
    Satellite* satellite = releaseSatelliteAt(game.host(), 1, dock->position + Vec3(0, 2 * dock->boundsRadius, 0));
    ASSERT_EQ(game.runInAgreement(3), "");
    ASSERT_EQ(dock->displayMode, Dock::DISPLAY_CHOSEN);

    ASSERT_EQ(game.joinLatePlayerInAgreement(), "");
    const auto* joined = dynamic_cast<Dock*>(game.client(game.clientCount() - 1).findObject(dock->objectUID));
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->displayMode, Dock::DISPLAY_CHOSEN) << "the newcomer chooses the dock too";
    EXPECT_GT(dock->rotation.z, joined->rotation.z) << "from the turn it found";
    EXPECT_EQ(game.runInAgreement(3), "");
    {
        RoleScope scope(game.host());
        satellite->rpc_local_setMotion(dock->position.x, dock->position.y, Unsent(dock->position.z), 0.0f, 0.0f,
                                       Unsent(0));
    }
    EXPECT_EQ(game.runInAgreement(20), "");
    EXPECT_EQ(dock->getSatellite(), satellite) << "the dock caught the satellite";
}

}  // namespace
