#include "engine/app/Oxa.h"
#include "engine/base/StringUtil.h"
#include "engine/net/NetRole.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/OxaBase.h"
#include "engine/object/Packet.h"
#include "engine/object/Property.h"
#include "engine/object/RPC.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/core/GameController.h"
#include "game/core/CollisionCircle.h"
#include "game/core/ContextStarfield.h"
#include "game/core/MyRootObject.h"
#include "game/core/NavTarget.h"
#include "game/core/Navigator.h"
#include "game/core/OverlayPause.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/records/Global.h"
#include "game/weapons/OutletContinuous.h"
#include "game/weapons/WeaponContinuous.h"
#include "harness/HeadlessGame.h"

#include "ForkedPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// Whatever a host sends, a client touches no freed memory. Every registered
// call, with empty arguments, goes to one object of each class it may target
// on a client that shows the game, and the deletion of the children to every
// object that has some. Each call plays in a copy of the game of its own (a
// forked process) for a second, the client drawing every frame; the copy may
// stop through the error report, as a replication fault stops it, but a
// sanitizer's report fails the case, and so does a copy that hangs. The
// calls with numeric arguments go again with those at their extremes, and
// the calls with object arguments with every object the client holds.
namespace {

constexpr int FRAMES_AFTER_THE_CALL = 60;

// What a host may put into every numeric argument of a call at once. The
// calls go in a full state, whose values travel whole: a message of play
// narrows floats to 16 bits, which carry none beyond about 1.3e5, and the
// whole values refuse only infinities and NaN.
struct ExtremeArguments {
    const char* name;
    // Floats and doubles.
    float real;
    int32_t integer;
    uint32_t word;
};

constexpr ExtremeArguments EXTREMES[] = {
    {"huge", 1e30f, std::numeric_limits<int32_t>::max(), std::numeric_limits<uint32_t>::max()},
    {"huge negative", -1e30f, std::numeric_limits<int32_t>::min(), 0x80000000u},
};

struct HostCall {
    const RuntimeClass* record;
    int32_t targetID;
    // Null: the arguments stay empty.
    const ExtremeArguments* arguments = nullptr;
    // The object every object argument of its kind names; 0: none.
    int32_t argumentID = 0;
};

std::string nameOf(const NetRole& client, int32_t id)
{
    return std::to_string(id) + " (" + wideToUtf8(client.findObject(id)->getClass()->getName()) + ")";
}

std::string describe(const HostCall& call, const NetRole& client)
{
    return wideToUtf8(call.record->getName()) + " at object " + nameOf(client, call.targetID) +
           (call.arguments ? std::string(" with ") + call.arguments->name + " arguments" : "") +
           (call.argumentID ? " naming object " + nameOf(client, call.argumentID) : "");
}

std::unique_ptr<RPC> makeCall(const RuntimeClass& record)
{
    return std::unique_ptr<RPC>(static_cast<RPC*>(record.factory()));
}

// Sets every numeric argument of the call; false when it has none.
bool setNumericArguments(RPC& call, const ExtremeArguments& values)
{
    PropertyContainer arguments(std::u16string(), 0);
    call.addPropertiesTo(arguments);
    bool bAny = false;
    for (BasicLink* link = arguments.firstChild; link; link = link->next) {
        Property* argument = static_cast<Property*>(link);
        if (auto* integer = dynamic_cast<PropertyInt*>(argument))
            *integer->member = values.integer;
        else if (auto* word = dynamic_cast<PropertyDWORD*>(argument))
            *word->member = values.word;
        else if (auto* real = dynamic_cast<PropertyFloat*>(argument))
            *real->member = values.real;
        else if (auto* wide = dynamic_cast<PropertyDouble*>(argument))
            *wide->member = values.real;
        else
            continue;
        bAny = true;
    }
    return bAny;
}

// Points every object argument of the call that may hold the object at it
// (null clears them all); false when none may.
bool setObjectArguments(RPC& call, OxaBase* object)
{
    PropertyContainer arguments(std::u16string(), 0);
    call.addPropertiesTo(arguments);
    bool bAny = false;
    for (BasicLink* link = arguments.firstChild; link; link = link->next) {
        if (auto* pointer = dynamic_cast<PropertyPointer*>(static_cast<Property*>(link)))
            bAny = pointer->setValue(object) || bAny;
    }
    return bAny;
}

bool hasObjectArguments(RPC& call)
{
    PropertyContainer arguments(std::u16string(), 0);
    call.addPropertiesTo(arguments);
    for (BasicLink* link = arguments.firstChild; link; link = link->next) {
        if (dynamic_cast<PropertyPointer*>(static_cast<Property*>(link)))
            return true;
    }
    return false;
}

std::vector<int32_t> registeredIDs(GameClient& client)
{
    std::vector<int32_t> ids;
    for (const auto& entry : client.registeredObjects())
        ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The first object of each class, in the order of their ids.
std::map<const RuntimeClass*, int32_t> firstOfEachClass(const GameClient& client, const std::vector<int32_t>& ids)
{
    std::map<const RuntimeClass*, int32_t> firstOfClass;
    for (int32_t id : ids)
        firstOfClass.emplace(client.findObject(id)->getClass(), id);
    return firstOfClass;
}

// The calls that reach a body on the client: the rest it drops on receipt.
std::vector<HostCall> hostCalls(GameClient& client)
{
    RoleScope scope(client);
    const std::vector<int32_t> ids = registeredIDs(client);
    std::map<const RuntimeClass*, int32_t> firstOfClass = firstOfEachClass(client, ids);

    std::vector<HostCall> calls;
    for (const RuntimeClass* record = RuntimeClassManager::getInstance()->classList; record; record = record->next) {
        if (record == &RPC::classRecord || !record->isKindOf(RPC::classRecord) || !record->factory)
            continue;
        const std::unique_ptr<RPC> call = makeCall(*record);
        for (const auto& [kind, id] : firstOfClass) {
            call->target = client.findObject(id);
            if (call->isAcceptable())
                calls.push_back({record, id});
        }
    }
    for (int32_t id : ids) {
        const OxaBase* object = client.findObject(id);
        if (object->firstChild && firstOfClass[object->getClass()] != id)
            calls.push_back({&OxaBase::RPC_local_deleteAllChildren::classRecord, id});
    }
    return calls;
}

// Every call with an object argument, with every object the client holds
// that the argument may name, at the first object (by id) of a class that
// the call may then target.
std::vector<HostCall> callsNamingEveryObject(GameClient& client)
{
    RoleScope scope(client);
    const std::vector<int32_t> ids = registeredIDs(client);
    std::vector<int32_t> targets;
    for (const auto& [kind, id] : firstOfEachClass(client, ids))
        targets.push_back(id);
    std::sort(targets.begin(), targets.end());
    std::vector<HostCall> calls;
    for (const RuntimeClass* record = RuntimeClassManager::getInstance()->classList; record; record = record->next) {
        if (record == &RPC::classRecord || !record->isKindOf(RPC::classRecord) || !record->factory)
            continue;
        const std::unique_ptr<RPC> call = makeCall(*record);
        if (!hasObjectArguments(*call))
            continue;
        for (int32_t argument : ids) {
            if (!setObjectArguments(*call, client.findObject(argument)))
                continue;
            const auto target = std::find_if(targets.begin(), targets.end(), [&](int32_t id) {
                call->target = client.findObject(id);
                return call->isAcceptable();
            });
            if (target != targets.end())
                calls.push_back({.record = record, .targetID = *target, .argumentID = argument});
        }
    }
    return calls;
}

// What continuous integration carries of those: the deletions, adoptions
// and owners that once left a client a pointer to freed memory, with the
// first object of each class as their argument (the first two of those
// another holds apart), and every twentieth of the rest.
std::vector<HostCall> sampleOf(const std::vector<HostCall>& calls, const GameClient& client)
{
    const RuntimeClass* const weak[] = {
        &OxaBase::RPC_local_netDelete::classRecord, &OxaBase::RPC_local_addChild::classRecord,
        &CollisionCircle::RPC_local_construct::classRecord, &Navigator::RPC_local_setOwner::classRecord,
        &NavTarget::RPC_local_setNavigator::classRecord};
    std::map<std::pair<const RuntimeClass*, const RuntimeClass*>, int> named;
    std::vector<HostCall> sample;
    for (size_t i = 0; i < calls.size(); ++i) {
        const HostCall& call = calls[i];
        const OxaBase* argument = client.findObject(call.argumentID);
        const bool bWeak = std::find(std::begin(weak), std::end(weak), call.record) != std::end(weak);
        const int earlier = named[{call.record, argument->getClass()}]++;
        if ((bWeak && earlier < (argument->bKeptApart ? 2 : 1)) || i % 20 == 0)
            sample.push_back(call);
    }
    return sample;
}

void playTheCall(HeadlessGame& game, const HostCall& hostCall)
{
    GameClient& client = game.client(0);
    const std::unique_ptr<RPC> call = makeCall(*hostCall.record);
    call->target = client.findObject(hostCall.targetID);
    if (hostCall.arguments)
        setNumericArguments(*call, *hostCall.arguments);
    if (hostCall.argumentID)
        setObjectArguments(*call, client.findObject(hostCall.argumentID));
    const std::unique_ptr<Packet> command = HeadlessGame::callCommand(client, *call, hostCall.arguments != nullptr);
    {
        RoleScope scope(client);
        client.processCommands(*command);
    }
    for (int frame = 0; frame < FRAMES_AFTER_THE_CALL; ++frame) {
        game.step();
        game.drawClient(0);
    }
}

// The calls with numeric arguments, once with each kind of extreme values.
std::vector<HostCall> withExtremeArguments(const std::vector<HostCall>& calls)
{
    std::vector<HostCall> extreme;
    for (const HostCall& call : calls) {
        if (!setNumericArguments(*makeCall(*call.record), EXTREMES[0]))
            continue;
        for (const ExtremeArguments& values : EXTREMES)
            extreme.push_back({call.record, call.targetID, &values});
    }
    return extreme;
}

void sweep(HeadlessGame& game, const std::vector<HostCall>& calls)
{
    ASSERT_EQ(threadCount(), 1u) << "the copies would be forked from a program with more threads";
    const std::string output = std::string(std::getenv("XDG_DATA_HOME")) + "/host-call-copy.txt";
    ASSERT_FALSE(calls.empty());
    for (const HostCall& call : calls)
        EXPECT_EQ(playInACopy([&] { playTheCall(game, call); }, output), "") << describe(call, game.client(0));
}

// The children that an object reads for as long as it lives are its parts:
// a host that deletes those of the background's screen, of a beam's outlet
// or of the pause menu is refused, and the client plays and draws on.
TEST(HostCallSweepTest, AHostCannotDeleteTheChildrenAnObjectReads)
{
    constexpr int32_t LIGHTNING = 4;
    HeadlessGame game(shownGame());
    GLOBAL->configuration.detail = 1;
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    {
        RoleScope scope(game.host());
        MyRootObject& root = *HeadlessGame::rootOf(game.host());
        root.findPlayerInfo(uint32_t(client.hostUID))->getShip()->rpc_local_installWeapon(LIGHTNING, 0);
        auto* pause = new OverlayPause;
        GameController::registerNew(pause);
        root.rpc_local_setContextOverlay(pause);
    }
    game.step(10);
    MyRootObject& root = *HeadlessGame::rootOf(client);
    const auto* weapon = dynamic_cast<const WeaponContinuous*>(
        root.findPlayerInfo(uint32_t(client.hostUID))->getShip()->getWeapon());
    ASSERT_NE(weapon, nullptr);
    OxaBase* outlet = nullptr;
    weapon->forEachOutlet([&](OutletContinuous& each) { outlet = outlet ? outlet : &each; });
    ASSERT_NE(outlet, nullptr);
    ASSERT_NE(root.contextOverlay, nullptr);

    const struct {
        const char* name;
        OxaBase* object;
    } readers[] = {{"background", root.gameController->starfieldContext},
                   {"beam outlet", outlet},
                   {"pause menu", root.contextOverlay}};
    for (const auto& reader : readers) {
        const int children = reader.object->countChildren();
        ASSERT_GT(children, 0) << reader.name;
        OxaBase::RPC_local_deleteAllChildren call;
        call.target = reader.object;
        const std::unique_ptr<Packet> command = HeadlessGame::callCommand(client, call);
        RoleScope scope(client);
        client.processCommands(*command);
        EXPECT_EQ(reader.object->countChildren(), children) << reader.name;
    }
    for (int frame = 0; frame < FRAMES_AFTER_THE_CALL; ++frame) {
        game.step();
        game.drawClient(0);
    }
    EXPECT_EQ(client.quitReason, NetRole::QUIT_NONE);
}

TEST(HostCallSweepTest, NoCallTouchesFreedMemoryInAGameJustBegun)
{
    HeadlessGame game(shownGame());
    GLOBAL->configuration.detail = 1;
    ASSERT_TRUE(game.join());
    sweep(game, hostCalls(game.client(0)));
}

TEST(HostCallSweepTest, NoCallTouchesFreedMemoryOnceTheFirstWaveIsUnderWay)
{
    HeadlessGame game(shownGame());
    GLOBAL->configuration.detail = 1;
    ASSERT_TRUE(game.join());
    ASSERT_NO_FATAL_FAILURE(playIntoTheFirstWave(game));
    sweep(game, hostCalls(game.client(0)));
}

// A client takes what it can of extreme values and refuses the rest: none
// hangs it or takes it into undefined behaviour, as the game begins (the
// ships flying in) or with the first wave under way.
TEST(HostCallSweepTest, NoCallWithExtremeArgumentsHangsOrBreaksAClient)
{
    HeadlessGame game(shownGame());
    GLOBAL->configuration.detail = 1;
    ASSERT_TRUE(game.join());
    sweep(game, withExtremeArguments(hostCalls(game.client(0))));
    ASSERT_NO_FATAL_FAILURE(playIntoTheFirstWave(game));
    sweep(game, withExtremeArguments(hostCalls(game.client(0))));
}

// An object a call names may be one that another holds apart, or one that
// goes before the object that keeps it: neither leaves the client a
// pointer to freed memory, as the game begins and with the first wave
// under way. Continuous integration runs a sample of the cases; the whole
// sweep carries a label of its own.
void sweepTheObjectsNamed(bool bWhole)
{
    HeadlessGame game(shownGame());
    GLOBAL->configuration.detail = 1;
    ASSERT_TRUE(game.join());
    for (const bool bUnderWay : {false, true}) {
        if (bUnderWay)
            ASSERT_NO_FATAL_FAILURE(playIntoTheFirstWave(game));
        const std::vector<HostCall> calls = callsNamingEveryObject(game.client(0));
        const std::vector<HostCall> swept = bWhole ? calls : sampleOf(calls, game.client(0));
        std::printf("%s: %zu of %zu cases naming objects.\n", bUnderWay ? "First wave" : "Game begun", swept.size(),
                    calls.size());
        sweep(game, swept);
    }
}

TEST(HostCallSweepTest, NoObjectACallNamesLeavesAPointerToFreedMemory)
{
    sweepTheObjectsNamed(false);
}

TEST(HostCallSweepTest, NoObjectAnyCallNamesLeavesAPointerToFreedMemory)
{
    sweepTheObjectsNamed(true);
}

}  // namespace
