/*
 * Builds SDL2 events by hand and puts them on SDL's event queue. Each function zeroes an
 * SDL_Event, fills in only the fields of its kind and hands it to push. push reports success only
 * when SDL_PushEvent returns 1, so an event that is filtered out, or a push that fails, gives
 * false.
 */
#include "kit/sdl_events.h"

namespace kit {
namespace {
bool push(SDL_Event& event) { return SDL_PushEvent(&event) == 1; }
}  // namespace

bool pushKey(SDL_Keycode symbol, bool down, std::uint16_t modifiers, bool repeat, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = symbol;
    // With no scancode given, it is looked up from the symbol under the current keyboard layout,
    // so code that reads scancodes sees a matching key.
    event.key.keysym.scancode = scancode != SDL_SCANCODE_UNKNOWN ? scancode : SDL_GetScancodeFromKey(symbol);
    event.key.keysym.mod = modifiers;
    return push(event);
}

bool pushMouseButton(std::uint8_t button, bool down, std::int32_t x, std::int32_t y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Every press and release counts as a single click.
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return push(event);
}

bool pushMouseMotion(std::int32_t x, std::int32_t y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return push(event);
}

bool pushWindowEvent(SDL_Window* window, SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<std::uint8_t>(id);
    // A null window gives window ID 0.
    event.window.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
    return push(event);
}

bool pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return push(event);
}

}  // namespace kit
