#include "engine/object/ExecutionGuard.h"
#include "engine/object/OxaBasePointer.h"
#include "engine/object/SavegamePacket.h"
#include "game/app/LoaderSteps.h"
#include "NetTestRoles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Counts its state changes.
class StateProbe : public OxaBase {
public:
    OXA_DECLARE_CLASS()
    void onStateChange() override { ++changes; }
    int changes = 0;
};

}  // namespace

OXA_REGISTER_CLASS_ID(StateProbe, 0x7E570101, OxaBase);

namespace {

// The same objects on both peers: the roots, then a parent with two
// children, under the same ids.
class ReplicationTest : public TwoPeers {
protected:
    struct Tree {
        StateProbe* parent;
        OxaBase* first;
        OxaBase* second;
    };

    ReplicationTest()
    {
        onHost = buildTree(host);
        onClient = buildTree(client);
        host.commandStream.reset();
    }

    // The second object joins no tree unless a test adds it.
    ~ReplicationTest() override
    {
        for (auto [role, tree] : {std::pair{&host, &onHost}, std::pair{&client, &onClient}}) {
            if (!tree->second->parent && role->findObject(62) == tree->second) {
                role->unregisterObject(tree->second);
                delete tree->second;
            }
        }
    }

    static Tree buildTree(NetRole& role)
    {
        Tree tree{new StateProbe, new OxaBase, new OxaBase};
        role.registerObject(tree.parent, 60);
        role.registerObject(tree.first, 61);
        role.registerObject(tree.second, 62);
        role.root->addChild(tree.parent);
        tree.parent->addChild(tree.first);
        return tree;
    }

    Tree onHost{};
    Tree onClient{};
};

TEST_F(ReplicationTest, AStateChangeWithoutDelayHappensOnEveryPeer)
{
    {
        CurrentRole current(host);
        onHost.parent->rpc_local_gotoState(4, 0);
    }
    EXPECT_EQ(onHost.parent->state, 4);
    EXPECT_EQ(onHost.parent->changes, 1);
    ASSERT_TRUE(deliver(host, client));
    EXPECT_EQ(onClient.parent->state, 4);
    EXPECT_EQ(onClient.parent->changes, 1);
}

TEST_F(ReplicationTest, ADelayedStateChangeCountsDownOnTheHostOnly)
{
    {
        CurrentRole current(host);
        onHost.parent->rpc_local_gotoState(4, 2.0);
    }
    ASSERT_TRUE(deliver(host, client));
    EXPECT_EQ(onClient.parent->stateGoto, 4);
    EXPECT_EQ(onClient.parent->stateLeft, 0) << "a client does not count down";
    for (int i = 0; i < 4; ++i) {
        CurrentRole current(host);
        onHost.parent->tick(0, 0.5);
        onClient.parent->tick(0, 0.5);
    }
    EXPECT_EQ(onHost.parent->state, 4);
    EXPECT_EQ(onClient.parent->state, 0) << "the host's own state replication brings it";

    CurrentRole current(host);
    onHost.parent->rpc_local_gotoState(4, 2.0);
    EXPECT_EQ(onHost.parent->changes, 1) << "a second request for the same state is ignored";
}

TEST_F(ReplicationTest, SetStateNeitherNotifiesNorTouchesTheRequest)
{
    CurrentRole current(host);
    onHost.parent->rpc_local_gotoState(3, 0);
    onHost.parent->timeInState = 1;
    OxaBase::RPC_local_setState call;
    call.send(onHost.parent, 7);
    EXPECT_EQ(onHost.parent->state, 7);
    EXPECT_EQ(onHost.parent->timeInState, 0);
    EXPECT_EQ(onHost.parent->stateGoto, 3);
    EXPECT_EQ(onHost.parent->changes, 1);
    onHost.parent->rpc_local_gotoState(3, 0);
    EXPECT_EQ(onHost.parent->state, 7) << "3 is still the last request";
}

TEST_F(ReplicationTest, TreeOperationsRunOnEveryPeerAndBadOnesAreDropped)
{
    {
        CurrentRole current(host);
        onHost.parent->rpc_local_addChild(onHost.second);
        onHost.parent->rpc_local_removeChild(onHost.first);
        onHost.parent->rpc_local_netPostReplicate();
    }
    ASSERT_TRUE(deliver(host, client));
    EXPECT_EQ(onClient.parent->firstChild, onClient.second);
    EXPECT_EQ(onClient.parent->lastChild, onClient.second);
    EXPECT_EQ(onClient.first->parent, nullptr);
    onClient.parent->addChild(onClient.first);
    onHost.parent->addChild(onHost.first);

    // A stream that asks to add a child that already has a parent, or to
    // remove one that is not a child, changes nothing.
    OxaBase::RPC_local_addChild adopt;
    adopt.target = onHost.second;
    std::get<0>(adopt.arguments) = onHost.parent;
    OxaBase::RPC_local_removeChild remove;
    remove.target = onHost.second;
    std::get<0>(remove.arguments) = onHost.first;
    {
        CurrentRole current(host);
        host.queueRPC(adopt);
        host.queueRPC(remove);
    }
    ASSERT_TRUE(deliver(host, client));
    EXPECT_EQ(onClient.parent->countChildren(), 2);
    EXPECT_EQ(onClient.second->firstChild, nullptr);
}

TEST_F(ReplicationTest, DestroyingARegisteredObjectDeletesItOnEveryPeer)
{
    auto* holder = new OxaBase;  // unregistered, with a registered child
    holder->addChild(onHost.parent);
    onHost.parent->removeChild(onHost.first);
    host.root->removeChild(onHost.parent);
    holder->addChild(onHost.parent);
    {
        CurrentRole current(host);
        onHost.first->destroy();
        holder->destroy();
        EXPECT_EQ(host.findObject(60), nullptr);
        EXPECT_EQ(host.findObject(61), nullptr);
        EXPECT_EQ(onHost.second->objectUID, 62);
    }
    ASSERT_TRUE(deliver(host, client));
    EXPECT_EQ(client.findObject(60), nullptr) << "the parent and its child went";
    EXPECT_EQ(client.findObject(61), nullptr);
    EXPECT_EQ(client.root->firstChild, nullptr);

    CurrentRole current(host);
    EXPECT_EXIT(delete onHost.second, ::testing::ExitedWithCode(255),
                "Deletion of registered object 62 is not allowed \\(use NETDELETE instead\\)");
    onHost.second->rpc_local_deleteAllChildren();
}

TEST_F(ReplicationTest, GuardsMarkHostAndClientBlocks)
{
    const struct {
        NetRole* role;
        bool bServerSkips;
        bool bClientSkips;
    } cases[] = {{&host, false, true}, {&client, true, false}};
    for (const auto& c : cases) {
        CurrentRole current(*c.role);
        c.role->bExecutesOnServer = true;
        c.role->bExecutesOnClient = true;
        {
            ServerOnlyGuard serverOnly;
            EXPECT_EQ(serverOnly.bSkip, c.bServerSkips);
            EXPECT_EQ(c.role->bExecutesOnClient, c.bServerSkips);
            ClientOnlyGuard clientOnly;
            EXPECT_EQ(clientOnly.bSkip, c.bClientSkips);
        }
        EXPECT_TRUE(c.role->bExecutesOnServer);
        EXPECT_TRUE(c.role->bExecutesOnClient);
        c.role->bExecutesOnServer = false;
        c.role->bExecutesOnClient = false;
    }
    ServerOnlyGuard serverOnly;
    ClientOnlyGuard clientOnly;
    EXPECT_FALSE(serverOnly.bSkip || clientOnly.bSkip) << "without a role both run";
}

TEST_F(ReplicationTest, ChildListsOnTheWire)
{
    auto* unregistered = new OxaBase;
    auto* hidden = new OxaBase;
    hidden->bNotReplicated = true;
    onHost.parent->addChild(unregistered);
    onHost.parent->addChild(hidden);
    onHost.parent->addChild(onHost.second);
    onClient.parent->removeChild(onClient.first);

    CurrentRole current(client);
    Packet network(Packet::FLAG_NETWORK, 256);
    onHost.parent->netSerialize(network);
    network.rewindToRead();
    onClient.parent->netSerialize(network);
    EXPECT_FALSE(network.isFailed());
    EXPECT_EQ(onClient.parent->firstChild, onClient.first) << "registered children only";
    EXPECT_EQ(onClient.parent->lastChild, onClient.second);

    // Listing the same children again would put them into two lists.
    network.reset();
    onClient.parent->netSerialize(network);
    EXPECT_TRUE(network.isFailed());
    EXPECT_EQ(onClient.parent->countChildren(), 2);

    // A marker that does not match fails the read.
    Packet marked(Packet::FLAG_NETWORK | Packet::FLAG_CLASS_IDS, 256);
    onClient.first->netSerialize(marked);
    marked.data()[marked.getLength() - 2] ^= 1;
    marked.rewindToRead();
    onClient.first->netSerialize(marked);
    EXPECT_TRUE(marked.isFailed());
}

void unregisterSubtree(OxaBase* object, std::initializer_list<NetRole*> roles)
{
    for (NetRole* role : roles) {
        if (object->isValidUID() && role->findObject(object->objectUID) == object)
            role->unregisterObject(object);
    }
    for (BasicLink* child = object->firstChild; child; child = child->next)
        unregisterSubtree(static_cast<OxaBase*>(child), roles);
}

bool isRegistered(const OxaBase* object, std::initializer_list<NetRole*> roles)
{
    return object->isValidUID() && std::any_of(roles.begin(), roles.end(), [object](const NetRole* role) {
               return role->findObject(object->objectUID) == object;
           });
}

// Deletes the object that a read handed back, then what the reads registered
// and did not hand to a parent, then what else they built without a parent
// (objects that only a pointer reaches), one object at a time: an object
// takes what it owns with it (a screen its camera), so the list is read again
// after each, and what a registered object owns goes with its owner.
void deleteObjectsReadSince(const std::unordered_set<OxaBase*>& before, std::initializer_list<NetRole*> roles,
                            OxaBase* handedBack = nullptr)
{
    if (handedBack && !handedBack->parent) {
        unregisterSubtree(handedBack, roles);
        delete handedBack;
    }
    const auto nextStray = [&](bool bRegistered) -> OxaBase* {
        for (BasicLink* link = OXA->engineObjects.firstChild; link; link = link->next) {
            OxaBase* object = static_cast<EngineLink*>(link)->object;
            if (!object->parent && !before.contains(object) && isRegistered(object, roles) == bRegistered)
                return object;
        }
        return nullptr;
    };
    for (bool bRegistered : {true, false}) {
        while (OxaBase* object = nextStray(bRegistered)) {
            unregisterSubtree(object, roles);
            delete object;
        }
    }
}

std::vector<OxaBase*> liveObjects()
{
    std::vector<OxaBase*> objects;
    for (BasicLink* link = OXA->engineObjects.firstChild; link; link = link->next)
        objects.push_back(static_cast<EngineLink*>(link)->object);
    return objects;
}

// Owns an object without a parent, as a screen owns its camera.
class Viewer : public OxaBase {
public:
    OXA_DECLARE_CLASS()
    ~Viewer() override { delete camera; }
    OxaBase* camera = new OxaBase;
};

}  // namespace

OXA_REGISTER_CLASS_ID(Viewer, 0x7E570102, OxaBase);

namespace {

class ReadCleanupTest : public TwoPeers {};

TEST_F(ReadCleanupTest, WhatAReadBuiltGoesWithWhatItOwns)
{
    const std::vector<OxaBase*> before = liveObjects();
    client.nextObjectUID = host.nextObjectUID;
    {
        CurrentRole current(host);
        auto* viewer = new Viewer;
        auto* holder = new OxaBase;
        host.registerObject(viewer);
        host.registerObject(holder);
        holder->rpc_local_addChild(viewer);
    }
    ASSERT_TRUE(deliver(host, client));
    ASSERT_EQ(client.getObjectCount(), 3);
    deleteObjectsReadSince({before.begin(), before.end()}, {&host, &client});
    EXPECT_EQ(liveObjects(), before);
}

class SavegameTest : public TwoPeers {
protected:
    // A registered pointer object with two registered children that point
    // back at it and at each other, and an unregistered object outside the
    // tree that the parent points at. The program holds the game's pictures
    // and sounds, as every game does before it shows a screen: read bytes may
    // name any class of the program, the game's screens and beams among them.
    SavegameTest()
    {
        loadGameTextures(gamePictures);
        loadGameSounds(gamePictures);
        CurrentRole current(host);
        a->addChild(b);
        a->addChild(c);
        for (OxaBase* o : {static_cast<OxaBase*>(b), static_cast<OxaBase*>(c), static_cast<OxaBase*>(a)})
            host.registerObject(o);
        a->pObject = d;
        d->pObject = c;
        b->pObject = a;
        c->pObject = b;
        a->gotoState(6, 0);
        OxaBase* root = a;
        saved.doPointer2(root);
        saved.rewindToRead();
    }

    ~SavegameTest() override
    {
        a->removeChild(b);
        a->removeChild(c);
        for (OxaBasePointer* o : {a, b, c}) {
            host.unregisterObject(o);
            delete o;
        }
        delete d;
    }

    OxaBase gamePictures;
    OxaBasePointer* a = new OxaBasePointer;
    OxaBasePointer* b = new OxaBasePointer;
    OxaBasePointer* c = new OxaBasePointer;
    OxaBasePointer* d = new OxaBasePointer;
    SavegamePacket saved{4096};
};

TEST_F(SavegameTest, AGraphWithSharedReferencesAndACycleComesBackWhole)
{
    CurrentRole current(client);
    const int32_t firstNewID = client.nextObjectUID;
    OxaBase* root = nullptr;
    ASSERT_TRUE(saved.doPointer2(root));
    ASSERT_FALSE(saved.isFailed());
    auto* a2 = dynamic_cast<OxaBasePointer*>(root);
    ASSERT_NE(a2, nullptr);
    auto* b2 = dynamic_cast<OxaBasePointer*>(a2->firstChild);
    auto* c2 = dynamic_cast<OxaBasePointer*>(a2->lastChild);
    auto* d2 = dynamic_cast<OxaBasePointer*>(a2->pObject);
    ASSERT_TRUE(b2 && c2 && d2 && b2 != c2);
    EXPECT_EQ(b2->pObject, a2) << "the cycle closes on the object being read";
    EXPECT_EQ(c2->pObject, b2) << "a second pointer names the same object";
    EXPECT_EQ(d2->pObject, c2);
    EXPECT_EQ(d2->parent, nullptr);
    EXPECT_EQ(a2->state, 0) << "the contents carry the child list, not the properties";
    // The registered objects are registered again, children before parents.
    EXPECT_EQ(b2->objectUID, firstNewID);
    EXPECT_EQ(c2->objectUID, firstNewID + 1);
    EXPECT_EQ(a2->objectUID, firstNewID + 2);
    EXPECT_FALSE(d2->isValidUID());
    EXPECT_EQ(client.findObject(a2->objectUID), a2);

    for (OxaBase* o : {static_cast<OxaBase*>(b2), static_cast<OxaBase*>(c2), static_cast<OxaBase*>(a2)})
        client.unregisterObject(o);
    delete a2;
    delete d2;
}

TEST_F(SavegameTest, ATruncatedSavegameFailsAndLeavesNothingBehind)
{
    const std::vector<OxaBase*> before = liveObjects();
    const int full = saved.getLength();
    for (int n = 0; n < full; ++n) {
        SavegamePacket cut(full);
        std::copy(saved.data(), saved.data() + n, cut.data());
        cut.setReceived(n);
        CurrentRole current(client);
        const int32_t nextID = client.nextObjectUID;
        OxaBase* root = nullptr;
        EXPECT_FALSE(cut.doPointer2(root)) << n << " of " << full << " bytes";
        EXPECT_TRUE(cut.isFailed());
        EXPECT_EQ(root, nullptr);
        EXPECT_EQ(client.nextObjectUID, nextID) << "nothing was registered";
        EXPECT_EQ(liveObjects(), before) << "every object read was discarded";
    }
}

// Random bytes through every reader: a failed read, never a crash, a read
// past the buffer or a leak.
TEST_F(SavegameTest, RandomBytesNeverBreakTheReaders)
{
    const std::vector<OxaBase*> before = liveObjects();
    // The program's loaded pictures are thousands of objects without a
    // parent: each round's walk asks a set about them, made once.
    const std::unordered_set<OxaBase*> beforeSet(before.begin(), before.end());
    for (const uint32_t seed : {7u, 20240612u, 20241214u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        for (int round = 0; round < 3000; ++round) {
            const int n = int(random() % 48);
            std::vector<uint8_t> bytes(static_cast<size_t>(n));
            for (uint8_t& byte : bytes)
                byte = uint8_t(random());
            // Small numbers name classes and objects that exist far more often.
            if (n > 1 && round % 2)
                bytes[1] &= 0x1F;
            const auto received = [&bytes](Packet& packet) {
                std::copy(bytes.begin(), bytes.end(), packet.data());
                packet.setReceived(int(bytes.size()));
            };
            CurrentRole current(host);

            Packet values(Packet::FLAG_NETWORK, 64);
            received(values);
            int32_t i = 0;
            uint32_t w = 0;
            float f = 0;
            double d = 0;
            uint8_t bits = 0;
            std::u16string text;
            NetAddress address;
            OxaBase* object = nullptr;
            const RuntimeClass* record = nullptr;
            values.doBits(bits, 3);
            values.doInt(i);
            values.doUString(text, 16);
            values.doFloat16(f);
            values.doUInt(i);
            values.doPointer2(object);
            values.doClassID(record);
            values.doResourcePointer2(object);
            values.doDoubleAsFloat(d);
            values.doAddress(address);
            values.doDWORD(w);

            Packet commands(Packet::FLAG_NETWORK, 64);
            received(commands);
            {
                // A stream that names objects the client does not hold ends
                // the client's game here, as in the fuzz harnesses, rather
                // than the program.
                CurrentRole onClient(client);
                NetRole::bReplicationFaultsAreFatal = false;
                client.processCommands(commands);
                NetRole::bReplicationFaultsAreFatal = true;
                client.quitReason = NetRole::QUIT_NONE;
            }

            Packet children(Packet::FLAG_NETWORK | (round % 3 ? 0 : Packet::FLAG_CLASS_IDS), 64);
            received(children);
            {
                // A network list names objects that exist already: those without
                // a parent (the roots, the fixture's graph) it adopts, as a copy
                // adopts what a peer spawned. They stay; the scratch object goes.
                OxaBase fresh;
                fresh.netSerialize(children);
                for (OxaBase* existing : before) {
                    if (existing->parent == &fresh)
                        fresh.removeChild(existing);
                }
                unregisterSubtree(&fresh, {&host, &client});
            }

            SavegamePacket savegame(64);
            received(savegame);
            OxaBase* root = nullptr;
            savegame.doPointer2(root);
            deleteObjectsReadSince(beforeSet, {&host, &client}, root);
            host.commandStream.reset();
        }
        EXPECT_EQ(liveObjects(), before);
    }
}

}  // namespace
