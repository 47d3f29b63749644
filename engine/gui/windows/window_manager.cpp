#include "engine/gui/windows/window_manager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/fatal_load_error.h"
#include "engine/core/repository.h"
#include "engine/gui/text/localize_tree.h"
#include "engine/gui/windows/window_confirm.h"

namespace KEZ {

const std::map<std::string, KCWindowManager::Constructor>& KCWindowManager::engineKinds() {
    // A fixed table rather than self-registration: a kind whose object file nothing else
    // references would be dropped from the static library, and its registration with it.
    static const std::map<std::string, Constructor> kinds = {
        {"G_WINDOW_CONFIRM", []() -> std::unique_ptr<KCWindow> { return std::make_unique<KCWindow_Confirm>(); }},
    };
    return kinds;
}

KCWindowManager::~KCWindowManager() {
    shown.clear();
    pending.clear();
    queue.clear();
    registry.clear();
}

void KCWindowManager::fire(const std::string& event) const {
    if (eventHook.function != nullptr) eventHook.function(eventHook.user, event);
}

void KCWindowManager::loadWindows(const std::string& listFile) {
    pugi::xml_document* list = gRepository ? gRepository->acquireXml(listFile) : nullptr;
    if (list == nullptr) fatalLoadError(listFile);
    for (pugi::xml_node entry = list->first_child().first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element) continue;
        const pugi::xml_attribute file = entry.attribute("file");
        if (file) createWindow(file.value());
    }
    gRepository->release(list);
}

KCWindow* KCWindowManager::createWindow(const std::string& fileName) {
    pugi::xml_document* document = gRepository ? gRepository->acquireXml(fileName) : nullptr;
    if (document == nullptr) fatalLoadError(fileName);
    const pugi::xml_node element = document->document_element();
    KCWindow* window = createFromElement(element);
    if (window == nullptr) {
        // Not fatal (the game decides which kinds it builds), but the author must learn which
        // file and which key kept the window from being made.
        std::fprintf(stderr, "%s: no window built: \"_type\" \"%s\" is not a window kind the game knows\n",
                     fileName.c_str(), element.attribute("_type").value());
    }
    gRepository->release(document);
    return window;
}

KCWindow* KCWindowManager::createFromElement(const pugi::xml_node& element) {
    const std::string type = element.attribute("_type").value();
    std::unique_ptr<KCWindow> window;
    const auto kind = engineKinds().find(type);
    if (kind != engineKinds().end()) {
        window = kind->second();
        window->loadDescription(element);
        window->computePositions();
    } else if (factory != nullptr) {
        window = factory(factoryUser, element);
    }
    if (!window) return nullptr;
    window->manager = this;
    window->playSound = soundHook;
    translateLabels(*window);
    registry.push_back(std::move(window));
    return registry.back().get();
}

void KCWindowManager::translateLabels(KCWindow& window) const {
    if (strings != nullptr) localizeTree(*window.gui->root, *strings);
}

KCWindow* KCWindowManager::find(const std::string& name) const {
    for (const auto& window : registry) {
        if (window->name == name) return window.get();
    }
    return nullptr;
}

KCWindow* KCWindowManager::findShown(const std::string& name) const {
    for (KCWindow* window : shown) {
        if (window->name == name) return window;
    }
    return nullptr;
}

KCWindow* KCWindowManager::show(const std::string& name, bool immediate) {
    KCWindow* window = find(name);
    if (window == nullptr) return nullptr;
    if (window->closing()) {
        if (std::find(reopen_.begin(), reopen_.end(), window) == reopen_.end()) reopen_.push_back(window);
        return window;
    }
    if (window->isOpen != 0) return window;
    window->stackLayer = window->layer;
    if (window->modal != 0 && opener_ != nullptr) window->stackLayer = std::max(window->layer, opener_->stackLayer);
    if (window->loaded == 0) window->loadGraphics();
    window->open(immediate);
    // A window still on the stack (its hide effect ended but this frame's update has not
    // removed it yet) must not be listed twice.
    const bool listed = std::find(shown.begin(), shown.end(), window) != shown.end() ||
                        std::find(pending.begin(), pending.end(), window) != pending.end();
    if (listed) return window;
    if (busy != 0) {
        pending.push_back(window);
    } else {
        insertShown(window);
    }
    return window;
}

KCWindow_Confirm* KCWindowManager::showConfirm(const std::string& name, std::uintptr_t user,
                                               void (*function)(std::uintptr_t, std::int32_t)) {
    auto* confirm = dynamic_cast<KCWindow_Confirm*>(show(name));
    if (confirm != nullptr) {
        confirm->resultHook2.user = user;
        confirm->resultHook2.function = function;
    }
    return confirm;
}

void KCWindowManager::enqueue(const std::string& name) {
    KCWindow* window = find(name);
    if (window == nullptr) return;
    if (queue.empty()) show(name);
    queue.push_back(window);
}

void KCWindowManager::hide(const std::string& name, bool immediate) {
    reopen_.erase(std::remove_if(reopen_.begin(), reopen_.end(), [&](KCWindow* w) { return w->name == name; }),
                  reopen_.end());
    KCWindow* window = findShown(name);
    if (window != nullptr) window->close(immediate);
}

void KCWindowManager::releaseGraphics(const std::string& name) {
    KCWindow* window = find(name);
    if (window == nullptr || window->loaded == 0) return;
    if (window->busy != 0) {
        window->releasePending = 1;
    } else {
        window->releaseGraphics();
    }
}

void KCWindowManager::insertShown(KCWindow* window) {
    shown.insert(shown.begin(), window);
    std::stable_sort(shown.begin(), shown.end(),
                     [](const KCWindow* a, const KCWindow* b) { return a->stackLayer > b->stackLayer; });
    // After the sort: a modal window covers only what ends up below it, never the windows of
    // higher layers that stay above it and keep taking input.
    if (window->modal != 0) recomputeActivity();
    fire("open." + window->name);
}

void KCWindowManager::insertPending() {
    while (!pending.empty()) {
        KCWindow* window = pending.front();
        pending.pop_front();
        insertShown(window);
    }
}

void KCWindowManager::recomputeActivity() {
    bool covered = false;
    for (KCWindow* window : shown) {
        if (!covered) {
            window->active = 1;
            window->onPointerMove();
            window->onActivate();
            window->onActivatedHook();
            if (window->modal != 0) covered = true;
        } else {
            window->active = 0;
            window->onDeactivate();
            window->onDeactivatedHook();
        }
    }
}

void KCWindowManager::update() {
    busy = 1;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        KCWindow* window = shown[i];
        const std::int32_t r = window->update();
        if (r == 1) break;
        if (r == 0) {
            shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(i));
            fire("close." + window->name);
            if (window->modal != 0) recomputeActivity();
            if (!queue.empty() && queue.front() == window) {
                queue.pop_front();
                if (!queue.empty()) show(queue.front()->name);
            }
            const auto again = std::find(reopen_.begin(), reopen_.end(), window);
            if (again != reopen_.end()) {
                reopen_.erase(again);
                show(window->name);
            }
            break;  // the windows below are updated in the next frame
        }
    }
    busy = 0;
    insertPending();
}

namespace {

// How a window meets input. A window leaving the screen lets everything through, modal or not:
// a click on the window below is not lost to a fade. One arriving takes nothing yet, and a
// modal one keeps presses and releases alike from the windows below, so that a click is never
// split between two windows (a press swallowed, its release let through).
enum class KEReach { Takes, Passes, Stops };

KEReach reachOf(const KCWindow& window) {
    if (window.closing()) return KEReach::Passes;
    if (window.busy != 0) return window.modal != 0 ? KEReach::Stops : KEReach::Passes;
    return KEReach::Takes;
}

}  // namespace

void KCWindowManager::press(KCWindow& window, std::int32_t object) {
    KCWindow* outer = opener_;
    opener_ = &window;
    window.onClick(object);
    if (window.onClickHook.function != nullptr) window.onClickHook.function(window.onClickHook.user, object);
    opener_ = outer;
}

bool KCWindowManager::buttonUp(std::int32_t argument) {
    busy = 1;
    bool handled = false;
    // While busy, windows shown by a click wait in `pending`: the stack stays as it is.
    for (KCWindow* window : shown) {
        const KEReach reach = reachOf(*window);
        if (reach == KEReach::Passes) continue;
        if (reach == KEReach::Stops) {
            handled = true;
            break;
        }
        opener_ = window;
        KS_GUI_EVENT* event = window->onButtonUp(argument);
        opener_ = nullptr;
        if (event != nullptr) {
            fire("click." + window->name + "." + std::to_string(event->id));
            handled = true;
            break;
        }
        if (window->modal != 0) {
            handled = true;
            break;
        }
    }
    busy = 0;
    insertPending();
    return handled;
}

bool KCWindowManager::buttonDown(std::int32_t argument) {
    busy = 1;
    bool handled = false;
    for (KCWindow* window : shown) {
        const KEReach reach = reachOf(*window);
        if (reach == KEReach::Passes) continue;
        opener_ = window;
        const bool taken = reach == KEReach::Stops || window->onButtonDown(argument) != 0;
        opener_ = nullptr;
        if (taken || window->modal != 0) {
            handled = true;
            break;
        }
    }
    busy = 0;
    insertPending();
    return handled;
}

bool KCWindowManager::pointerMove() {
    busy = 1;
    bool handled = false;
    for (KCWindow* window : shown) {
        const KEReach reach = reachOf(*window);
        if (reach == KEReach::Passes) continue;
        if (reach == KEReach::Stops || window->onPointerMove() != nullptr || window->modal != 0) {
            handled = true;
            break;
        }
    }
    busy = 0;
    insertPending();
    return handled;
}

void KCWindowManager::draw() {
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) (*it)->draw();
}

}  // namespace KEZ
