#pragma once

class ObjectRegistry;

// Marks a block as host-only: it is skipped on a client role, and on the host
// replicated calls inside it are not taken for client-side execution.
// Without a role the block runs.
//
//     ServerOnlyGuard guard;
//     if (!guard.bSkip) { ... }
class ServerOnlyGuard {
public:
    ServerOnlyGuard();
    ~ServerOnlyGuard();
    ServerOnlyGuard(const ServerOnlyGuard&) = delete;
    ServerOnlyGuard& operator=(const ServerOnlyGuard&) = delete;

    bool savedFlag = false;  // the role's bExecutesOnClient
    bool bSkip = false;

private:
    ObjectRegistry* role;
};

// The mirror image: the block runs on clients (presentation: effects,
// sounds) and is skipped on the host.
class ClientOnlyGuard {
public:
    ClientOnlyGuard();
    ~ClientOnlyGuard();
    ClientOnlyGuard(const ClientOnlyGuard&) = delete;
    ClientOnlyGuard& operator=(const ClientOnlyGuard&) = delete;

    bool savedFlag = false;  // the role's bExecutesOnServer
    bool bSkip = false;

private:
    ObjectRegistry* role;
};

// A block of a tick that every peer runs at the same point of the same frame
// of the host: it may draw from the synchronised generator, and replicated
// calls inside it run on each peer instead of being sent. Without a role the
// block runs all the same.
class EveryPeerGuard {
public:
    EveryPeerGuard();
    ~EveryPeerGuard();
    EveryPeerGuard(const EveryPeerGuard&) = delete;
    EveryPeerGuard& operator=(const EveryPeerGuard&) = delete;

private:
    ObjectRegistry* role;
    bool savedOnServer = false;
    bool savedOnClient = false;
};
