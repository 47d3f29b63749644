/*
 * Connects the endless section's two window kinds to window creation in two ways. By name, each
 * goes into the game's kinds table with a factory that builds a default window. As a factory hook,
 * a window is picked from an element's "_type" and otherwise left to the menu factory.
 */
#include "game/shell/endless/endless_windows.h"

#include "game/shell/endless/window_endless.h"
#include "game/shell/windows/menu_windows.h"
#include "game/shell/windows/window_factory.h"

namespace {

template <class Window>
std::unique_ptr<KEZ::KCWindow> make() {
    return std::make_unique<Window>();
}

}  // namespace

void registerEndlessWindows(gcWindowKinds& kinds) {
    kinds.add("WindowEndless", gcWindowKinds::Source::kRegistry, make<gcWindow_Endless>);
    kinds.add("WindowEndlessProgress", gcWindowKinds::Source::kRegistry, make<gcWindow_EndlessProgress>);
}

std::unique_ptr<KEZ::KCWindow> endlessOrMenuWindowFactory(std::uintptr_t user, const pugi::xml_node& element) {
    const std::string type = element.attribute("_type").value();
    std::unique_ptr<KEZ::KCWindow> window;
    if (type == "WindowEndless") window = make<gcWindow_Endless>();
    if (type == "WindowEndlessProgress") window = make<gcWindow_EndlessProgress>();
    // Any other type goes to the menu factory untouched; only the two endless kinds are loaded and
    // placed here.
    if (!window) return menuWindowFactory(user, element);
    window->loadDescription(element);
    window->computePositions();
    return window;
}
