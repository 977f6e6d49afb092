#include "engine/object/RootObject.h"

#include "engine/object/ObjectRegistry.h"
#include "engine/object/Property.h"

OXA_REGISTER_CLASS_ID(RootObject, 0x04790976, OxaBase);
OXA_REGISTER_RPC(RootObject, local_seedNetRandom, 0xCFAD751B);

void RootObject::addPropertiesTo(PropertyContainer& container)
{
    OxaBase::addPropertiesTo(container);
    // Without a role (a root described outside a game) a stand-in keeps the
    // coded layout the same.
    static int32_t detachedNextObjectUID = 0;
    int32_t* nextObjectUID = THEROLE ? &THEROLE->nextObjectUID : &detachedNextObjectUID;
    container.add(new PropertyInt(u"THEROLE->nextObjectUID", Property::UNSIGNED, nextObjectUID));
}

void RootObject::local_seedNetRandom(uint32_t seed)
{
    THEROLE->netRandom.seed(seed);
}
