// The least a program on this machine spends to put one frame on screen the way the game
// does (SDL2 window, OpenGL 3.3 core context, one clear, one present), for comparison with the
// game's own first-frame figure in bench/startup.py. Prints "floor first-frame <ms>" measured
// from the program's start, and the CPU time it used. With -stay the window stays up, waiting
// for events, until it is closed or the program is ended (bench/desktop_side_by_side watches it
// as it watches the game).
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {
const auto gStart = std::chrono::steady_clock::now();

double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)) * 1000.0 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}
}  // namespace

int main(int argc, char** argv) {
    const bool stay = argc > 1 && std::string(argv[1]) == "-stay";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "no OpenGL context: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gStart).count();
    std::printf("floor first-frame %.0f cpu %.0f\n", ms, cpuMilliseconds());
    std::fflush(stdout);
    SDL_Event event;
    while (stay && SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
