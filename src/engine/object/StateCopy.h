#pragma once

class Packet;
class StateBase;

// Values of a copy that play narrows and a full state carries whole.

// A double that play sends as a 16-bit float of its value; a full state
// carries it whole. The writer keeps its own value.
void doDoubleAsFloat16(Packet& packet, double& value);

// The state, the state last requested and the time in the state, so that a
// peer that takes the copy resumes the machine where the writer is; the
// countdown of a pending change stays with the writer. A time that is not a
// finite count of seconds fails the read. A description of the state as play
// sends it, which peers compare, leaves the time out: each peer counts it on
// its own clock from the moment a change reached it.
void serializeStateMachine(Packet& packet, StateBase& machine);
