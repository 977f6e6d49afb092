#pragma once

#include "engine/media/EngineMedia.h"

#include <memory>

class OxaNetwork;

// The network layer's part of the engine: the network device.
class EngineNet : public EngineMedia {
public:
    explicit EngineNet(SDL_Window* window);
    ~EngineNet() override;

    std::unique_ptr<OxaNetwork> network;
};

// The engine's network part, or null while there is no engine.
extern EngineNet* OXA_NET;
