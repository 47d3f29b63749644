/*
 * Handles the title screen's three buttons. It also keeps "Title_Top" shown alongside the title,
 * opening it when the title begins to open and hiding it with `immediate` set when the title
 * begins to close. Play and options need a player: without one they open the name entry for that
 * purpose.
 */
#include "game/shell/menus/window_title.h"

#include "engine/gui/windows/window_confirm.h"
#include "engine/gui/windows/window_manager.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/kit/name_entry.h"

namespace {

// Answer of the exit confirmation: only "yes" quits, and the user value is ignored.
void onExitAnswer(std::uintptr_t, bool yes) {
    if (!yes) return;
    if (gcMenuContext* context = gcMenuContext::get()) context->quit();
}

}  // namespace

void gcWindow_Title::onOpenBegin() { manager->show("Title_Top", false); }

void gcWindow_Title::onCloseBegin() { manager->hide("Title_Top", true); }

void gcWindow_Title::onClick(std::int32_t object) {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    switch (object) {
        case 1:
            if (context->hasPlayer()) {
                startTransition(*context);
            } else {
                showNameEntry(*context, GENameEntry::Play);
            }
            break;
        case 2:
            if (context->hasPlayer()) {
                manager->show("Options", false);
            } else {
                showNameEntry(*context, GENameEntry::Options);
            }
            break;
        case 3:
            if (auto* confirm = dynamic_cast<KEZ::KCWindow_Confirm*>(manager->show("Confirm_Exit", false))) {
                // No state is needed by onExitAnswer, so `user` is 0.
                confirm->resultHook1.user = 0;
                confirm->resultHook1.function = &onExitAnswer;
            }
            break;
        default: break;
    }
}
