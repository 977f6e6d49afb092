#pragma once

class Packet;
class PropertyContainer;

// A z coordinate of a replicated call that the wire leaves out: the play
// field is flat, so the receiving side reads 0. It stands in for a float in
// a body's arguments.
struct FlatZ {
    FlatZ(float z = 0) : value(z) {}
    operator float() const { return value; }

    float value;
};

void codeArgument(Packet& packet, FlatZ& z);
void bindArgument(PropertyContainer& container, FlatZ& z);
