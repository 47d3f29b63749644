#include "engine/platform/platform.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace KEZ {
namespace {

bool hasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr) {
        return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    }
    // Video not initialised: a box is only possible with an X or Wayland display.
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

void showDesktopMessageBox(const std::string& caption, const std::string& text) {
    if (hasDisplay() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(),
                                 SDL_GL_GetCurrentWindow()) == 0) {
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

}  // namespace KEZ
