#pragma once

#include "engine/base/EngineCore.h"
#include "engine/object/OxaBase.h"

#include <memory>

class PointerEventDispatcher;
class ResourceManager;

// The object layer's part of the engine: every live engine object, the
// resources by name and the screen whose tick or draw is running.
class EngineObjects : public EngineCore {
public:
    EngineObjects();
    ~EngineObjects() override;

    std::unique_ptr<ResourceManager> resourceManager;
    // Every live engine object, in creation order.
    EngineObjectList engineObjects;
    OxaBase* currentContext = nullptr;
    // The media layer's pointer event dispatcher while it exists, named as
    // the dispatcher of the notices that cleared references send.
    PointerEventDispatcher* eventDispatcher = nullptr;
};

// The engine's object part, or null while there is no engine.
extern EngineObjects* OXA_OBJECTS;
