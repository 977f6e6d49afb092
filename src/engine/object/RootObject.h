#pragma once

#include "engine/object/OxaBase.h"

#include <cstdint>

class Node;

// The base of a game's root replicated object, object id 1. Its properties
// carry the role's next object id, so that a client that receives the root
// draws the same ids as the host.
class RootObject : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // Called once on the host when its role starts.
    virtual void start() {}
    // Called on the host when a peer has connected or is gone.
    virtual void playerConnected(Node*) {}
    virtual void playerDisconnected(Node*) {}
    // Once per frame of the peer's own, whether or not the peer played a
    // frame of the game in it: for what a peer reads from its own devices.
    virtual void peerFrame(double) {}

    void addPropertiesTo(PropertyContainer& container) override;

    // Seeds the current role's synchronised generator; the host sends it
    // whenever a peer has joined, so every peer reseeds at the same point.
    void local_seedNetRandom(uint32_t seed);
    OXA_RPC(RootObject, local_seedNetRandom, RPC::EVERY_PEER)
};
