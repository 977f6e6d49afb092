#pragma once

class PropertyContainer;

// A small state machine: the current state, the time spent in it and one
// pending change that happens after a delay.
class StateBase {
public:
    virtual ~StateBase() = default;

    // Requests a state. A request for the state last requested is ignored,
    // whether it is pending or reached, and does not restart the delay. A
    // delay of 0 or less changes at once; a new request replaces a pending
    // one.
    void gotoState(int newState, double delay);

    // Advances the time in the state and counts a pending change down. The
    // step in which the change happens does not count into the new state.
    // Every object runs this every tick, so it is inline.
    void tick(double, double dt)
    {
        timeInState += dt;
        if (stateLeft > 0) {
            stateLeft -= dt;
            if (stateLeft <= 0)
                enterState(stateGoto);
        }
    }

    // Called after state has taken its new value.
    virtual void onStateChange() {}

    // Adds the object's properties to the container; every class with data
    // of its own first calls its base class's version.
    virtual void addPropertiesTo(PropertyContainer& container);

    // The clock every tick advances comes first, next to the class pointer.
    double timeInState = 0;
    double stateLeft = 0;  // a change is pending while this is above 0
    int state = 0;
    int stateGoto = 0;  // the state most recently requested

private:
    void enterState(int newState);
};
