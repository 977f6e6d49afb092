#include "game/core/GroupDelay.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(GroupDelay, 0xA78B27BC, EnemyGroup);
OXA_REGISTER_NAMED_RPC(GroupDelay, local_construct);
OXA_REGISTER_NAMED_RPC(GroupDelay, local_addMember);
OXA_REGISTER_NAMED_RPC(GroupDelay, local_setCollisionsOff);

void GroupDelay::local_construct(HalfDouble initialDelay, HalfDouble newMinDelay, HalfDouble newMaxDelay)
{
    Enemy::local_construct();
    delayLeft = initialDelay;
    minDelay = newMinDelay;
    maxDelay = newMaxDelay;
    createHolder();
}

void GroupDelay::tick(double time, double dt)
{
    countWaiting();
    releaseDue(dt);
    EnemyGroup::tick(time, dt);
}

// Every peer counts down and draws the next delay in step, so members join
// at the same frame everywhere. The overshoot of a delay is dropped; a delay
// of 0 lets the next member in within the same tick.
void GroupDelay::releaseDue(double dt)
{
    EveryPeerGuard guard;
    delayLeft -= dt;
    while (delayLeft <= 0) {
        Enemy* next = firstWaiting();
        if (!next)
            return;
        release(next);
        const float low = float(minDelay);
        const float high = float(maxDelay);
        delayLeft = THEROLE->netRandom.getFRange(low, high);
    }
}

void GroupDelay::netSerializeContents(Packet& packet)
{
    HoldingGroup::netSerializeContents(packet);
    // Every peer counts the delay down and draws the next from the shared
    // generator: a peer that joins later takes the countdown, whole, from
    // its first full state. Play copies leave it out.
    if (!packet.bWholeValues)
        return;
    packet.doDouble(delayLeft);
    packet.doDouble(minDelay);
    packet.doDouble(maxDelay);
    if (!packet.bWriting && !(std::isfinite(delayLeft) && std::isfinite(minDelay) && std::isfinite(maxDelay)))
        packet.fail();
}
