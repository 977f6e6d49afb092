/*
 * Publishes the engine in OXA_NET and clears it before the network member is destroyed.
 */
#include "engine/net/EngineNet.h"

#include "engine/net/OxaNetwork.h"

EngineNet* OXA_NET = nullptr;

EngineNet::EngineNet(SDL_Window* window) : EngineMedia(window)
{
    OXA_NET = this;
}

EngineNet::~EngineNet()
{
    OXA_NET = nullptr;
}
