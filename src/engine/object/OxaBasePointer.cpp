#include "engine/core/OxaBasePointer.h"

#include "engine/core/Property.h"
#include "engine/net/Packet.h"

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
