#pragma once

#include "engine/app/Oxa.h"
#include "engine/net/NetRole.h"
#include "engine/object/RootObject.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstring>

// Makes a role current for a block, as the role's own tick does.
class CurrentRole {
public:
    explicit CurrentRole(NetRole& role) : saved(THEROLE) { THEROLE = &role; }
    ~CurrentRole() { THEROLE = saved; }

private:
    ObjectRegistry* saved;
};

// A host that lets its clients aim their calls at any object, as a game's
// host lets each aim at what it owns; unless told not to, when it is the
// engine's own host that owns nothing.
class TrustingHost : public NetRole {
public:
    using NetRole::NetRole;

    bool bTrusting = true;

protected:
    bool isCallFromItsOwner(const RPC& call, const Packet& message) const override
    {
        return bTrusting || NetRole::isCallFromItsOwner(call, message);
    }
};

// A host role and a client role in one process, each with its root, and a
// way to carry the host's command stream to the client and back.
class TwoPeers : public ::testing::Test {
protected:
    TwoPeers()
    {
        RuntimeClassManager::getInstance()->buildClassArray();
        host.registerObject(new RootObject, 1);
        client.registerObject(new RootObject, 1);
        host.commandStream.reset();
        THEROLE = nullptr;
    }

    // Runs the sender's commands on the receiver as one message; false when
    // the receiver found the message malformed.
    static bool deliver(NetRole& from, NetRole& to)
    {
        const int n = from.commandStream.getLength();
        Packet message(Packet::FLAG_NETWORK, n);
        std::memcpy(message.data(), from.commandStream.data(), size_t(n));
        message.setReceived(n);
        from.commandStream.reset();
        CurrentRole current(to);
        return to.processCommands(message);
    }

    FakeClock clock;
    Oxa engine{clock};
    TrustingHost trustingHost{NetHost::GAME_LOCAL, true, u"Kestrov", 4.22, u"Host", NetRole::LOCAL_TICK_PERIOD};
    NetRole& host = trustingHost;
    NetRole client{NetHost::GAME_LOCAL, false, u"Kestrov", 4.22, u"Player", NetRole::LOCAL_TICK_PERIOD};
};
