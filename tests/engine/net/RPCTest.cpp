#include "engine/object/RPC.h"

#include "engine/object/Property.h"
#include "NetTestRoles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string journal;

}  // namespace

// Notes where each body runs and with which role flags, and calls further
// replicated methods from inside a body.
class RpcProbe : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    void local_everyPeer(int32_t value, HalfDouble delay)
    {
        note("every:" + std::to_string(value) + "/" + std::to_string(delay));
        if (value > 0)
            rpc_local_everyPeer(value - 1, delay);
        else
            rpc_local_clientsOnly(u"nested");
    }
    void local_clientsOnly(UnitText<64> text) { note("clients:" + std::string(text.begin(), text.end())); }
    void local_request(Half amount, RpcProbe* other)
    {
        note("request:" + std::to_string(amount) + (other == this ? "/self" : "/other"));
    }
    void local_draw() { note("draw:" + std::to_string(THEROLE->netRandom.getI(1000000))); }
    bool isSmall(int32_t value, double) const { return value < 10; }

    OXA_RPC(RpcProbe, local_everyPeer, RPC::EVERY_PEER, &RpcProbe::isSmall)
    OXA_RPC(RpcProbe, local_clientsOnly, RPC::CLIENTS_ONLY)
    OXA_RPC(RpcProbe, local_request, RPC::CLIENT_REQUEST)
    OXA_RPC(RpcProbe, local_draw, RPC::EVERY_PEER)

private:
    void note(const std::string& what)
    {
        journal += (THEROLE->isServer() ? "S " : "C ") + what + (THEROLE->bExecutesOnServer ? " s" : " -") +
                   (THEROLE->bExecutesOnClient ? "c" : "-") + "; ";
    }
};

OXA_REGISTER_CLASS_ID(RpcProbe, 0x7E570001, OxaBase);
OXA_REGISTER_RPC(RpcProbe, local_everyPeer, 0x7E570002);
OXA_REGISTER_RPC(RpcProbe, local_clientsOnly, 0x7E570003);
OXA_REGISTER_RPC(RpcProbe, local_request, 0x7E570004);
OXA_REGISTER_RPC(RpcProbe, local_draw, 0x7E570005);

namespace {

// One probe on each peer under the same object id.
class RPCTest : public TwoPeers {
protected:
    RPCTest()
    {
        journal.clear();
        host.registerObject(onHost, 50);
        client.registerObject(onClient, 50);
        host.root->addChild(onHost);
        client.root->addChild(onClient);
        host.commandStream.reset();
    }

    void expectFlagsCleared()
    {
        for (NetRole* role : {&host, &client}) {
            EXPECT_FALSE(role->bExecutesOnServer);
            EXPECT_FALSE(role->bExecutesOnClient);
        }
    }

    RpcProbe* onHost = new RpcProbe;
    RpcProbe* onClient = new RpcProbe;
};

TEST_F(RPCTest, AHostCallForEveryPeerRunsAtOnceAndOnClientsWhenDelivered)
{
    {
        CurrentRole current(host);
        onHost->rpc_local_everyPeer(2, 0.1);
    }
    // The nested calls run on every peer by themselves and are never sent:
    // the stream holds one call, and the clients-only call at the bottom
    // does not run on the host. The host runs the call as it travels.
    EXPECT_EQ(journal, "S every:2/0.099976 sc; S every:1/0.099976 sc; S every:0/0.099976 sc; ");
    journal.clear();
    ASSERT_TRUE(deliver(host, client));
    EXPECT_EQ(journal,
              "C every:2/0.099976 sc; C every:1/0.099976 sc; C every:0/0.099976 sc; C clients:nested -c; ")
        << "the delay travels as a 16-bit float";
    EXPECT_EQ(client.commandStream.getLength(), 0);
    expectFlagsCleared();
}

TEST_F(RPCTest, TheHostKeepsTheNarrowedArgumentItSent)
{
    CurrentRole current(host);
    RpcProbe::RPC_local_everyPeer call;
    call.send(onHost, 0, 1.0 / 3);
    EXPECT_EQ(std::get<1>(call.arguments), double(float(1.0 / 3)));
}

TEST_F(RPCTest, AClientsOnlyCallSkipsTheHost)
{
    {
        CurrentRole current(host);
        onHost->rpc_local_clientsOnly(u"hello");
    }
    EXPECT_EQ(journal, "");
    ASSERT_TRUE(deliver(host, client));
    EXPECT_EQ(journal, "C clients:hello -c; ");
    journal.clear();

    CurrentRole current(client);
    onClient->rpc_local_clientsOnly(u"local");
    EXPECT_EQ(journal, "C clients:local -c; ");
    EXPECT_EQ(client.commandStream.getLength(), 0) << "a client sends it nowhere";
    expectFlagsCleared();
}

TEST_F(RPCTest, AClientRequestRunsOnTheHostOnly)
{
    {
        CurrentRole current(client);
        onClient->rpc_local_request(2.5f, onClient);
    }
    EXPECT_EQ(journal, "");
    ASSERT_TRUE(deliver(client, host));
    EXPECT_EQ(journal, "S request:2.500000/self s-; ");
    journal.clear();

    {
        CurrentRole current(host);
        onHost->rpc_local_request(1.0f, nullptr);
    }
    EXPECT_EQ(journal, "S request:1.000000/other s-; ");
    EXPECT_EQ(host.commandStream.getLength(), 0);
    expectFlagsCleared();
}

TEST_F(RPCTest, AClientMayNotStartAHostCallOfItsOwn)
{
    CurrentRole current(client);
    EXPECT_EXIT(onClient->rpc_local_everyPeer(1, 0), ::testing::ExitedWithCode(255),
                "Can't call '_7e570001::_7e570002' client-side");
}

TEST_F(RPCTest, TheHostDropsWhatAClientMayNotAsk)
{
    // A client that writes calls of its own into its stream: one that only
    // the host may start, one aimed at an object of another class, and one
    // whose argument is out of the body's range.
    RpcProbe::RPC_local_everyPeer forbidden;
    forbidden.target = onClient;
    RpcProbe::RPC_local_request misaimed;
    misaimed.target = client.root;
    RpcProbe::RPC_local_request fine;
    fine.target = onClient;
    std::get<0>(fine.arguments) = 4;
    {
        CurrentRole current(client);
        client.queueRPC(forbidden);
        client.queueRPC(misaimed);
        client.queueRPC(fine);
    }
    EXPECT_TRUE(deliver(client, host));
    EXPECT_EQ(journal, "S request:4.000000/other s-; ") << "only the well-aimed request runs";

    journal.clear();
    RpcProbe::RPC_local_everyPeer outOfRange;
    outOfRange.target = onHost;
    std::get<0>(outOfRange.arguments) = 10;
    {
        CurrentRole current(host);
        host.queueRPC(outOfRange);
    }
    EXPECT_TRUE(deliver(host, client));
    EXPECT_EQ(journal, "");
}

TEST_F(RPCTest, TheEnginesOwnHostTakesNoCallFromAClient)
{
    trustingHost.bTrusting = false;
    {
        CurrentRole current(client);
        onClient->rpc_local_request(2.5f, onClient);
    }
    EXPECT_TRUE(deliver(client, host));
    EXPECT_EQ(journal, "");
}

// The host drops what a client sends malformed and plays on; the same from
// the host stops a client (NetRoleTest).
TEST_F(RPCTest, MalformedMessagesFromAClientAreDropped)
{
    const std::vector<std::vector<uint8_t>> messages = {
        {0x03, 0x7F},              // a class number that names nothing
        {0x03},                    // cut short before the class
        {0x07},                    // a command code that names no command
    };
    for (const auto& bytes : messages) {
        Packet message(Packet::FLAG_NETWORK, int(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), message.data());
        message.setReceived(int(bytes.size()));
        CurrentRole current(host);
        EXPECT_FALSE(host.processCommands(message));
    }
    // A call of a class that is not a call: the root object's class.
    Packet message(Packet::FLAG_NETWORK, 16);
    uint8_t code = NetRole::COMMAND_RPC;
    message.doBits(code, 2);
    const RuntimeClass* record = &RootObject::classRecord;
    message.doClassID(record);
    message.rewindToRead();
    CurrentRole current(host);
    EXPECT_FALSE(host.processCommands(message));
    EXPECT_EQ(journal, "");
}

TEST_F(RPCTest, SeededPeersDrawTheSameNumbers)
{
    {
        CurrentRole current(host);
        static_cast<RootObject*>(host.root)->rpc_local_seedNetRandom(12345u);
        onHost->rpc_local_draw();
        onHost->rpc_local_draw();
    }
    ASSERT_TRUE(deliver(host, client));
    EXPECT_EQ(host.netRandom, client.netRandom);
    std::string hostDraws = journal.substr(0, journal.find("C "));
    const std::string clientDraws = journal.substr(hostDraws.size());
    std::replace(hostDraws.begin(), hostDraws.end(), 'S', 'C');
    EXPECT_EQ(hostDraws, clientDraws);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), ';'), 4);
}

TEST_F(RPCTest, ArgumentsAreDescribedByUnnamedProperties)
{
    RpcProbe::RPC_local_everyPeer call;
    call.arguments = {7, 0.5};
    PropertyContainer container(u"call", 0);
    call.addPropertiesTo(container);
    EXPECT_EQ(container.toStringWithName(), u"call(:7,:0.5)");
}

}  // namespace
