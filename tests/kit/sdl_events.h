// SDL event injection: events go into SDL's real queue and reach the engine through its own
// message pump (KCSystemWindow::pumpMessages), exactly like events from the window system.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace kit {

// A key press or release; `modifiers` travel with the event (KMOD_SHIFT, KMOD_CAPS, ...).
// The scancode defaults to the one SDL's current layout gives the symbol.
bool pushKey(SDL_Keycode symbol, bool down, std::uint16_t modifiers = KMOD_NONE, bool repeat = false,
             SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN);
// Press and release of a mouse button (SDL_BUTTON_LEFT, ...) at window position (x, y).
bool pushMouseButton(std::uint8_t button, bool down, std::int32_t x = 0, std::int32_t y = 0);
bool pushMouseMotion(std::int32_t x, std::int32_t y);
// A window event (SDL_WINDOWEVENT_CLOSE, SDL_WINDOWEVENT_FOCUS_LOST, ...).
bool pushWindowEvent(SDL_Window* window, SDL_WindowEventID id);
bool pushQuit();

}  // namespace kit
