/*
 * Publishes the object layer through OXA_OBJECTS from its construction until its destruction.
 */
#include "engine/object/EngineObjects.h"

#include "engine/object/ResourceManager.h"

EngineObjects* OXA_OBJECTS = nullptr;

EngineObjects::EngineObjects()
{
    OXA_OBJECTS = this;
}

EngineObjects::~EngineObjects()
{
    OXA_OBJECTS = nullptr;
}
