#pragma once

#include "engine/object/Packet.h"
#include "game/core/GameController.h"

#include <cstdint>

// The way a script or a boss brings a replicated object into the game:
// created, registered with the current role, set up through its own calls,
// then post-replicated; the caller puts it where it belongs.
template <class T, class Setup>
T* spawnReplicated(Setup&& setup)
{
    auto* object = new T;
    GameController::registerNew(object);
    setup(*object);
    object->rpc_local_netPostReplicate();
    object->rpc_local_netPostInitialState();
    return object;
}

// A script's state machine as a joining peer receives it: the state, the
// pending state and the time in the state, the last as a 16-bit float.
inline void serializeScriptState(Packet& packet, OxaBase& script)
{
    int32_t current = script.state;
    int32_t pending = script.stateGoto;
    float inState = float(script.timeInState);
    packet.doInt(current);
    packet.doInt(pending);
    packet.doFloat16(inState);
    if (packet.bWriting)
        return;
    script.state = current;
    script.stateGoto = pending;
    script.timeInState = inState;
}
