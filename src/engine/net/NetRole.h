#pragma once

#include "engine/core/OxaBase.h"
#include "engine/net/NetRandom.h"
#include "engine/net/Packet.h"

#include <unordered_map>

class RPC;

// A network role: the host's (server) or a player's (client). It owns the
// replicated object tree under its root, gives every replicated object its
// object id, keeps the synchronised generator and writes the commands that
// its peers must run into its command stream.
class NetRole : public OxaBase {
public:
    // The size of the per-class tables, indexed by wire index; the registry
    // must hold fewer classes.
    static constexpr int RPCCOUNT = 1536;

    enum Command {
        SPAWNOBJ = 0,
        SPAWNNAMED = 1,
        COPYOBJ = 2,
        COMMAND_RPC = 3,
    };

    // Becomes the current role.
    explicit NetRole(bool bServer);
    // Objects still registered go with the role's subtree.
    ~NetRole() override;

    bool isServer() const { return bServer; }
    bool isClient() const { return !bServer; }

    // Gives the object the id, or the next one for id 0. The host announces
    // an object that it creates outside a body that every peer runs. Id 1 is
    // the root, which becomes the role's child.
    void registerObject(OxaBase* object, int id = 0);
    // Null is ignored; the object's id becomes -1.
    void unregisterObject(OxaBase* object);
    // Null for an id that no object has: ids arrive from peers.
    OxaBase* findObject(int id) const;

    void writeSpawnCommand(OxaBase* object);
    void queueRPC(RPC& call);

    // Runs the commands of a received message. False when the message was
    // malformed; what followed the fault is dropped.
    bool processCommands(Packet& message);

    bool bExecutesOnServer = false;
    bool bExecutesOnClient = false;
    OxaBase* root = nullptr;
    NetRandom netRandom;
    int32_t nextObjectUID;
    // Game code asserts this before it registers objects.
    bool bAllowNewObjectRegistations = true;
    Packet commandStream{Packet::FLAG_NETWORK};

protected:
    // The host's test that a client's call aims at that client's own player
    // (the sender is the message's source node). The game's host role
    // answers it once players exist; until then every target passes.
    virtual bool isCallFromItsOwner(const RPC& call, const Packet& message) const;

private:
    // False when the message is malformed; a well-formed call that may not
    // run is dropped alone.
    bool processRPC(Packet& message);
    void dropCall(const RPC& call, const char16_t* reason) const;

    const bool bServer;
    std::unordered_map<int32_t, OxaBase*> objectMap;
};

// The role whose processing is running, or null.
extern NetRole* THEROLE;
