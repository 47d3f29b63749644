// The window kinds of the menus and of level play, by their description's "_type". The game's
// window factory asks here first; null means the type is not one of these.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "engine/gui/windows/window.h"

// A new, empty window of the kind, or null.
std::unique_ptr<KEZ::KCWindow> makeMenuWindow(const std::string& type);
// makeMenuWindow, then loads the description and places the window.
std::unique_ptr<KEZ::KCWindow> createMenuWindow(const pugi::xml_node& element);
// The same shape as the window manager's factory hook (the user word is unused).
std::unique_ptr<KEZ::KCWindow> menuWindowFactory(std::uintptr_t user, const pugi::xml_node& element);
