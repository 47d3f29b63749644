/*
 * Runs the pause menu shown during a level. Opening it pauses gameplay through a context command,
 * and the restart button is disabled when no lives are left outside a tutorial pack. Clicks either
 * act at once (resume, Options, Shop) or open a confirmation whose static callback gets the
 * window's address as an integer. A confirmed restart saves lives, restarts and hides the menu. A
 * confirmed leave runs `toLevels` behind the fade, and in the "free" edition it also shows a
 * placement.
 */
#include "game/shell/level_windows/window_game_menu.h"

#include "engine/gui/windows/window_confirm.h"
#include "engine/gui/windows/window_manager.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/kit/fade_step.h"
#include "game/shell/kit/menu_context.h"

// A null current pack counts as not a tutorial.
bool inTutorialPack(gcMenuContext& context) {
    const KCPack* pack = context.packs().currentPack;
    return pack != nullptr && pack->kind() == GEPackKind::Tutorial;
}

void gcWindow_GameMenu::onOpenBegin() {
    // Without a context nothing is paused, yet the menu still opens.
    if (gcMenuContext* context = gcMenuContext::get()) context->runCommand("gameplay::pause");
}

std::int32_t gcWindow_GameMenu::onOpen() {
    gcMenuContext* context = gcMenuContext::get();
    // Object 2 is the restart button, the one `onClick` sends to the restart question. With lives
    // at 0 in a normal pack it is disabled; with lives at 0 in a tutorial pack it stays enabled.
    KEZ::KC_GUI_OBJECT* restart = gui->root->findChild(2);
    if (context == nullptr || restart == nullptr) return 0;
    const bool blocked = context->lives() < 1 && !inTutorialPack(*context);
    restart->setEnabled(!blocked);
    return 0;
}

// `self` is the address `onClick` passed to `showConfirm`. Only answer 1 acts; any other answer,
// or a missing context, leaves the level paused under the menu.
void gcWindow_GameMenu::onRestartAnswer(std::uintptr_t self, std::int32_t answer) {
    auto* window = reinterpret_cast<gcWindow_GameMenu*>(self);
    gcMenuContext* context = gcMenuContext::get();
    if (answer != 1 || context == nullptr) return;
    context->saveLives();
    context->runCommand("gameplay::restart");
    window->manager->hide(window->name, false);
}

// Run by the fade step. Unlike the other hides here, this one passes true, and the level list is
// opened only after the menu is hidden.
void gcWindow_GameMenu::toLevels(std::uintptr_t self) {
    auto* window = reinterpret_cast<gcWindow_GameMenu*>(self);
    window->manager->hide(window->name, true);
    if (gcMenuContext* context = gcMenuContext::get()) context->openLevels(true);
}

void gcWindow_GameMenu::onLeaveAnswer(std::uintptr_t self, std::int32_t answer) {
    gcMenuContext* context = gcMenuContext::get();
    auto* window = reinterpret_cast<gcWindow_GameMenu*>(self);
    if (answer != 1 || context == nullptr) return;
    // A puzzle left is kept as it is for later (its mistakes with it): leaving costs no life.
    // Starting over does, and its question says so.
    runBehindFade(*window->manager, {&gcWindow_GameMenu::toLevels, self});
    // Runs right after the fade step is queued and only when the edition flag "free" is set.
    if (context->editionFlag("free")) context->showPlacement("from_game_to_menu");
}

void gcWindow_GameMenu::onClick(std::int32_t object) {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    // Handed to the confirmation so that the static answer callbacks can reach this window again.
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    // A tutorial pack picks the confirmation keys ending in "_Tutor".
    const bool tutorial = inTutorialPack(*context);
    switch (object) {
        case 1:
            manager->hide(name, false);
            context->runCommand("gameplay::resume");
            break;
        case 2:
            manager->showConfirm(tutorial ? "Confirm_Restart_Level_Tutor" : "Confirm_Restart_Level", self,
                                 &gcWindow_GameMenu::onRestartAnswer);
            break;
        case 3:
            manager->showConfirm(tutorial ? "Confirm_Close_Lvl_Tutor" : "Confirm_Close_Lvl", self,
                                 &gcWindow_GameMenu::onLeaveAnswer);
            break;
        case 4: manager->show("Options", false); break;
        case 5: manager->show("Shop", false); break;
        default: break;
    }
}
