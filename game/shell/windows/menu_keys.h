// The keyboard in the menus and dialogs: Escape backs out of the topmost dialog (or pauses a
// level that has none open, goes back one menu step, asks to quit on the title), Enter answers the topmost dialog with its default button, and
// Alt+Enter or F11 switches between window and full screen (kept as the setting).
//
// While the full-screen fade is on screen nothing happens: a step of the flow is running and
// a key must not start another one under it.
#pragma once

#include <cstdint>

class gcMenuContext;

namespace KEZ {
class KCWindow;
}

// Virtual-key codes used here.
namespace GEMenuKey {
constexpr std::int32_t Enter = 13;
constexpr std::int32_t Escape = 27;
constexpr std::int32_t F11 = 122;
}  // namespace GEMenuKey

// Handles a key pressed with `alt` held or not; true when the key was used.
bool handleMenuKey(gcMenuContext& context, std::int32_t code, bool alt);

// The object a key answers a window with (its cancel or its default button); 0 for none.
std::int32_t escapeObject(const KEZ::KCWindow& window);
std::int32_t enterObject(const KEZ::KCWindow& window);
