// The least a windowed OpenGL program does at the game's frame rate: a
// window of the given size, its events read, the picture cleared and
// presented, then a sleep until the next frame is due. The idle menu's
// main thread is measured against this one's.
//     kestrov_minimal_gl [width height [frames per second]]
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280;
    const int height = argc > 2 ? std::atoi(argv[2]) : 1024;
    const int framesPerSecond = argc > 3 ? std::atoi(argv[3]) : 100;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Minimal GL loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window || !SDL_GL_CreateContext(window))
        return 1;
    SDL_GL_SetSwapInterval(0);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / Uint64(framesPerSecond);
    Uint64 due = SDL_GetPerformanceCounter() + period;
    for (bool bRunning = true; bRunning;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            bRunning = event.type != SDL_QUIT;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (due > now)
            SDL_Delay(Uint32((due - now) * 1000 / frequency));
        due = (due > now ? due : now) + period;
    }
    SDL_Quit();
    return 0;
}
