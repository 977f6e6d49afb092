#pragma once

#include "engine/object/EngineObjects.h"

#include <memory>

struct SDL_Window;

class OxaAudio;
class OxaGraphics;
class OxaInput;
class PointerEventDispatcher;

// The media layer's part of the engine: the window, the input, graphics and
// audio devices, the pointer event dispatcher and the drawing counters.
class EngineMedia : public EngineObjects {
public:
    explicit EngineMedia(SDL_Window* window);
    ~EngineMedia() override;

    // The length of the previous frame, from the frame limiter, as the input
    // device's time keys scale it.
    double getFrameDelta() const;

    SDL_Window* hWindowHandle = nullptr;
    std::unique_ptr<OxaInput> input;
    std::unique_ptr<OxaGraphics> pOxaGraphics;
    std::unique_ptr<OxaAudio> audio;
    std::unique_ptr<PointerEventDispatcher> pointerDispatcher;
    bool bRestartGraphics = false;

    // Per-frame counters of the debug overlay, reset at the start of every
    // frame by the frame and counted by the drawing code.
    struct FrameStatistics {
        int renderablesConsidered = 0;
        int renderablesDrawn = 0;
        int verticesDrawn = 0;
        int texturesUsed = 0;
        int texturePixelsUsed = 0;
        int collisionTests = 0;
        int vertexBufferWrites = 0;
        int visualUpdates = 0;
        int inverseTransforms = 0;
    };
    FrameStatistics frameStatistics;
};

// The engine's media part, or null while there is no engine.
extern EngineMedia* OXA_MEDIA;
