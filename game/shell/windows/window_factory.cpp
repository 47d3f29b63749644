/*
 * Looks up a window description's "_type" in the kinds table and builds the window with the kind's
 * own constructor, else with makeMenuWindow, then lets it load its description and compute
 * positions. create and refusal apply the same checks, so refusal can explain any null that create
 * returns.
 */
#include "game/shell/windows/window_factory.h"

#include "game/shell/windows/menu_windows.h"

void gcWindowKinds::add(const std::string& type, Source source, Constructor constructor) {
    // operator[] overwrites, so a second add for the same type replaces the first.
    kinds_[type] = Kind{source, constructor};
}

namespace {

// The class for a kind: the table's own constructor, else the menu and level windows'.
std::unique_ptr<KEZ::KCWindow> construct(const std::string& type, gcWindowKinds::Constructor constructor) {
    if (constructor != nullptr) return constructor();
    return makeMenuWindow(type);
}

}  // namespace

bool gcWindowKinds::available(const std::string& type) const {
    const auto found = kinds_.find(type);
    // The only way to learn whether a kind can be made is to build one, so this constructs a
    // window and discards it.
    return found != kinds_.end() && construct(type, found->second.constructor) != nullptr;
}

std::unique_ptr<KEZ::KCWindow> gcWindowKinds::create(const pugi::xml_node& element) const {
    const std::string type = element.attribute("_type").value();
    const auto found = kinds_.find(type);
    if (found == kinds_.end()) return nullptr;
    // Checked before constructing, so no window is built for a nameless factory description.
    if (found->second.source == Source::kFactory && !element.attribute("_name")) return nullptr;
    std::unique_ptr<KEZ::KCWindow> window = construct(type, found->second.constructor);
    if (!window) return nullptr;
    window->loadDescription(element);
    window->computePositions();
    return window;
}

std::string gcWindowKinds::refusal(const pugi::xml_node& element) const {
    const std::string type = element.attribute("_type").value();
    if (type.empty()) return "the window description has no \"_type\"";
    const auto found = kinds_.find(type);
    if (found == kinds_.end()) return "unknown window type \"" + type + "\"";
    if (!available(type)) {
        return "window type \"" + type + "\" is not available in this build";
    }
    if (found->second.source == Source::kFactory && !element.attribute("_name")) {
        return "a window of type \"" + type + "\" needs a \"_name\"";
    }
    // Empty means create accepts the element.
    return {};
}

std::unique_ptr<KEZ::KCWindow> gameWindowFactory(std::uintptr_t user, const pugi::xml_node& element) {
    // A zero user word yields null.
    const auto* kinds = reinterpret_cast<const gcWindowKinds*>(user);
    return kinds != nullptr ? kinds->create(element) : nullptr;
}
