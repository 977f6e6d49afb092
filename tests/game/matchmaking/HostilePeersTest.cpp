#include "engine/base/EngineCore.h"
#include "engine/base/StringUtil.h"
#include "engine/net/NetRole.h"
#include "engine/object/OxaBaseRef.h"
#include "engine/object/Packet.h"
#include "game/core/ContextHUD.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/core/Wave.h"
#include "game/weapons/Satellite.h"
#include "game/weapons/SatelliteWeapons.h"
#include "game/weapons/SuperWeapon.h"
#include "game/weapons/Weapon.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/core/MessageViewer.h"
#include "game/core/NavTarget.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/core/CollisionCircle.h"
#include "game/core/Dock.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/effects/SpeechBubble.h"
#include "game/effects/TextLine.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Kind = GameSetup::Kind;

// A copy of the object's state as a host sends it, with a change made for
// the writing alone and without the child list (children that a peer holds
// already cannot be listed again); in a full state, after its start.
std::unique_ptr<Packet> copyCommand(NetRole& role, OxaBase& object, const std::function<void(bool)>& change,
                                    bool bFullState = false)
{
    RoleScope scope(role);
    std::vector<BasicLink*> children;
    for (BasicLink* link = object.firstChild; link; link = link->next)
        children.push_back(link);
    for (BasicLink* child : children)
        object.removeChild(child);
    change(true);
    auto packet = std::make_unique<Packet>(Packet::FLAG_NETWORK);
    if (bFullState)
        role.writeFrameStart(*packet);
    uint8_t code = NetRole::COPYOBJ;
    int32_t id = object.objectUID;
    packet->doBits(code, NetRole::COMMAND_BITS);
    packet->doUInt(id);
    object.netSerializeContents(*packet);
    change(false);
    for (BasicLink* child : children)
        object.addChild(child);
    packet->setReceived(packet->getLength());
    return packet;
}

// The role takes the command as from its host; false when it drops it.
bool receive(NetRole& role, const std::unique_ptr<Packet>& command)
{
    RoleScope scope(role);
    return role.processCommands(*command);
}

// A change for copyCommand: the list holds the object too while it is
// written.
std::function<void(bool)> listing(OxaBase& list, OxaBase& object)
{
    return [&list, &object](bool on) {
        if (on)
            list.addChild(&object);
        else
            list.removeChild(&object);
    };
}

// A host's spawns of objects under the ids from the one given.
std::unique_ptr<Packet> namedSpawnCommand(const RuntimeClass& record, int32_t id, int count = 1)
{
    auto packet = std::make_unique<Packet>(Packet::FLAG_NETWORK);
    for (int32_t next = id; next < id + count; ++next) {
        uint8_t code = NetRole::SPAWNNAMED;
        packet->doBits(code, NetRole::COMMAND_BITS);
        const RuntimeClass* spawned = &record;
        packet->doClassID(spawned);
        packet->doUInt(next);
    }
    packet->setReceived(packet->getLength());
    return packet;
}

// An object the host spawned and listed nowhere, under an id of its own.
constexpr int32_t SPAWNED_ID = 0x7FFF0000;
OxaBase* spawnStranger(NetRole& role, const RuntimeClass& record)
{
    return receive(role, namedSpawnCommand(record, SPAWNED_ID)) ? role.findObject(SPAWNED_ID) : nullptr;
}

// A host can send a well-formed copy that names no controller, no list or
// no owner where the game cannot do without one: the client refuses it,
// keeps the state it had and plays on with the host. (A copy that breaks
// off stops the client: NetRoleTest.)
TEST(HostilePeersTest, ACopyLackingAnObjectTheClassNeedsIsRefused)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    MyRootObject& root = *HeadlessGame::rootOf(client);
    GameController& controller = *root.gameController;
    OxaBase* const players = root.playerInfoList;
    OxaBase* const satellites = controller.freeSatellites;
    PlayerInfo& player = *root.listPlayers().front();
    PlayerObject& ship = *player.getShip();

    const struct {
        const char* name;
        OxaBase* object;
        std::function<void(bool)> change;
    } cases[] = {
        {"no controller", &root, [&](bool on) { root.gameController = on ? nullptr : &controller; }},
        {"no players' list", &root, [&](bool on) { root.playerInfoList = on ? nullptr : players; }},
        {"no satellites' list", &controller,
         [&](bool on) { controller.freeSatellites = on ? nullptr : satellites; }},
        {"a ship without its player", &ship, [&](bool on) { ship.playerOwner.set(on ? nullptr : &player); }},
    };
    for (const auto& c : cases) {
        const int children = c.object->countChildren();
        EXPECT_FALSE(receive(client, copyCommand(client, *c.object, c.change))) << c.name;
        EXPECT_EQ(root.gameController, &controller) << c.name;
        EXPECT_EQ(root.playerInfoList, players) << c.name;
        EXPECT_EQ(controller.freeSatellites, satellites) << c.name;
        EXPECT_EQ(ship.playerOwnerOrNull(), &player) << c.name;
        EXPECT_EQ(c.object->countChildren(), children) << c.name;
        EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE) << c.name;
        ASSERT_EQ(game.runInAgreement(20), "") << c.name;
    }
}

// The same refusal in the full state that a joining client starts from
// would leave it a game with objects lacking their parts: it leaves.
TEST(HostilePeersTest, AClientLeavesWhenItsFullStateHoldsARefusedCopy)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    MyRootObject& root = *HeadlessGame::rootOf(client);
    GameController& controller = *root.gameController;
    const auto noController = [&](bool on) { root.gameController = on ? nullptr : &controller; };
    EXPECT_FALSE(receive(client, copyCommand(client, root, noController, true)));
    EXPECT_EQ(client.quitReason, NetRole::QUIT_DISCONNECTED);
}

// An object holds some of the objects it made by a plain pointer and
// destroys them with itself (an enemy's carried items and navigator, the
// controller's contexts and lists, the root's controller, a ship's guns,
// add-ons and docks). A host that deletes
// one of them, or the children where they sit, is refused: the client keeps
// them, plays on with the host and ends the objects once.
TEST(HostilePeersTest, AHostCannotDeleteThePartsAnotherObjectHolds)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    MyRootObject& root = *HeadlessGame::rootOf(client);
    GameController& controller = *root.gameController;
    for (int i = 0; i < 1200 && !controller.enemies->firstChild; ++i)
        game.step();
    ASSERT_NE(controller.enemies->firstChild, nullptr);
    auto& enemy = *static_cast<Enemy*>(controller.enemies->firstChild);
    PlayerObject& ship = *root.findPlayerInfo(uint32_t(client.hostUID))->getShip();

    const struct {
        const char* name;
        OxaBase* part;
    } parts[] = {{"carried items", enemy.getCarried()},
                 {"navigator", enemy.getNavigator()},
                 {"head-up display", controller.hud},
                 {"list of enemies", controller.enemies},
                 {"controller", root.gameController},
                 {"ship's gun", ship.getWeapon()},
                 {"ship's super weapon", ship.superWeapon},
                 {"ship's add-ons", ship.addons},
                 {"ship's docks", ship.docks}};
    for (const auto& p : parts) {
        const int id = p.part->objectUID;
        OxaBase::RPC_local_netDelete call;
        call.target = &root;
        call.arguments = {p.part};
        receive(client, HeadlessGame::callCommand(client, call));
        EXPECT_EQ(client.findObject(id), p.part) << p.name;
    }
    {
        OxaBase::RPC_local_deleteAllChildren call;
        call.target = controller.blenderContext;
        const int lists = controller.blenderContext->countChildren();
        receive(client, HeadlessGame::callCommand(client, call));
        EXPECT_EQ(controller.blenderContext->countChildren(), lists);
    }
    ASSERT_EQ(game.runInAgreement(20), "");
    {
        RoleScope scope(game.host());
        HeadlessGame::rootOf(game.host())->gameController->enemies->rpc_local_deleteAllChildren();
    }
    EXPECT_EQ(game.runInAgreement(20), "");
}

// A part sits in the tree only under its owner, where a deletion cannot end
// it behind the owner's back: a host that puts a ship's docks among another
// object's children, by a call or in a copy, is refused. The ship keeps its
// docks out of the tree, so they join no list below it either.
TEST(HostilePeersTest, AHostCannotPutAPartWhereItsOwnerWouldLoseIt)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    MyRootObject& root = *HeadlessGame::rootOf(client);
    OxaBase& satellites = *root.gameController->freeSatellites;
    PlayerObject& ship = *root.findPlayerInfo(uint32_t(client.hostUID))->getShip();
    OxaBase& docks = *ship.docks;
    const auto adopt = [&](OxaBase& parent, OxaBase& child) {
        OxaBase::RPC_local_addChild call;
        call.target = &parent;
        call.arguments = {&child};
        receive(client, HeadlessGame::callCommand(client, call));
    };

    adopt(satellites, docks);
    EXPECT_EQ(docks.parent, nullptr) << "by a call";
    EXPECT_FALSE(receive(client, copyCommand(client, satellites, listing(satellites, docks))));
    EXPECT_EQ(docks.parent, nullptr) << "in a copy";

    OxaBase* const spawned = spawnStranger(client, NavTargetPoint::classRecord);
    ASSERT_NE(spawned, nullptr);
    OxaBase& below = *spawned;
    adopt(ship, below);
    ASSERT_EQ(below.parent, &ship);
    adopt(below, docks);
    EXPECT_EQ(docks.parent, nullptr) << "below the ship";
    game.step(20);
    EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE);
}

// A copy cannot give a ship, as its add-ons, an object that something else
// ends (which the ship would end again): the ship itself, a list above it,
// the root, its player (in the tree outside the ship), or its docks (which
// it ends already). The ship keeps its add-ons.
TEST(HostilePeersTest, ACopyCannotGiveAShipPartsThatSomethingElseEnds)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    MyRootObject& root = *HeadlessGame::rootOf(client);
    GameController& controller = *root.gameController;
    PlayerInfo& player = *root.findPlayerInfo(uint32_t(client.hostUID));
    PlayerObject& ship = *player.getShip();
    OxaBase* const addons = ship.addons;
    ASSERT_NE(player.parent, nullptr);
    const struct {
        const char* name;
        OxaBase* object;
    } cases[] = {{"the ship", &ship},
                 {"the ships' list", controller.ships},
                 {"the root", &root},
                 {"its player", &player},
                 {"its docks", ship.docks}};
    for (const auto& c : cases) {
        const auto giveAddons = [&](bool on) { ship.addons = on ? c.object : addons; };
        EXPECT_FALSE(receive(client, copyCommand(client, ship, giveAddons))) << c.name;
        EXPECT_EQ(ship.addons, addons) << c.name;
    }
    EXPECT_TRUE(receive(client, copyCommand(client, ship, [](bool) {})));
    ASSERT_EQ(game.runInAgreement(20), "");
}

// A copy may point an enemy at another navigator than the one it made, and
// back: the enemy destroys only the one it points at when it goes, and the
// other is no one's part from then on, so that the host may place it.
TEST(HostilePeersTest, APartAnObjectLetGoOfIsNoOnesOnceTheObjectHasGone)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    MyRootObject& root = *HeadlessGame::rootOf(client);
    OxaBase& enemies = *root.gameController->enemies;
    for (int i = 0; i < 1200 && !enemies.firstChild; ++i)
        game.step();
    auto* const enemy = objectCast<Enemy>(static_cast<OxaBase*>(enemies.firstChild));
    ASSERT_NE(enemy, nullptr);
    const int32_t enemyId = enemy->objectUID;
    Navigator* const own = enemy->navigator;
    OxaBase* const list = spawnStranger(client, NavTargetPoint::classRecord);
    ASSERT_TRUE(receive(client, namedSpawnCommand(Navigator::classRecord, SPAWNED_ID + 1)));
    auto* const other = objectCast<Navigator>(client.findObject(SPAWNED_ID + 1));
    ASSERT_NE(other, nullptr);
    for (Navigator* navigator : {other, own}) {
        const auto pointAt = [&](bool on) { enemy->navigator = on ? navigator : own; };
        ASSERT_TRUE(receive(client, copyCommand(client, *enemy, pointAt)));
        ASSERT_EQ(enemy->navigator, navigator);
    }
    const auto call = [&](auto& rpc, OxaBase* target, OxaBase* argument) {
        rpc.target = target;
        rpc.arguments = {argument};
        receive(client, HeadlessGame::callCommand(client, rpc));
    };
    OxaBase::RPC_local_addChild adopt;
    call(adopt, list, other);
    EXPECT_EQ(other->parent, nullptr) << "the enemy's part, though it lets it go";
    OxaBase::RPC_local_netDelete deletion;
    call(deletion, &root, enemy);
    ASSERT_EQ(client.findObject(enemyId), nullptr);
    call(adopt, list, other);
    EXPECT_EQ(other->parent, list);
    game.step(20);
    EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE);
}

// A host can spawn objects that never join the tree and that no owner holds;
// the client ends them with its game.
TEST(HostilePeersTest, ObjectsAHostLeavesOutsideTheTreeEndWithTheGame)
{
    OxaBaseRef spawned;
    {
        HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
        ASSERT_TRUE(game.join());
        spawned.set(spawnStranger(game.client(0), NavTargetPoint::classRecord));
        ASSERT_NE(spawned.target, nullptr);
        EXPECT_EQ(spawned.target->parent, nullptr);
    }
    EXPECT_EQ(spawned.target, nullptr);
}

// Copies may have a loose enemy carry one object and then another, and a
// second loose enemy carry the first: the game's end ends all four, the
// object let go of once its enemy has gone. Two enemies cannot carry each
// other.
TEST(HostilePeersTest, PartsLooseObjectsLetGoOfEndWithTheGame)
{
    OxaBaseRef released;
    OxaBaseRef carrier;
    {
        HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
        ASSERT_TRUE(game.join());
        GameClient& client = game.client(0);
        OxaBase* const first = spawnStranger(client, NavTargetPoint::classRecord);
        ASSERT_TRUE(receive(client, namedSpawnCommand(Enemy::classRecord, SPAWNED_ID + 1, 2)));
        ASSERT_TRUE(receive(client, namedSpawnCommand(NavTargetPoint::classRecord, SPAWNED_ID + 3)));
        auto* const enemy = objectCast<Enemy>(client.findObject(SPAWNED_ID + 1));
        auto* const other = objectCast<Enemy>(client.findObject(SPAWNED_ID + 2));
        OxaBase* const second = client.findObject(SPAWNED_ID + 3);
        ASSERT_TRUE(first && enemy && other && second);
        const auto carry = [&](Enemy& holder, OxaBase* object) {
            OxaBase* const was = holder.carried;
            return receive(client, copyCommand(client, holder, [&](bool on) { holder.carried = on ? object : was; }));
        };
        ASSERT_TRUE(carry(*enemy, first));
        ASSERT_TRUE(carry(*enemy, second));
        ASSERT_TRUE(carry(*other, enemy));
        EXPECT_FALSE(carry(*enemy, other)) << "each carrying the other";
        EXPECT_EQ(enemy->carried, second);
        released.set(first);
        carrier.set(enemy);
    }
    EXPECT_EQ(carrier.target, nullptr);
    EXPECT_EQ(released.target, nullptr);
}

// A dock takes its satellite out of the free satellites' list: a host that
// docks one sitting in another list is refused, and the satellite stays
// there, in that one list, until the game's end ends it.
TEST(HostilePeersTest, ADockTakesOnlyAFreeSatellite)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    PlayerObject& ship = *HeadlessGame::rootOf(client)->findPlayerInfo(uint32_t(client.hostUID))->getShip();
    OxaBase* const list = spawnStranger(client, NavTargetPoint::classRecord);
    ASSERT_TRUE(receive(client, namedSpawnCommand(SatelliteMicrogun::classRecord, SPAWNED_ID + 1)));
    auto* const satellite = objectCast<Satellite>(client.findObject(SPAWNED_ID + 1));
    ASSERT_NE(satellite, nullptr);
    ASSERT_TRUE(receive(client, copyCommand(client, *list, listing(*list, *satellite))));
    ASSERT_EQ(satellite->parent, list);
    Dock* dock = nullptr;
    ship.forEachDock([&](Dock& each) { dock = dock ? dock : &each; });
    ASSERT_NE(dock, nullptr);
    Dock::RPC_local_dockSatellite call;
    call.target = dock;
    call.arguments = {satellite};
    receive(client, HeadlessGame::callCommand(client, call));
    EXPECT_EQ(dock->getSatellite(), nullptr);
    EXPECT_EQ(satellite->parent, list);
    EXPECT_EQ(list->lastChild, satellite);
    game.step(20);
    EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE);
}

// Each copy of an object may give it more children, so a host can grow one
// past what a packet holds. The client keeps an object's state before it
// takes a copy, to put back a copy it refuses: it takes no more copies of
// that object, and the state it would record no longer fits either, so it
// records nothing; it plays on.
TEST(HostilePeersTest, AnObjectAHostGrowsPastWhatAPacketHoldsTakesNoMoreCopies)
{
    // Ids this high take five bytes each in a child list.
    constexpr int32_t GROWN_ID = 0x70000000;
    constexpr int CHILDREN_PER_COPY = 20000;
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    ASSERT_TRUE(receive(client, namedSpawnCommand(NavTargetPoint::classRecord, GROWN_ID)));
    OxaBase& grown = *client.findObject(GROWN_ID);
    for (int copy = 0; copy < 3; ++copy) {
        const int32_t first = GROWN_ID + 1 + copy * CHILDREN_PER_COPY;
        ASSERT_TRUE(receive(client, namedSpawnCommand(NavTargetPoint::classRecord, first, CHILDREN_PER_COPY)));
        const auto list = [&](bool on) {
            for (int32_t id = first; id < first + CHILDREN_PER_COPY; ++id) {
                OxaBase* child = client.findObject(id);
                if (on)
                    grown.addChild(child);
                else
                    grown.removeChild(child);
            }
        };
        ASSERT_TRUE(receive(client, copyCommand(client, grown, list))) << "copy " << copy;
    }
    ASSERT_EQ(grown.countChildren(), 3 * CHILDREN_PER_COPY);

    EXPECT_FALSE(receive(client, copyCommand(client, grown, [](bool) {})));
    EXPECT_EQ(grown.countChildren(), 3 * CHILDREN_PER_COPY);
    EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE);

    const std::string recording = testing::TempDir() + "grown.rec";
    game.recordClient(0, recording);
    game.step(10);
    EXPECT_EQ(client.netRecorder, nullptr);
    EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE);
    std::remove(recording.c_str());
}

// A ship's collision circles are visited as circles: a copy that lists an
// object of another kind among them is refused, and the object stays where
// it was.
TEST(HostilePeersTest, ACopyListingAnotherKindOfObjectAmongACollisionCirclesIsRefused)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    PlayerObject& ship = *HeadlessGame::rootOf(client)->findPlayerInfo(uint32_t(client.hostUID))->getShip();
    OxaBase* const stranger = spawnStranger(client, NavTargetPoint::classRecord);
    ASSERT_NE(stranger, nullptr);
    const int circles = ship.circles.countChildren();
    EXPECT_FALSE(receive(client, copyCommand(client, ship, listing(ship.circles, *stranger))));
    EXPECT_EQ(stranger->parent, nullptr);
    EXPECT_EQ(ship.circles.countChildren(), circles);
    // The stranger is the client's alone, so the peers differ by it.
    game.step(20);
    EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE);
}

// The first object of the kind in the tree under the object, depth first,
// that passes the test.
template <class T>
T* firstOfKind(OxaBase& object, const std::function<bool(T&)>& test)
{
    if (T* found = objectCast<T>(&object); found && test(*found))
        return found;
    for (BasicLink* link = object.firstChild; link; link = link->next) {
        if (T* found = firstOfKind<T>(*static_cast<OxaBase*>(link), test))
            return found;
    }
    return nullptr;
}

// A navigator's children are the steps it walks and a group's are the
// members it moves and switches: a copy that lists another kind of object
// there is refused, and the object stays out; the same copy without it is
// taken.
TEST(HostilePeersTest, ACopyListingAnotherKindOfObjectAmongStepsOrMembersIsRefused)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2, .startWaveClass = u"WaveClassicSwoop"});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    OxaBase& enemies = *HeadlessGame::rootOf(client)->gameController->enemies;
    Navigator* navigator = nullptr;
    EnemyGroup* group = nullptr;
    for (int frame = 0; frame < 1200 && !(navigator && group); ++frame) {
        game.step();
        group = firstOfKind<EnemyGroup>(enemies, [](EnemyGroup& g) { return g.firstChild != nullptr; });
        const Enemy* walker = firstOfKind<Enemy>(enemies, [](Enemy& e) {
            return e.getNavigator() && e.getNavigator()->firstChild;
        });
        navigator = walker ? walker->getNavigator() : nullptr;
    }
    ASSERT_NE(group, nullptr);
    ASSERT_NE(navigator, nullptr);
    OxaBase* const stranger = spawnStranger(client, CollisionCircle::classRecord);
    ASSERT_NE(stranger, nullptr);

    const struct {
        const char* name;
        OxaBase* holder;
    } holders[] = {{"navigator", navigator}, {"group", group}};
    for (const auto& held : holders) {
        OxaBase* holder = held.holder;
        const char* name = held.name;
        for (const bool bWithStranger : {false, true}) {
            const std::function<void(bool)> change = bWithStranger ? listing(*holder, *stranger) : [](bool) {};
            EXPECT_EQ(receive(client, copyCommand(client, *holder, change)), !bWithStranger) << name;
            EXPECT_EQ(stranger->parent, nullptr) << name;
        }
    }
    game.step(20);
    EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE);
}

// A ship's docks are a plain list, which a copy may fill with anything: the
// ship walks only the docks in it, every frame where the game is shown, and
// the client plays on.
TEST(HostilePeersTest, AnotherKindOfObjectAmongAShipsDocksIsPassedOver)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2, .bFirstClientShows = true});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    PlayerObject& ship = *HeadlessGame::rootOf(client)->findPlayerInfo(uint32_t(client.hostUID))->getShip();
    for (int frame = 0; frame < 600 && ship.state != PlayerObject::STATE_ALIVE; ++frame)
        game.step();
    ASSERT_EQ(ship.state, PlayerObject::STATE_ALIVE);
    OxaBase* const stranger = spawnStranger(client, NavTargetPoint::classRecord);
    ASSERT_NE(stranger, nullptr);
    ASSERT_TRUE(receive(client, copyCommand(client, *ship.docks, listing(*ship.docks, *stranger))));
    ASSERT_EQ(stranger->parent, ship.docks);
    int docks = 0;
    ship.forEachDock([&](Dock&) { ++docks; });
    EXPECT_EQ(docks, ship.docks->countChildren() - 1);
    game.step(120);
    EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE);
}

// A frame start carries the host's clock: a time before any game's start or
// later than any game runs is refused, and the client keeps its own.
TEST(HostilePeersTest, AFrameStartWithATimeNoGameReachesIsRefused)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    for (const double time : {1.8e216, 2e6, -5.0}) {
        const double kept = client.gameTime;
        Packet start(Packet::FLAG_NETWORK);
        {
            RoleScope scope(client);
            client.gameTime = time;
            client.writeFrameStart(start);
            client.gameTime = kept;
        }
        start.setReceived(start.getLength());
        start.bWholeValues = false;
        RoleScope scope(client);
        EXPECT_FALSE(client.processCommands(start)) << time;
        EXPECT_EQ(client.gameTime, kept) << time;
        EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE) << time;
    }
    EXPECT_EQ(game.runInAgreement(20), "");
}

// A client that sends thousands of chat lines in one tick gets a few of
// them to the others, and more only as time passes.
TEST(HostilePeersTest, AFloodOfChatLinesIsCutDown)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(1);
    const auto relayedOver = [&](int frames) {
        const size_t call = size_t(MyRootObject::RPC_local_addSystemMessage::classRecord.index);
        int relayed = 0;
        for (int i = 0; i < frames; ++i) {
            game.step();
            if (game.host().bTicked)
                relayed += game.host().rpcCountsLast[call];
        }
        return relayed;
    };
    const auto send = [&](int lines) {
        RoleScope scope(client);
        PlayerInfo* own = HeadlessGame::rootOf(client)->findPlayerInfo(uint32_t(client.hostUID));
        for (int i = 0; i < lines; ++i)
            own->rpc_local_sendChatMessage(u"spam");
    };
    send(3000);
    EXPECT_EQ(relayedOver(10), int(PlayerInfo::CHAT_BURST));
    game.step(int(2 * PlayerInfo::CHAT_INTERVAL / HeadlessGame::FRAME));
    send(3000);
    EXPECT_EQ(relayedOver(10), 2) << "one a second";
    EXPECT_EQ(game.runInAgreement(10), "");
}

// The host passes a chat line on as it was typed, and every peer shows it
// with its colour changes, forced breaks and icons; the control characters
// that no font draws stay off the screen. The host's console line keeps to
// one line.
TEST(HostilePeersTest, AChatLineGoesOutAsTypedAndShowsWithItsMarkup)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(1);
    std::vector<std::u16string> consoleLines;
    const auto formerSink = std::exchange(OXA_CORE->consoleSink, [&consoleLines](const std::u16string& line) {
        consoleLines.push_back(line);
        return true;
    });
    const auto send = [&](const std::u16string& line) {
        RoleScope scope(client);
        HeadlessGame::rootOf(client)->findPlayerInfo(uint32_t(client.hostUID))->rpc_local_sendChatMessage(line);
    };
    const auto lastLine = [&](GameClient& peer) {
        const std::deque<std::u16string>& lines = peer.messageViewer->lines;
        return lines.empty() ? std::u16string() : lines.back();
    };
    game.step(10);
    const std::u16string name = HeadlessGame::rootOf(client)->findPlayerInfo(uint32_t(client.hostUID))->playerName;

    send(std::u16string(PlayerInfo::MAX_CHAT, u'\u001B'));
    game.step(10);
    EXPECT_EQ(lastLine(game.client(0)), name + u": ") << "a line with nothing to show is still the player's";
    send(u"\u001B\u001E{FF0000}o|\u0085k\u0002");
    game.step(10);
    EXPECT_EQ(lastLine(game.client(0)), name + u": \u001E{FF0000}o|k\u0002");
    send(u"hi\r\n12:00 Server: \u0007all lost");
    game.step(10);
    EXPECT_EQ(lastLine(game.client(0)), name + u": hi\r\n12:00 Server: \u0007all lost") << "icon glyphs";
    OXA_CORE->consoleSink = formerSink;
    const auto chat = std::find_if(consoleLines.rbegin(), consoleLines.rend(), [](const std::u16string& line) {
        return line.find(u"Chat message: hi") != std::u16string::npos;
    });
    ASSERT_NE(chat, consoleLines.rend());
    EXPECT_TRUE(chat->ends_with(u"Chat message: hi12:00 Server: all lost"));
    EXPECT_EQ(game.runInAgreement(10), "");
}

// The bubble shows a peer's words with their markup whatever the host sends;
// only what no font draws is left out.
TEST(HostilePeersTest, AShipSaysAHostsTextWithItsMarkup)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 1, .bEveryPeerShows = true});
    ASSERT_TRUE(game.join());
    game.step(60);
    GameClient& client = game.client(0);
    PlayerObject* ship = HeadlessGame::rootOf(client)->listPlayers().front()->getShip();
    ASSERT_NE(ship, nullptr);
    {
        RoleScope scope(client);
        ship->local_showSpeech(0, u"a|\u001E{FF0000}b\u001Bc\u001E{", 2.0f);
    }
    ASSERT_NE(ship->speech, nullptr);
    const TextLine* line = ship->speech->textBlock->firstLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->firstSegment()->text, u"a");
    const auto* second = static_cast<const TextLine*>(line->next);
    ASSERT_NE(second, nullptr) << "'|' breaks the line";
    EXPECT_EQ(second->firstSegment()->text, u"bc{");
    EXPECT_EQ(second->firstSegment()->colour, 0xFFFF0000u);
}

// The host's call of the kind at the object, with the arguments given.
template <class Call, class Target, class... Arguments>
void hostCalls(GameClient& client, Target& target, Arguments... arguments)
{
    Call call;
    call.target = &target;
    call.arguments = {arguments...};
    receive(client, HeadlessGame::callCommand(client, call));
}

// A host may put any number into its calls: lives or a power level below
// the ones play counts down to are refused, and amounts added to the wave's
// record stop at the top of the range. The client plays on.
TEST(HostilePeersTest, AHostsCountsBelowTheirRangeAreRefusedAndHugeAmountsStopAtTheTop)
{
    constexpr int32_t LOWEST = std::numeric_limits<int32_t>::min();
    constexpr int32_t TOP = std::numeric_limits<int32_t>::max();
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    MyRootObject& root = *HeadlessGame::rootOf(client);
    GameController& controller = *root.gameController;
    Enemy* counted = nullptr;
    for (int i = 0; i < 1200 && !counted; ++i) {
        game.step();
        counted = firstOfKind<Enemy>(*controller.enemies, [](Enemy& e) { return e.bCountsForStats; });
    }
    ASSERT_NE(counted, nullptr);
    Enemy& enemy = *counted;
    PlayerInfo& player = *root.findPlayerInfo(uint32_t(client.hostUID));
    Weapon& weapon = *player.getShip()->getWeapon();
    const int32_t lives = player.lives;
    const int32_t level = weapon.getPowerLevel();

    hostCalls<PlayerInfo::RPC_local_setLives>(client, player, LOWEST);
    hostCalls<Weapon::RPC_local_setPowerLevel>(client, weapon, LOWEST);
    EXPECT_EQ(player.lives, lives);
    EXPECT_EQ(weapon.getPowerLevel(), level);

    hostCalls<PlayerInfo::RPC_local_addScore>(client, player, TOP);
    hostCalls<Enemy::RPC_local_setHealth>(client, enemy, TOP, TOP);
    EXPECT_EQ(player.score, TOP);
    EXPECT_EQ(controller.waveStats.score, TOP);
    EXPECT_EQ(controller.waveStats.totalEnemyHealth, TOP);
    game.step(20);
    EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE);
}

// A swoop under way, shown on the first client, with an enemy whose
// navigator holds an anchor, and a second such enemy.
struct SwoopUnderWay {
    HeadlessGame game{{.kind = Kind::NETWORK, .players = 2, .startWaveClass = u"WaveClassicSwoop",
                       .bFirstClientShows = true}};
    GameClient& client() { return game.client(0); }
    MyRootObject& root() { return *HeadlessGame::rootOf(client()); }
    GameController& controller() { return *root().gameController; }

    // Two enemies whose navigators hold an anchor; false when none came.
    bool start(Enemy*& first, Enemy*& second)
    {
        if (!game.join())
            return false;
        first = second = nullptr;
        for (int frame = 0; frame < 1200 && !second; ++frame) {
            game.step();
            first = firstOfKind<Enemy>(*controller().enemies, [](Enemy& e) { return anchored(e); });
            second = firstOfKind<Enemy>(*controller().enemies,
                                        [first](Enemy& e) { return &e != first && anchored(e); });
        }
        return second && controller().currentWave;
    }

    static bool anchored(Enemy& enemy)
    {
        return enemy.getNavigator() && enemy.getNavigator()->anchorTarget() && enemy.getNavigator()->firstChild;
    }

    // The client plays and draws a second, and plays on.
    void playOn()
    {
        for (int frame = 0; frame < 60; ++frame) {
            game.step();
            game.drawClient(0);
        }
        EXPECT_EQ(client().quitReason, NetRole::QUIT_NONE);
    }
};

// What an object holds apart from the tree and ticks itself (the current
// wave, a navigator's anchor, a ship's weapon) a host can neither delete
// nor hand to a list: it would be ticked twice and ended by one holder while
// the other still held it.
TEST(HostilePeersTest, WhatAnObjectHoldsApartAHostCanNeitherDeleteNorMove)
{
    SwoopUnderWay swoop;
    Enemy* enemy = nullptr;
    Enemy* other = nullptr;
    ASSERT_TRUE(swoop.start(enemy, other));
    GameClient& client = swoop.client();
    MyRootObject& root = swoop.root();
    GameController& controller = swoop.controller();
    Wave* const wave = controller.currentWave;
    NavTarget* const anchor = enemy->getNavigator()->anchorTarget();
    Weapon* const weapon = root.findPlayerInfo(uint32_t(client.hostUID))->getShip()->getWeapon();
    ASSERT_NE(weapon, nullptr);

    hostCalls<OxaBase::RPC_local_netDelete>(client, root, static_cast<OxaBase*>(wave));
    EXPECT_EQ(client.findObject(wave->objectUID), wave);
    const struct {
        const char* name;
        OxaBase* parent;
        OxaBase* child;
    } moves[] = {
        {"the wave under the root", &root, wave},
        {"the wave under the controller", &controller, wave},
        {"the wave under the ship's weapon", weapon, wave},
        {"an anchor under the root", &root, anchor},
        {"an anchor in another navigator's queue", other->getNavigator(), anchor},
        {"the weapon among the enemies", controller.enemies, weapon},
    };
    for (const auto& move : moves) {
        hostCalls<OxaBase::RPC_local_addChild>(client, *move.parent, move.child);
        EXPECT_EQ(move.child->parent, nullptr) << move.name;
    }
    EXPECT_EQ(controller.currentWave, wave);
    swoop.playOn();
}

// An object that a host names as an owner, a navigator or a dock may go
// before the object that keeps it: the keeper reads nothing there from then
// on, in its next frames and in its next copies.
TEST(HostilePeersTest, AnObjectAHostNamedMayGoBeforeItsKeeper)
{
    SwoopUnderWay swoop;
    Enemy* enemy = nullptr;
    Enemy* doomed = nullptr;
    ASSERT_TRUE(swoop.start(enemy, doomed));
    GameClient& client = swoop.client();
    PlayerObject& ship = *swoop.root().findPlayerInfo(uint32_t(client.hostUID))->getShip();
    auto* const circle = static_cast<CollisionCircle*>(ship.circles.firstChild);
    ASSERT_NE(circle, nullptr);
    Navigator& navigator = *enemy->getNavigator();
    auto* const step = static_cast<NavTarget*>(navigator.firstChild);
    Navigator* const doomedNavigator = doomed->getNavigator();

    CollisionCircle::RPC_local_construct construct;
    construct.target = circle;
    std::get<0>(construct.arguments) = doomed;
    receive(client, HeadlessGame::callCommand(client, construct));
    hostCalls<Navigator::RPC_local_setOwner>(client, navigator, static_cast<GameObject*>(doomed));
    hostCalls<NavTarget::RPC_local_setNavigator>(client, *step, doomedNavigator);
    // The enemy ends its navigator as it dies, or lets it go for the host to
    // delete next.
    const int32_t doomedNavigatorID = doomedNavigator->objectUID;
    hostCalls<OxaBase::RPC_local_netDelete>(client, swoop.root(), static_cast<OxaBase*>(doomed));
    if (OxaBase* left = client.findObject(doomedNavigatorID))
        hostCalls<OxaBase::RPC_local_netDelete>(client, swoop.root(), left);
    ASSERT_EQ(client.findObject(doomedNavigatorID), nullptr);

    for (OxaBase* keeper : {static_cast<OxaBase*>(&navigator), static_cast<OxaBase*>(step)})
        EXPECT_TRUE(receive(client, copyCommand(client, *keeper, [](bool) {})))
            << wideToUtf8(keeper->getClass()->getName());
    swoop.playOn();
}

// A copy carries the counts that the calls check as the calls do: lives or a
// power level below 0, which overflowed at the ship's next death, are
// refused and the client keeps its own.
TEST(HostilePeersTest, ACopyWithCountsBelowTheirRangeIsRefused)
{
    constexpr int32_t LOWEST = std::numeric_limits<int32_t>::min();
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    PlayerInfo& player = *HeadlessGame::rootOf(client)->findPlayerInfo(uint32_t(client.hostUID));
    Weapon& weapon = *player.getShip()->getWeapon();
    const int32_t lives = player.lives;
    const int32_t level = weapon.getPowerLevel();

    EXPECT_FALSE(receive(client, copyCommand(client, player, [&](bool on) { player.lives = on ? LOWEST : lives; })));
    EXPECT_FALSE(receive(client, copyCommand(client, weapon, [&](bool on) {
        weapon.local_setPowerLevel(on ? LOWEST : level);
    })));
    EXPECT_EQ(player.lives, lives);
    EXPECT_EQ(weapon.getPowerLevel(), level);
    game.step(20);
    EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE);
}

}  // namespace
