/*
 * Starts SDL subsystems, setting the signal hint first because SDL reads it while initialising.
 */
#include "platform/SdlSubsystem.h"

#include <SDL.h>

namespace platform {

bool startSdlSubsystems(uint32_t flags)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(flags) == 0;
}

}  // namespace platform
