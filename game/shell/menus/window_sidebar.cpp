/*
 * Handles the menu's side buttons. Most of them close the open menu sections through
 * closeMenuSections and then show their own, doing nothing when that section is already shown. The
 * constructor hooks the end of the level list's opening and closing to enableBack and disableBack,
 * so on mobile the back button is shown only while the levels are open. Back on a shown level list
 * returns to the tutorial or pack list, depending on the current pack. Otherwise, on desktop, it
 * runs returnToTitle behind the fade.
 */
#include "game/shell/menus/window_sidebar.h"

#include "engine/gui/windows/window_manager.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/kit/fade_step.h"
#include "game/shell/kit/menu_context.h"

namespace {

constexpr std::int32_t kBack = 5;
constexpr std::int32_t kEndless = 10;

// Hook targets: `self` is the sidebar pointer stored by the constructor, and both return 0 to the
// hook.
std::int32_t enableBack(std::uintptr_t self) {
    reinterpret_cast<gcWindow_Sidebar*>(self)->setBackEnabled(true);
    return 0;
}

std::int32_t disableBack(std::uintptr_t self) {
    reinterpret_cast<gcWindow_Sidebar*>(self)->setBackEnabled(false);
    return 0;
}

// Run from the fade: closes the menu sections with `immediate` set, hides the menu chrome, then
// shows the title.
void returnToTitle(std::uintptr_t) {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    closeMenuSections(context->windows(), true);
    context->hideMenuChrome();
    context->windows().show("Title", false);
}

}  // namespace

// Called before packs, trophies, tutorial and endless are shown, and by returnToTitle.
void closeMenuSections(KEZ::KCWindowManager& windows, bool immediate) {
    for (const char* section : {"Pack_Title", "Packs", "Level_Title", "Levels", "Tutorial_Title", "Tutorial",
                                "Trophy_Title", "Trophy", "Endless"}) {
        windows.hide(section, immediate);  // only shown windows are closed
    }
}

// The level window must already be known to the window manager when the sidebar is built.
// Otherwise no hook is set, and on mobile the back button stays as onOpen left it.
gcWindow_Sidebar::gcWindow_Sidebar() {
    gcMenuContext* context = gcMenuContext::get();
    KEZ::KCWindow* levels = context != nullptr ? context->windows().find("Levels") : nullptr;
    if (levels == nullptr) return;
    levels->onOpenEndHook.userData = reinterpret_cast<std::uintptr_t>(this);
    levels->onOpenEndHook.function = &enableBack;
    levels->onCloseEndHook.userData = reinterpret_cast<std::uintptr_t>(this);
    levels->onCloseEndHook.function = &disableBack;
}

// Does nothing on desktop: only on mobile is the back button switched between enabled and shown,
// and disabled and hidden.
void gcWindow_Sidebar::setBackEnabled(bool enabled) {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr || !context->isMobile()) return;
    KEZ::KC_GUI_OBJECT* back = gui->root->findChild(kBack);
    if (back == nullptr) return;
    back->setEnabled(enabled);
    back->setVisible(enabled);
}

// Starts hidden on mobile; enableBack shows it when the level list has finished opening.
std::int32_t gcWindow_Sidebar::onOpen() {
    setBackEnabled(false);
    return 0;
}

void gcWindow_Sidebar::onClick(std::int32_t object) {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    KEZ::KCWindowManager& windows = *manager;
    switch (object) {
        case 2:
            if (windows.findShown("Packs") != nullptr) break;
            // With the edition flag "free" set and the level list shown, the placement
            // "from_levels_to_packs" is shown before the sections close.
            if (context->editionFlag("free") && windows.findShown("Levels") != nullptr) {
                context->showPlacement("from_levels_to_packs");
            }
            closeMenuSections(windows, false);
            windows.show("Packs", false);
            break;
        case 3:
            if (windows.findShown("Trophy") != nullptr) break;
            closeMenuSections(windows, false);
            context->openTrophies();
            break;
        case 4: windows.show("Options", false); break;
        // On mobile the button is visible only while the levels are shown, so the first branch is
        // its use there. On desktop a press with no level list shown returns to the title.
        case kBack:
            if (windows.findShown("Levels") != nullptr) {
                windows.hide("Levels", false);
                const KCPack* pack = context->packs().currentPack;
                // A tutorial pack leads back to the tutorial list; any other pack, or none, leads
                // back to the pack list.
                const bool tutorial = pack != nullptr && pack->kind() == GEPackKind::Tutorial;
                windows.show(tutorial ? "Tutorial" : "Packs", false);
            } else if (!context->isMobile()) {
                // The 0 is returnToTitle's argument, which it ignores.
                runBehindFade(windows, {&returnToTitle, 0});
            }
            break;
        case 6: windows.show("Shop", false); break;
        case 8:
            if (windows.findShown("Tutorial") != nullptr) break;
            closeMenuSections(windows, false);
            context->openTutorial();
            break;
        case 9: windows.show("Offerwall", false); break;
        case kEndless:
            if (windows.findShown("Endless") != nullptr) break;
            closeMenuSections(windows, false);
            windows.show("Endless", false);
            break;
        default: break;
    }
}
