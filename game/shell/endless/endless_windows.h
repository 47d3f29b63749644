// The endless section's window kinds, for the game's window kinds and for tools that draw
// the menus (the gallery).
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gui/windows/window.h"

class gcWindowKinds;

// "WindowEndless" and "WindowEndlessProgress".
void registerEndlessWindows(gcWindowKinds& kinds);
// An endless window or any menu window, loaded and placed; the window manager's factory hook.
std::unique_ptr<KEZ::KCWindow> endlessOrMenuWindowFactory(std::uintptr_t user, const pugi::xml_node& element);
