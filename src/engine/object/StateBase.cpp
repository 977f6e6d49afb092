#include "engine/object/StateBase.h"

#include "engine/object/Property.h"

void StateBase::gotoState(int newState, double delay)
{
    if (newState == stateGoto)
        return;
    stateGoto = newState;
    stateLeft = delay;
    if (delay <= 0)
        enterState(newState);
}

void StateBase::enterState(int newState)
{
    timeInState = 0;
    state = newState;
    onStateChange();
}

void StateBase::addPropertiesTo(PropertyContainer& container)
{
    // The network and savegame streams carry the state and the time in it;
    // a pending change runs on the host alone.
    container.add(new PropertyInt(u"state", 0, &state));
    container.add(new PropertyDouble(u"timeInState", Property::HALF_FLOAT, &timeInState));
    container.add(new PropertyDouble(u"stateLeft", Property::NOT_NETWORK, &stateLeft));
    container.add(new PropertyInt(u"stateGoto", Property::NOT_NETWORK, &stateGoto));
}
