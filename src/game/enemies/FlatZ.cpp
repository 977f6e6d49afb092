#include "game/enemies/FlatZ.h"

#include "engine/object/Packet.h"

void codeArgument(Packet& packet, FlatZ& z)
{
    if (!packet.bWriting)
        z.value = 0;
}

// Nothing to describe: the argument does not travel.
void bindArgument(PropertyContainer&, FlatZ&) {}
