// KCWindowManager: creates every window once from a list file, keeps the stack of shown
// windows ordered by layer (index 0 is the top), routes input from the top down (a modal
// window stops it), updates and draws the shown windows, and reports "open.<name>",
// "close.<name>" and "click.<name>.<number>" events to the game.
//
// Windows opened or shown from inside a walk over the stack (an onClick that opens a dialog)
// wait in `pending` and join the stack when the walk ends, so the stack never changes under
// the walk. A dialog opened by a click (or a key pressing a button) comes above the window it
// was opened from, whatever their layers. A window shown again while it is still leaving
// finishes leaving first and then opens afresh.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/text/string_table.h"
#include "engine/gui/windows/window.h"

namespace KEZ {

class KCWindow_Confirm;

// Creates a game window of the description's "_type" and loads it; null when the type is not
// the game's. The manager does the rest (manager link, sound hook, labels, registry).
using KSWindowFactory = std::unique_ptr<KCWindow> (*)(std::uintptr_t user, const pugi::xml_node& element);

struct KSWindowEventHook {
    std::uintptr_t user = 0;
    void (*function)(std::uintptr_t user, const std::string& event) = nullptr;
};

class KCWindowManager {
public:
    const KIStringTable* strings = nullptr;  // labels keep their keys without one
    std::vector<KCWindow*> shown;            // index 0 = top
    std::vector<std::unique_ptr<KCWindow>> registry;
    std::deque<KCWindow*> queue;
    KSWindowFactory factory = nullptr;
    std::uintptr_t factoryUser = 0;
    KSWindowEventHook eventHook;
    std::uint8_t busy = 0;
    std::list<KCWindow*> pending;
    KSWindowSoundHook soundHook;

    KCWindowManager() = default;
    KCWindowManager(const KCWindowManager&) = delete;
    KCWindowManager& operator=(const KCWindowManager&) = delete;
    ~KCWindowManager();

    // The list file's root has one child per window, attribute "file". A list or description
    // that cannot be read ends the program (fatalLoadError).
    void loadWindows(const std::string& listFile);
    KCWindow* createWindow(const std::string& fileName);
    // Builds a window from an already parsed description element (createWindow's work after
    // fetching the file). Null when neither the engine nor the factory knows its "_type".
    KCWindow* createFromElement(const pugi::xml_node& element);

    KCWindow* find(const std::string& name) const;
    KCWindow* findShown(const std::string& name) const;
    KCWindow* show(const std::string& name, bool immediate = false);
    // show, then the confirmation's second result hook (1 yes, -1 no, 0 cancel).
    KCWindow_Confirm* showConfirm(const std::string& name, std::uintptr_t user,
                                  void (*function)(std::uintptr_t, std::int32_t));
    void enqueue(const std::string& name);
    void hide(const std::string& name, bool immediate = false);
    void releaseGraphics(const std::string& name);

    // Answers `window` as a click on `object` would, without the pointer (a key pressing a
    // button): its onClick and click hook, with `window` as the opener of what they show.
    void press(KCWindow& window, std::int32_t object);

    void update();
    bool buttonDown(std::int32_t argument);
    bool buttonUp(std::int32_t argument);
    bool pointerMove();
    void draw();

    // Translates every label of the window's tree through `strings`.
    void translateLabels(KCWindow& window) const;

    // The window kinds the engine itself creates, by "_type" ("G_WINDOW_CONFIRM").
    using Constructor = std::unique_ptr<KCWindow> (*)();
    static const std::map<std::string, Constructor>& engineKinds();

private:
    void insertShown(KCWindow* window);
    void insertPending();
    void recomputeActivity();
    void fire(const std::string& event) const;
    KCWindow* opener_ = nullptr;          // the window whose input is being handled
    std::vector<KCWindow*> reopen_;       // shown while leaving: shown again once they left
};

}  // namespace KEZ
