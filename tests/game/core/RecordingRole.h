#pragma once

#include "engine/object/ObjectRegistry.h"
#include "engine/object/OxaBase.h"
#include "engine/object/RPC.h"

#include <vector>

// A role without peers: it runs the calls as the host or as a client would
// and notes the class and target of those it would send, in order.
class RecordingRole : public ObjectRegistry {
public:
    struct Sent {
        const RuntimeClass* call;
        OxaBase* target;
        bool operator==(const Sent&) const = default;
    };

    explicit RecordingRole(bool bServer = true) : ObjectRegistry(2), bServer(bServer) { root = &rootObject; }

    bool isServer() const override { return bServer; }
    void queueRPC(RPC& call) override { sent.push_back({call.getClass(), call.target}); }

    std::vector<Sent> sent;
    // Registered objects end through the root's network delete.
    OxaBase rootObject;

private:
    void objectRegistered(OxaBase*) override {}

    bool bServer;
};
