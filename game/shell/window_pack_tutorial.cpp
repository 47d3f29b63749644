/*
 * Shows the tutorial packs as a paged list inside a window. The constructor creates the page list,
 * and loadCustom configures it from the "pages" element, links it to this window and adds each
 * tutorial pack after localizing its GUI. onGuiBuilt then attaches the page indicator, and opening
 * refreshes each pack card. Opening and closing switch the list between drawing all pages and only
 * the current one. A clicked item makes its pack current and opens the level list.
 */
#include "game/shell/window_pack_tutorial.h"

#include <utility>

#include "engine/gui/description_values.h"
#include "engine/gui/text/localize_tree.h"
#include "engine/gui/widgets/page_number.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/menu_context.h"
#include "game/shell/window_pages.h"

gcWindow_PackTutorial::gcWindow_PackTutorial() {
    auto list = std::make_unique<gcPackPages>();
    // The raw pointer is taken before ownership moves into `bots`; moving the unique_ptr does not
    // relocate the object, so the pointer stays valid while `bots` holds it.
    pages = list.get();
    pages->delegate = this;
    bots.push(std::move(list));
}

void gcWindow_PackTutorial::loadCustom(const pugi::xml_node& element) {
    gcMenuContext* context = gcMenuContext::get();
    if (const pugi::xml_node child = element.child("pages")) {
        // The indicator's object number is only stored here, because the GUI it lives in is not
        // built yet. onGuiBuilt looks it up later.
        indicatorNumber_ = KEZ::readInt(child.attribute("gui").value());
        pages->loadFile(child.attribute("file").value());
        // Dragging is enabled only when a context exists and reports a mobile platform.
        linkPages(*pages, *this, context != nullptr && context->isMobile());
    }
    if (context == nullptr) return;
    const KEZ::KIStringTable* strings = context->windows().strings;
    for (const auto& pack : context->packs().packs(GEPackKind::Tutorial)) {
        // Each pack's own GUI is localized before the pack enters the list. A pack without a GUI,
        // or a missing string table, skips localization but is still added.
        if (strings != nullptr && pack->gui) KEZ::localizeTree(*pack->gui->root, *strings);
        pages->addPack(pack.get());
    }
}

void gcWindow_PackTutorial::onGuiBuilt(const pugi::xml_node&) {
    // Zero means the "pages" element gave no indicator, so no lookup is made.
    if (indicatorNumber_ == 0) return;
    if (auto* indicator = gui->root->findChildAs<KEZ::KCGUI_PageNumber>(indicatorNumber_)) {
        pages->setPageIndicator(indicator);
    }
}

void gcWindow_PackTutorial::onOpenBegin() {
    manager->show("Tutorial_Title", false);
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    // Tutorial packs are always open: the card shows the stars earned so far.
    for (const auto& owned : context->packs().packs(GEPackKind::Tutorial)) {
        KCPack& pack = *owned;
        // Every tutorial pack gets the open look: the "gui_open" widget is shown and the closed
        // and active widgets are hidden. Each property is applied only if the pack defines it.
        for (const auto& [key, shown] : {std::pair{"gui_open", true}, std::pair{"gui_close", false},
                                          std::pair{"gui_active", false}}) {
            if (pack.properties.contains(key)) pack.setWidgetVisible(pack.properties.find(key).asInt, shown);
        }
        if (pack.gui && pack.properties.contains("gui_score")) {
            if (auto* label = pack.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(pack.properties.find("gui_score").asInt)) {
                // The score text is computed by the normal pack list's helper, so tutorial cards
                // show scores the same way.
                label->setText(gcWindow_Pack::scoreText(pack));
            }
        }
    }
}

void gcWindow_PackTutorial::onOpened() {
    // Once fully open, the list draws every page so it can be scrolled. While closing,
    // onCloseBegin limits it to the current page.
    pages->currentPageOnly = 0;
    pages->rebuildDrawTree();
}

void gcWindow_PackTutorial::onCloseBegin() {
    pages->currentPageOnly = 1;
    pages->rebuildDrawTree();
    manager->hide("Tutorial_Title", false);
}

void gcWindow_PackTutorial::onItemClicked(KCPagesItem* item) {
    gcMenuContext* context = gcMenuContext::get();
    KCPack* clicked = gcPackPages::packOf(item);
    if (context == nullptr || clicked == nullptr) return;
    // The clicked item's pack is looked up by name in the pack manager, so the manager's own
    // instance becomes current. A name it does not know leaves the window open.
    KCPack* pack = context->packs().findPack(clicked->name());
    if (pack == nullptr) return;
    manager->hide(name, false);
    context->packs().currentPack = pack;
    context->openLevels(false);
}
