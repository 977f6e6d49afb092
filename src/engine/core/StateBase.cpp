/*
 * Keeps a state machine whose changes happen at once or after a delay that tick counts down. Each
 * entry restarts timeInState before onStateChange runs.
 */
#include "engine/core/StateBase.h"

void StateBase::gotoState(int newState, double delay)
{
    // Asking again for the state already requested changes nothing, not even a running delay.
    if (newState == stateGoto)
        return;
    stateGoto = newState;
    stateLeft = delay;
    if (delay <= 0)
        enterState(newState);
}

void StateBase::tick(double, double dt)
{
    timeInState += dt;
    if (stateLeft > 0) {
        stateLeft -= dt;
        if (stateLeft <= 0)
            enterState(stateGoto);
    }
}

void StateBase::enterState(int newState)
{
    timeInState = 0;
    state = newState;
    onStateChange();
}
