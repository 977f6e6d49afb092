#pragma once

#include "engine/media/DisplayBackend.h"

#include <memory>

struct SDL_Window;

// A window that OpenGL can draw into gets the real display; without one (no
// window, or a display driver without OpenGL) the engine draws into a
// recording device and shows nothing.
std::unique_ptr<DisplayBackend> createDisplayBackend(SDL_Window* window);
