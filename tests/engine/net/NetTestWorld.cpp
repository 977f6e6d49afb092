/*
 * Runs a server and a client in one process and steps them together on a fake clock, over emulated
 * or real sockets. The server's tree is built and changed through RPCs, which the client follows
 * once it has joined, and describeTree turns either side's tree into text that can be compared. A
 * test calls startBoth, then join, and after that alternates changeWorld with frames. Both roles
 * share the global THEROLE, so server work done outside a tick needs the server made current
 * first.
 */
#include "NetTestWorld.h"

#include "engine/base/FormatString.h"
#include "engine/net/OxaNetwork.h"
#include "NetTestRoles.h"

#include <chrono>
#include <thread>

OXA_REGISTER_CLASS_ID(Thing, 0x7E570201, OxaBase);
OXA_REGISTER_RPC(Thing, local_setValue, 0x7E570202);
OXA_REGISTER_CLASS_ID(TestRoot, 0x7E570203, RootObject);

void Thing::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doInt(value);
}

void TestRoot::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    // The same call writes the counter on the server and reads it on the client, so THEROLE must
    // be the role that is serializing.
    packet.doUInt(THEROLE->nextObjectUID);
}

namespace {

// Writes depth first, children inside their parent's brackets: a Thing with id 5 and value 10
// holding one with id 6 and value 11 gives "(Thing 5 =10(Thing 6 =11))".
void describe(const OxaBase& object, std::u16string& out)
{
    out += formatString(u"(%s %d", object.getClass()->getName(), object.objectUID);
    if (const auto* thing = dynamic_cast<const Thing*>(&object))
        out += formatString(u" =%d", thing->value);
    for (BasicLink* child = object.firstChild; child; child = child->next)
        describe(*static_cast<const OxaBase*>(child), out);
    out += u")";
}

}  // namespace

std::u16string describeTree(const NetRole& role)
{
    std::u16string out = formatString(u"%d objects, next id %d: ", role.getObjectCount(), role.nextObjectUID);
    if (role.root)
        describe(*role.root, out);
    return out;
}

ServerAndClient::ServerAndClient(bool bEmulated)
{
    RuntimeClassManager::getInstance()->buildClassArray();
    engine.network->bEmulateLocalhost = bEmulated;
    server = std::make_unique<TestServer>();
    client = std::make_unique<Client>(NetHost::GAME_LAN, u"Kestrov", 4.22, u"Pilot", NetRole::NETWORK_TICK_PERIOD);
    giveConnection(*server);
    giveConnection(*client);
    // No role stays current after construction; code that needs one sets it for a block.
    THEROLE = nullptr;
}

// The server's objects exist before the client starts, so they belong to the initial state. A
// failed ASSERT leaves this function only, and the calling test runs on.
void ServerAndClient::startBoth()
{
    {
        CurrentRole current(*server);
        ASSERT_TRUE(server->start());
        Thing* first = addThing(server->root, 10);
        addThing(first, 11);
        addThing(server->root, 12);
    }
    ASSERT_TRUE(client->start(server->connection->address));
}

void ServerAndClient::frames(int count)
{
    for (int i = 0; i < count; ++i) {
        // Real sockets need a moment of real time to carry a datagram.
        if (!engine.network->bEmulateLocalhost)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        // Time moves first, and both roles then tick with the same time, the server before the
        // client.
        clock.advance(STEP);
        const double now = engine.getTime();
        if (server)
            server->tick(now, STEP);
        client->tick(now, STEP);
    }
}

bool ServerAndClient::join()
{
    // Gives up after 50 frames; the two below run in either case.
    for (int i = 0; i < 50 && client->bAwaitingInitialState; ++i)
        frames(1);
    frames(2);
    return !client->bAwaitingInitialState;
}

// The caller must have made the server current, as the RPCs here are issued on its behalf.
Thing* ServerAndClient::addThing(OxaBase* parent, int32_t value)
{
    auto* thing = new Thing;
    server->registerObject(thing);
    parent->rpc_local_addChild(thing);
    thing->rpc_local_setValue(value);
    return thing;
}

// Needs startBoth() first, since the root's first child is used unchecked. Round 1 adds a Thing of
// 101 holding one of 201, raises the first child's value by one, destroys the root's last child
// because the round is odd, and seeds with 1001.
void ServerAndClient::changeWorld(int round)
{
    CurrentRole current(*server);
    Thing* added = addThing(server->root, 100 + round);
    addThing(added, 200 + round);
    auto* first = static_cast<Thing*>(server->root->firstChild);
    first->rpc_local_setValue(first->value + 1);
    if (round % 2 == 1)
        static_cast<OxaBase*>(server->root->lastChild)->destroy();
    static_cast<RootObject*>(server->root)->rpc_local_seedNetRandom(uint32_t(round) + 1000u);
}
