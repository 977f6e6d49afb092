/*
 * Overrides the current role's execution flags for the length of a scope. Each constructor
 * captures THEROLE and saves what it may change; the destructor writes that back to the captured
 * role, even if THEROLE has changed since. Nested guards rely on being destroyed in reverse order.
 */
#include "engine/object/ExecutionGuard.h"

#include "engine/object/ObjectRegistry.h"

ServerOnlyGuard::ServerOnlyGuard() : role(THEROLE)
{
    if (!role)
        return;
    savedFlag = role->bExecutesOnClient;
    bSkip = role->isClient();
    // A skipped block leaves the flag alone, so the destructor restores the value it already had.
    if (!bSkip)
        role->bExecutesOnClient = false;
}

ServerOnlyGuard::~ServerOnlyGuard()
{
    if (role)
        role->bExecutesOnClient = savedFlag;
}

ClientOnlyGuard::ClientOnlyGuard() : role(THEROLE)
{
    if (!role)
        return;
    savedFlag = role->bExecutesOnServer;
    bSkip = role->isServer();
    if (!bSkip)
        role->bExecutesOnServer = false;
}

ClientOnlyGuard::~ClientOnlyGuard()
{
    if (role)
        role->bExecutesOnServer = savedFlag;
}

EveryPeerGuard::EveryPeerGuard() : role(THEROLE)
{
    if (!role)
        return;
    savedOnServer = role->bExecutesOnServer;
    savedOnClient = role->bExecutesOnClient;
    role->bExecutesOnServer = true;
    role->bExecutesOnClient = true;
}

EveryPeerGuard::~EveryPeerGuard()
{
    if (!role)
        return;
    role->bExecutesOnServer = savedOnServer;
    role->bExecutesOnClient = savedOnClient;
}
