/*
 * Adds one object pointer to what an engine object serialises and describes, after the base
 * class's share, so reader and writer keep one order.
 */
#include "engine/object/OxaBasePointer.h"

#include "engine/object/Packet.h"
#include "engine/object/Property.h"

OXA_REGISTER_CLASS(OxaBasePointer, OxaBase);

void OxaBasePointer::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doPointer2(pObject);
}

void OxaBasePointer::addPropertiesTo(PropertyContainer& container)
{
    OxaBase::addPropertiesTo(container);
    container.add(new PropertyPointer(u"pObject", 0, pObject, &OxaBase::classRecord));
}
