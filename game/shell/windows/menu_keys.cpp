/*
 * Maps Escape, Enter, Alt+Enter and F11 onto menu windows by pressing a per-window object number
 * as if clicked. handleMenuKey first handles the full-screen switch. It then ignores keys while
 * the fade is shown, answers the first open window that is modal or has an Escape object, and
 * otherwise pauses a running level or steps back. escapeObject and enterObject give each window
 * type its object number, and press applies the same checks a real click would meet.
 */
#include "game/shell/windows/menu_keys.h"

#include "engine/gui/widgets/button5.h"
#include "engine/gui/windows/window_confirm.h"
#include "engine/gui/windows/window_editbox.h"
#include "engine/gui/windows/window_manager.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/level_windows/window_game_finish.h"
#include "game/shell/level_windows/window_game_menu.h"
#include "game/shell/level_windows/window_game_start.h"
#include "game/shell/menus/window_help.h"
#include "game/shell/menus/window_options.h"
#include "game/shell/lists/window_offerwall.h"
#include "game/shell/lists/window_shop.h"
#include "game/shell/menus/window_players.h"
#include "game/shell/menus/window_trophy_get.h"

namespace {

bool hasObject(const KEZ::KCWindow& window, std::int32_t number) {
    return window.gui->root->findChild(number) != nullptr;
}

// An object the window's own click would accept: present, enabled and not drawn disabled.
bool usable(const KEZ::KCWindow& window, std::int32_t number) {
    const KEZ::KC_GUI_OBJECT* object = window.gui->root->findChild(number);
    // A hidden or disabled object is refused even if it exists, so a key cannot trigger a button
    // the player cannot see.
    if (object == nullptr || object->enabled == 0 || object->visible == 0) return false;
    const auto* button = dynamic_cast<const KEZ::KC_GUI_BUTTON5*>(object);
    return button == nullptr || button->state != KEZ::KC_GUI_BUTTON5::kDisabled;
}

// The topmost shown window that takes keys: a dialog (modal) or one of the level's windows.
KEZ::KCWindow* topDialog(KEZ::KCWindowManager& windows) {
    // Windows are scanned in the manager's `shown` order, and the first one that is open and
    // qualifies wins. Any window with a nonzero Escape object counts, even if it is not modal,
    // such as the game start window.
    for (KEZ::KCWindow* window : windows.shown) {
        if (window->isOpen == 0) continue;
        if (window->modal != 0 || escapeObject(*window) != 0) return window;
    }
    return nullptr;
}

bool press(KEZ::KCWindow& window, std::int32_t object) {
    // A busy window, object 0 ("no button for this key") and unusable objects all return false
    // before any click is sent.
    if (window.busy != 0 || object == 0 || !usable(window, object)) return false;
    if (window.manager != nullptr) {
        // With a manager, the click goes through it. Without one, the window's onClick runs
        // directly, followed by its click hook if one is set.
        window.manager->press(window, object);
    } else {
        window.onClick(object);
        if (window.onClickHook.function != nullptr) window.onClickHook.function(window.onClickHook.user, object);
    }
    return true;
}

// Escape with no dialog open goes back one step: from a menu section (the pack list, a level
// list, the trophies) as the sidebar's back button does, and on the title it asks to quit.
bool backOneStep(KEZ::KCWindowManager& windows) {
    constexpr std::int32_t kSidebarBack = 5, kTitleExit = 3;
    // The sidebar is checked first, so Escape backs out of a section before the title is
    // considered. A window that is already closing is skipped so a second press does not repeat
    // the step.
    if (KEZ::KCWindow* sidebar = windows.findShown("Sidebar"); sidebar != nullptr && !sidebar->closing()) {
        return press(*sidebar, kSidebarBack);
    }
    if (KEZ::KCWindow* title = windows.findShown("Title"); title != nullptr && !title->closing()) {
        return press(*title, kTitleExit);
    }
    return false;
}

}  // namespace

std::int32_t escapeObject(const KEZ::KCWindow& window) {
    if (dynamic_cast<const KEZ::KCWindow_Editbox*>(&window) != nullptr) return 4;
    // Confirm dialogs cancel with object 4 when their layout has it, and fall back to 3 otherwise.
    if (dynamic_cast<const KEZ::KCWindow_Confirm*>(&window) != nullptr) return hasObject(window, 4) ? 4 : 3;
    if (dynamic_cast<const gcWindow_Options*>(&window) != nullptr) return 4;
    if (dynamic_cast<const gcWindow_Players*>(&window) != nullptr) return 8;
    // This type is tested before gcWindow_Help, so a window matching both uses its "gui_close"
    // setting. Without that setting it gets 0, meaning Escape does nothing.
    if (const auto* help = dynamic_cast<const gcWindow_HelpEx*>(&window)) {
        return help->settings.contains("gui_close") ? help->settings.find("gui_close").asInt : 0;
    }
    if (dynamic_cast<const gcWindow_Help*>(&window) != nullptr) return 2;
    if (dynamic_cast<const gcWindow_GameMenu*>(&window) != nullptr) return 1;
    if (dynamic_cast<const gcWindow_GameStart*>(&window) != nullptr) return 1;
    if (dynamic_cast<const gcWindow_GameFinish*>(&window) != nullptr) return 3;
    if (dynamic_cast<const gcWindow_Shop*>(&window) != nullptr) return 1;
    if (dynamic_cast<const gcWindow_TrophyGet*>(&window) != nullptr) return 1;
    if (dynamic_cast<const gcWindow_Offerwall*>(&window) != nullptr) return 1;
    if (window.name == "Credits") return 1;
    return 0;
}

std::int32_t enterObject(const KEZ::KCWindow& window) {
    // Confirm dialogs accept with 3, which is the same object Escape uses when they lack object 4.
    if (dynamic_cast<const KEZ::KCWindow_Confirm*>(&window) != nullptr) return 3;
    if (dynamic_cast<const KEZ::KCWindow_Editbox*>(&window) != nullptr) return 3;
    if (dynamic_cast<const gcWindow_Options*>(&window) != nullptr) return 3;
    if (dynamic_cast<const gcWindow_Players*>(&window) != nullptr) return 8;
    if (dynamic_cast<const gcWindow_GameStart*>(&window) != nullptr) return 1;
    if (dynamic_cast<const gcWindow_GameMenu*>(&window) != nullptr) return 1;
    if (dynamic_cast<const gcWindow_GameFinish*>(&window) != nullptr) return 1;
    if (window.name == "Credits") return 1;
    return 0;
}

bool handleMenuKey(gcMenuContext& context, std::int32_t code, bool alt) {
    // The full-screen switch is handled before the fade check, so it works even during a
    // transition. The new state is saved at once.
    if (code == GEMenuKey::F11 || (alt && code == GEMenuKey::Enter)) {
        context.setFullscreen(!context.fullscreen());
        context.post(2);
        context.saveAll();
        return true;
    }
    if (code != GEMenuKey::Escape && code != GEMenuKey::Enter) return false;
    KEZ::KCWindowManager& windows = context.windows();
    // Escape and Enter are consumed but ignored while the fade is shown.
    if (windows.findShown("Fade_Transition") != nullptr) return true;
    KEZ::KCWindow* dialog = topDialog(windows);
    if (dialog != nullptr) {
        // The key counts as used even when the press is refused, so it never falls through to the
        // level or the menus behind the dialog.
        press(*dialog, code == GEMenuKey::Escape ? escapeObject(*dialog) : enterObject(*dialog));
        return true;
    }
    // Without a dialog, Escape during play pauses and opens the in-game menu. Enter with no dialog
    // is never used.
    if (code == GEMenuKey::Escape && context.levelPlaying()) {
        context.runCommand("gameplay::pause");
        windows.show("GP_Menu", false);
        return true;
    }
    return code == GEMenuKey::Escape && backOneStep(windows);
}
