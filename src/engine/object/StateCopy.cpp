/*
 * Copies values between an object and a packet in the packet's direction, narrowing a time to 16
 * bits unless whole values are asked for.
 */
#include "engine/object/StateCopy.h"

#include "engine/object/Packet.h"
#include "engine/object/StateBase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

void doDoubleAsFloat16(Packet& packet, double& value)
{
    if (packet.bWholeValues) {
        packet.doDoubleAsFloat(value);
        return;
    }
    // Converting a double beyond float's range is undefined, so the value is held within it first.
    constexpr double LARGEST = std::numeric_limits<float>::max();
    float single = float(std::clamp(value, -LARGEST, LARGEST));
    packet.doFloat16(single);
    if (!packet.bWriting)
        value = single;
}

void serializeStateMachine(Packet& packet, StateBase& machine)
{
    int32_t current = machine.state;
    int32_t pending = machine.stateGoto;
    packet.doInt(current);
    packet.doInt(pending);
    if (packet.bDescribing && !packet.bWholeValues)
        return;
    doDoubleAsFloat16(packet, machine.timeInState);
    if (packet.bWriting)
        return;
    machine.state = current;
    machine.stateGoto = pending;
    // The time was read straight into the machine, so a bad one is replaced by 0 before the packet
    // fails.
    if (!(std::isfinite(machine.timeInState) && machine.timeInState >= 0)) {
        machine.timeInState = 0;
        packet.fail();
    }
}
