#pragma once

#include <cstdint>

namespace platform {

// Starts SDL subsystems (SDL_InitSubSystem's flags); true when they run.
// SDL never takes SIGINT and SIGTERM for itself: the program that wants a
// close request from them installs its own handlers (installCloseSignals),
// and any other program, a test among them, ends on them as usual.
bool startSdlSubsystems(uint32_t flags);

}  // namespace platform
