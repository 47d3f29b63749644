/*
 * Shows the tutorial packs as a pack list with the "Tutorial_Title" title. After the base list
 * opens, each tutorial card is set to look open and shows its score. A click hides the list, makes
 * the chosen pack current and opens its levels.
 */
#include "game/shell/lists/window_pack_tutorial.h"

#include <utility>

#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/kit/menu_context.h"

gcWindow_PackTutorial::gcWindow_PackTutorial() : gcPackListWindow({GEPackKind::Tutorial}, "Tutorial_Title") {}

void gcWindow_PackTutorial::onOpenBegin() {
    gcPackListWindow::onOpenBegin();
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    // Tutorial packs are always open: the card shows the stars earned so far.
    for (const auto& owned : context->packs().packs(GEPackKind::Tutorial)) {
        KCPack& pack = *owned;
        for (const auto& [key, shown] : {std::pair{"gui_open", true}, std::pair{"gui_close", false},
                                          std::pair{"gui_active", false}}) {
            // Each key names a widget id in the pack's properties, and a missing key leaves that
            // widget as the layout has it. With these three keys, only the "gui_open" widget ends
            // up shown.
            if (pack.properties.contains(key)) pack.setWidgetVisible(pack.properties.find(key).asInt, shown);
        }
        if (pack.gui && pack.properties.contains("gui_score")) {
            if (auto* label = pack.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(pack.properties.find("gui_score").asInt)) {
                label->setText(gcWindow_Pack::scoreText(pack));
            }
        }
    }
}

void gcWindow_PackTutorial::onItemClicked(KCPagesItem* item) {
    gcMenuContext* context = gcMenuContext::get();
    KCPack* clicked = gcPackPages::packOf(item);
    if (context == nullptr || clicked == nullptr) return;
    // The pack is looked up again by name in the pack manager, so `currentPack` is set from the
    // manager's list rather than from the card.
    KCPack* pack = context->packs().findPack(clicked->name());
    if (pack == nullptr) return;
    manager->hide(name, false);
    context->packs().currentPack = pack;
    context->openLevels(false);
}
