#pragma once

#include "engine/object/NetRandom.h"

#include <cstdint>
#include <unordered_map>

class OxaBase;
class RPC;

// A network role as the object model sees it: which peer it is, whether the
// running code is a body that the host or the clients execute, the object ids
// of the replicated objects, the root of their tree and the synchronised
// generator. The network roles build the transport on top of it.
//
// Object ids are allocated in lockstep: every peer counts them with the same
// counter and registers the objects that a replicated body creates in the
// same order.
class ObjectRegistry {
public:
    // Becomes the current role.
    explicit ObjectRegistry(int32_t firstObjectUID);
    // The objects still registered lose their ids.
    virtual ~ObjectRegistry();
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    virtual bool isServer() const = 0;
    bool isClient() const { return !isServer(); }

    // Gives the object the id, or the next one for id 0. Id 1 is the root.
    void registerObject(OxaBase* object, int id = 0);
    // Null is ignored; the object's id becomes -1.
    void unregisterObject(OxaBase* object);
    // Null for an id that no object has: ids arrive from peers.
    OxaBase* findObject(int id) const;
    int getObjectCount() const { return int(objectMap.size()); }
    // Every registered object by id, in no particular order.
    const std::unordered_map<int32_t, OxaBase*>& registeredObjects() const { return objectMap; }

    // Sends a replicated call to the peers that must run it.
    virtual void queueRPC(RPC& call) = 0;
    // True when the role takes over a call that it both sends and runs: it
    // sends the call as it runs the body, as its peers will run it, instead
    // of the sender sending it and running it at once.
    virtual bool takeLocalRun(RPC&) { return false; }

    bool bExecutesOnServer = false;
    bool bExecutesOnClient = false;
    OxaBase* root = nullptr;
    NetRandom netRandom;
    int32_t nextObjectUID;

protected:
    // The role announces a new object or adopts the root.
    virtual void objectRegistered(OxaBase* object) = 0;
    // Every object loses its id and the role stops being the current one, so
    // that the objects may be deleted.
    void forgetObjects();

    std::unordered_map<int32_t, OxaBase*> objectMap;

private:
    int32_t drawObjectUID();
};

// The role whose processing is running, or null.
extern ObjectRegistry* THEROLE;
