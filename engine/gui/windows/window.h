// KCWindow: one screen of the game (title, menus, dialogs, in-game bars). A GUI tree built
// from a description file, a transform that places it, an optional full-screen background,
// show and hide effects made of bots, the bots its description declares, per-control click
// sounds, and hooks for the game. Game windows derive from it and override the virtual steps.
//
// Life cycle: created hidden -> open() runs the show effect (busy) -> rests (input reaches the
// tree) -> close() runs the hide effect (busy) -> hidden; the manager then drops it from the
// shown stack. A busy window takes no input: one in its hide effect lets every input through
// to the windows below (modal or not); a modal one in its show effect keeps it from them.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/core/property_map.h"
#include "engine/gui/bots/bot_list.h"
#include "engine/gui/gui_tree.h"
#include "engine/gui/windows/transform3_auto.h"
#include "engine/gui/windows/window_placement.h"
#include "engine/media/sprite.h"

namespace KEZ {

class KCWindowManager;

// A user word and a function of it, for the window's plain notifications.
struct KSWindowHook {
    std::uintptr_t user = 0;
    void (*function)(std::uintptr_t user) = nullptr;
    void operator()() const {
        if (function != nullptr) function(user);
    }
};

struct KSWindowClickHook {
    std::uintptr_t user = 0;
    void (*function)(std::uintptr_t user, std::int32_t object) = nullptr;
};

struct KSWindowSoundHook {
    std::uintptr_t user = 0;
    void (*function)(std::uintptr_t user, const std::string& sound) = nullptr;
};

class KCWindow {
public:
    KCWindowManager* manager = nullptr;
    std::unique_ptr<KC_GUI_TREE> gui;
    KS_GUI_EVENT* lastEvent = nullptr;
    std::unique_ptr<G_SPRITE> background;
    std::string name = "gWidnow";
    KS_TRANSFORM3_AUTO transform;
    KS_TRANSFORM3_AUTO openStart;
    KS_TRANSFORM3_AUTO target;
    KS_TRANSFORM3_AUTO closeEnd;
    KCBotList descriptionBots;
    KCBotList bots;
    std::int32_t typeOpen = KShowKind::kMoveDown;
    std::int32_t typeClose = KShowKind::kMoveDown;
    std::int32_t typePos = KPositionKind::kMiddle;
    std::uint8_t hidden = 0;
    std::uint8_t modal = 0;
    std::uint8_t isOpen = 0;  // from the start of opening to the end of closing
    std::uint8_t loaded = 0;
    std::uint8_t active = 0;
    std::uint8_t busy = 0;
    std::uint8_t releasePending = 0;
    std::uint32_t layer = 0;
    // The layer the stack is ordered by: `layer`, raised for a dialog opened from a window of a
    // higher layer to that window's, so that it comes above the window it was opened from.
    std::uint32_t stackLayer = 0;
    float timeShow = 0.5f;
    float timeHide = 0.5f;
    float delayShow = 0.0f;
    float delayHide = 0.0f;
    std::uint32_t startColor = 0xFFFFFFFF;
    std::uint32_t endColor = 0xFFFFFFFF;
    std::vector<KCPropertyMap> botDescriptions;
    KCBotList effectBots;
    KS_CALLBACK closedStep;
    KS_CALLBACK openedStep;
    std::map<std::int32_t, std::string> sounds;
    float secondTimer = 0.0f;

    KSWindowClickHook onClickHook;
    KSWindowHook onOpenBeginHook;
    KS_CALLBACK onOpenEndHook;
    KSWindowHook onOpenedHook;
    KSWindowHook onCloseBeginHook;
    KS_CALLBACK onCloseEndHook;
    KSWindowHook onClosedHook;
    KSWindowHook onDeactivatedHook;
    KSWindowHook onActivatedHook;
    KSWindowSoundHook playSound;

    KCWindow();
    virtual ~KCWindow();
    KCWindow(const KCWindow&) = delete;
    KCWindow& operator=(const KCWindow&) = delete;

    virtual void draw();
    // -109 while busy; 1 when the tree reported an event; else 0.
    virtual std::int32_t onButtonDown(std::int32_t argument);
    virtual KS_GUI_EVENT* onButtonUp(std::int32_t argument);
    virtual KS_GUI_EVENT* onPointerMove();
    virtual void loadCustom(const pugi::xml_node&) {}
    virtual void onGuiBuilt(const pugi::xml_node&) {}
    virtual void loadSettings(const pugi::xml_node&) {}
    virtual void onOpenBegin() {}
    virtual std::int32_t onOpen() { return 0; }
    virtual void onOpened() {}
    virtual void onCloseBegin() {}
    virtual std::int32_t onClose() { return 0; }
    virtual void onClosed() {}
    virtual void onDeactivate() {}
    virtual void onActivate() {}
    virtual void refresh() {}
    virtual void onGraphicsLoaded() {}
    virtual void onGraphicsReleased() {}
    virtual void drawOverlay() {}
    virtual void onUpdate() {}
    virtual void onSecond() {}
    virtual void onReserved(std::int32_t, std::int32_t) {}
    virtual void onClick(std::int32_t object) = 0;
    // 0 when hidden; 2 after a normal step.
    virtual std::int32_t update();

    std::int32_t open(bool immediate);
    std::int32_t close(bool immediate);
    // True while the hide effect runs (open, but leaving).
    bool closing() const { return closing_; }
    void loadGraphics();
    void releaseGraphics();
    // Reads the window element (the description document's first element).
    void loadDescription(const pugi::xml_node& element);
    void computePositions();

private:
    static std::int32_t openedStepFn(std::uintptr_t self);
    static std::int32_t closedStepFn(std::uintptr_t self);
    void startEffect(bool opening, bool immediate);
    void rebuildDescriptionBots();
    void applyAlpha(float alpha);
    static void alphaSetter(std::uintptr_t self, const float& alpha);
    bool finishingEffect_ = false;  // the closed step is ending the effect's bots
    bool closing_ = false;          // the hide effect runs (a show turns it back)
};

}  // namespace KEZ
