/*
 * Shows a named window and sets its opened hook so that the moment its opening effect ends, the
 * window hides again with its closing effect.
 */
#include "game/shell/kit/flash_window.h"

#include <cstdint>

#include "engine/gui/windows/window_manager.h"

namespace {

void closeWhenShown(std::uintptr_t user) {
    auto* window = reinterpret_cast<KEZ::KCWindow*>(user);
    // The hook clears itself first, so it fires once and a later show of this window stays open.
    window->onOpenedHook = {};
    window->manager->hide(window->name, false);
}

}  // namespace

KEZ::KCWindow* flashWindow(KEZ::KCWindowManager& windows, const std::string& name) {
    KEZ::KCWindow* window = windows.show(name, false);
    if (window == nullptr) return nullptr;
    window->onOpenedHook.user = reinterpret_cast<std::uintptr_t>(window);
    window->onOpenedHook.function = &closeWhenShown;
    return window;
}
