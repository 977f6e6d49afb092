/*
 * Publishes the media engine through OXA_MEDIA for its lifetime and derives the frame length from
 * the timer's last two wait ends.
 */
#include "engine/media/EngineMedia.h"

#include "engine/base/OxaTimer.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/PointerEventDispatcher.h"

EngineMedia* OXA_MEDIA = nullptr;

EngineMedia::EngineMedia(SDL_Window* window) : hWindowHandle(window)
{
    OXA_MEDIA = this;
}

EngineMedia::~EngineMedia()
{
    // Members are destroyed after this body, so the devices' destructors already find OXA_MEDIA
    // null.
    OXA_MEDIA = nullptr;
}

// Without an input device the delta is returned unscaled.
double EngineMedia::getFrameDelta() const
{
    const double delta = timer->getLastWaitEnd() - timer->getPreviousWaitEnd();
    return input ? input->scaleFrameDelta(delta) : delta;
}
