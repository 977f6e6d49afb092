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
