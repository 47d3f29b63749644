// Clicking through the windows of a running game, the way a player does: through the real
// message pump with SDL events, stepping whole frames and waiting on the game's own state.
//
// A window takes a click only once it is at rest (shown, open, and nothing in the stack moving);
// the pointer arrives in two moves and a button is released only after the game has seen it
// down, so press and release never fall into one frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/gui/pages/pages_item.h"
#include "engine/gui/windows/window_manager.h"

namespace kit {

bool windowAtRest(KEZ::KCWindowManager& windows, const std::string& name);
// Waits for the window at rest; the failure names what is on screen.
::testing::AssertionResult waitWindowAtRest(KEZ::KCWindowManager& windows, const std::string& name,
                                            std::chrono::seconds limit = std::chrono::seconds(30));

// A left click at the point (its buttons have lit up first when `button` is given).
void clickPoint(float x, float y, const KEZ::KC_GUI_OBJECT* button = nullptr);
// A click on a shown window's object (a button at its middle, anything else at its anchor).
void clickWindowObject(KEZ::KCWindowManager& windows, const std::string& window, std::int32_t number);
// A click on a page item (a pack card, a level button) at its anchor.
void clickPageItem(KCPagesItem& item);

}  // namespace kit
