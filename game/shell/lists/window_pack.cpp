/*
 * Builds the pack lists. `gcPackPages` holds `PackLink` items that forward every message to packs
 * owned by the pack manager. Its `draw` draws the base pages first, then each link in range.
 * `gcPackListWindow` creates the pages (owned by `bots`), loads their layout, localizes each card
 * and adds the packs of its kinds in order. It shows its title window while open. `gcWindow_Pack`
 * sets each card's state and score in `refresh`, and its clicks enter, explain or sell a pack. The
 * buy callbacks find the pack again by its stored name.
 */
#include "game/shell/lists/window_pack.h"

#include <utility>

#include "engine/core/utf16.h"
#include "engine/gui/text/localize_tree.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_confirm.h"
#include "engine/gui/windows/window_manager.h"
#include "game/puzzle/pack_manager.h"
#include "game/services/purchase_service.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/kit/shop_context.h"
#include "game/shell/kit/window_pages.h"

namespace {

// A borrowed pack in the list: every message goes to the pack, which keeps its own tree.
class PackLink : public KCPagesItem {
public:
    // The size is copied once at construction; later changes to the pack's size do not reach the
    // link.
    explicit PackLink(KCPack* pack) : pack_(pack) {
        width = pack->width;
        height = pack->height;
    }
    std::int32_t handleMessage(std::int32_t message, float x, float y, std::int32_t z, void* data) override {
        // Every message, drawing and input alike, goes straight to the pack.
        return pack_->handleMessage(message, x, y, z, data);
    }
    KCPack* pack() const { return pack_; }

private:
    // Not owned: the pack must outlive the list.
    KCPack* pack_;
};

// The key's integer names the label; a missing GUI, key or label changes nothing.
void setLabel(KCPagesItem& item, const char* key, const std::string& text) {
    if (!item.gui || !item.properties.contains(key)) return;
    if (auto* label = item.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(item.properties.find(key).asInt)) {
        label->setText(text);
    }
}

void setShown(KCPagesItem& item, const char* key, bool shown) {
    if (item.properties.contains(key)) item.setWidgetVisible(item.properties.find(key).asInt, shown);
}

}  // namespace

void gcPackPages::addPack(KCPack* pack) {
    // A null pack adds no item.
    if (pack == nullptr) return;
    addItem(std::make_unique<PackLink>(pack));
}

KCPack* gcPackPages::packOf(KCPagesItem* item) {
    // Items that are not links give null, so callers must check the result.
    auto* link = dynamic_cast<PackLink*>(item);
    return link != nullptr ? link->pack() : nullptr;
}

void gcPackPages::draw() {
    // The base pages draw first and the packs' own trees draw over them.
    KCPages::draw();
    std::size_t first = 0, last = items.size();
    // During opening and closing, only the current page's range of items is drawn. The loop also
    // stops at the item count in case the range runs past it.
    if (currentPageOnly == 1) {
        const auto range = grid.pageRange(currentPage, items.size());
        first = range.first;
        last = range.second;
    }
    for (std::size_t i = first; i < last && i < items.size(); ++i) {
        if (packOf(items[i].get()) != nullptr) items[i]->handleMessage(KEZ::KMessage::kDraw, 0, 0, 0, nullptr);
    }
}

gcPackListWindow::gcPackListWindow(std::vector<int> kinds, std::string titleWindow)
    : kinds_(std::move(kinds)), titleWindow_(std::move(titleWindow)) {
    auto list = std::make_unique<gcPackPages>();
    // A raw pointer kept before ownership moves into `bots`; it stays valid as long as `bots`
    // holds the list.
    pages = list.get();
    pages->delegate = this;
    bots.push(std::move(list));
}

void gcPackListWindow::loadCustom(const pugi::xml_node& element) {
    // The indicator's number is kept until `onGuiBuilt`, where the window's GUI exists to attach
    // it to.
    indicatorNumber_ = loadWindowPages(element, "pages", *pages, *this);
    gcMenuContext* context = gcMenuContext::get();
    // Without a context the list stays empty.
    if (context == nullptr) return;
    const KEZ::KIStringTable* strings = context->windows().strings;
    for (int kind : kinds_) {
        for (const auto& pack : context->packs().packs(kind)) {
            // The cards' labels (the pack's title) are keys of the string table.
            if (strings != nullptr && pack->gui) KEZ::localizeTree(*pack->gui->root, *strings);
            pages->addPack(pack.get());
        }
    }
}

void gcPackListWindow::onGuiBuilt(const pugi::xml_node&) { attachPageIndicator(*pages, *this, indicatorNumber_); }

void gcPackListWindow::onOpenBegin() { manager->show(titleWindow_, false); }

void gcPackListWindow::onOpened() {
    // Once the window is open, all pages are drawn; `onCloseBegin` goes back to the current page
    // only.
    pages->currentPageOnly = 0;
    pages->rebuildDrawTree();
}

void gcPackListWindow::onCloseBegin() {
    pages->currentPageOnly = 1;
    pages->rebuildDrawTree();
    manager->hide(titleWindow_, false);
}

// The shipped packs, then the player's own puzzles.
gcWindow_Pack::gcWindow_Pack() : gcPackListWindow({GEPackKind::Normal, GEPackKind::Player}, "Pack_Title") {}

void gcWindow_Pack::onOpenBegin() {
    gcPackListWindow::onOpenBegin();
    refresh();
}

std::string gcWindow_Pack::scoreText(const KCPack& pack) {
    // A normal pack with 10 levels and 7 stars gives "7/30". A player pack with 4 puzzles, 3 of
    // them open, and 5 stars gives "5/9".
    std::size_t levels = pack.levelCount();
    if (pack.kind() == GEPackKind::Player) {
        // Stars are only to be had from the puzzles that can be played.
        levels = 0;
        for (std::size_t i = 0; i < pack.levelCount(); ++i) levels += pack.level(i)->isOpen() ? 1 : 0;
    }
    return std::to_string(pack.starSum()) + "/" + std::to_string(3 * levels);
}

// Only normal packs take part in the ring search: the ring goes on the last open pack before the
// first closed one. An open pack shows its score and a closed one the stars it needs.
void gcWindow_Pack::refresh() {
    gcMenuContext* context = gcMenuContext::get();
    if (context == nullptr) return;
    bool searching = true;
    KCPack* previous = nullptr;
    for (const auto& owned : context->packs().packs(GEPackKind::Normal)) {
        KCPack& pack = *owned;
        const bool closed = pack.getProperty("is_open").asInt == 0;
        // The ring marks the last open pack before the first closed one.
        if (closed && searching && previous != nullptr) {
            searching = false;
            setShown(*previous, "gui_active", true);
        }
        setShown(pack, "gui_open", !closed);
        setShown(pack, "gui_close", closed);
        setShown(pack, "gui_active", false);
        if (!closed) {
            setLabel(pack, "gui_score", scoreText(pack));
        } else {
            setLabel(pack, "gui_required", pack.getProperty("condition_to_pass").asString);
        }
        previous = &pack;
    }
    // The player's own puzzles are always open and never the next pack to play.
    for (const auto& owned : context->packs().packs(GEPackKind::Player)) {
        setShown(*owned, "gui_open", true);
        setShown(*owned, "gui_active", false);
        setLabel(*owned, "gui_score", scoreText(*owned));
    }
}

KCPack* gcWindow_Pack::chosen() const {
    gcMenuContext* context = gcMenuContext::get();
    // The pack is looked up by name each time, so a callback gets null if the name no longer
    // matches any pack.
    return context != nullptr ? context->packs().findPack(chosenPack) : nullptr;
}

// Open and not locked: enter. Closed and not locked: explain. Locked, whether open or not: offer
// to buy. The free edition sells through the store and the other editions sell for money.
void gcWindow_Pack::onItemClicked(KCPagesItem* item) {
    gcMenuContext* context = gcMenuContext::get();
    KCPack* clicked = gcPackPages::packOf(item);
    if (context == nullptr || clicked == nullptr) return;
    chosenPack = clicked->name();
    KCPack* pack = chosen();
    if (pack == nullptr) return;
    const bool free = context->editionFlag("free");
    const bool locked = pack->getProperty("is_lock").asInt != 0;
    const bool open = pack->getProperty("is_open").asInt != 0;
    const std::uint32_t condition = pack->getProperty("condition_to_pass").asUInt;
    const std::uint32_t price = pack->getProperty("price").asUInt;
    if (open && !locked) {
        manager->hide(name, false);
        // Set before `openLevels` because the level list borrows the current pack's pages when it
        // opens.
        context->packs().currentPack = pack;
        context->openLevels(false);
        if (free) context->showPlacement("from_packs_to_levels");
    } else if (!locked) {
        manager->show("confirm_pack_is_close", false);
    } else {
        auto* confirm = dynamic_cast<KEZ::KCWindow_Confirm*>(manager->show("confirm_pack_buy", false));
        if (confirm == nullptr) return;
        // Each callback gets this window's address and finds the pack through `chosen`.
        confirm->resultHook2.user = reinterpret_cast<std::uintptr_t>(this);
        if (free) {
            confirm->resultHook2.function = &gcWindow_Pack::onBuyInStore;
            if (context->editionFlag("pack_logic_stars")) {
                // With "pack_logic_stars" the message is the stars needed, as text.
                confirm->setMessage(KEZ::utf8ToUtf16(std::to_string(condition)).c_str());
            } else {
                // Bought in the store, at the store's price: the question names none.
                confirm->showText(context->localize("confirm_pack_buy_store"));
            }
        } else {
            confirm->resultHook2.function = &gcWindow_Pack::onBuyWithMoney;
            // The message shows the price as a number.
            confirm->setMessage(KEZ::utf8ToUtf16(std::to_string(price)).c_str());
        }
    }
}

void gcWindow_Pack::onBuyWithMoney(std::uintptr_t self, std::int32_t answer) {
    auto* window = reinterpret_cast<gcWindow_Pack*>(self);
    gcMenuContext* context = gcMenuContext::get();
    KCPack* pack = window->chosen();
    // Only answer 1, with a player present, goes on.
    if (context == nullptr || pack == nullptr || answer != 1 || !context->hasPlayer()) return;
    const std::int64_t price = pack->getProperty("price").asUInt;
    // Example: 300 money against a price of 500 shows the "don't have money" window and changes
    // nothing.
    if (context->money() < price) {
        window->manager->show("confirm_pack_buy_dont_have_money", false);
        return;
    }
    context->subtractMoney(price);
    pack->properties.setBool("is_lock", false);
    pack->properties.setBool("is_open", true);
    // The pack's first level is opened too, so the entered pack has something to play.
    if (KCLevel* first = context->packs().firstLevel(*pack)) first->properties.setBool("is_open", true);
    // The "Packs" window is looked up by name so that its cards show the pack as open.
    if (KEZ::KCWindow* packs = window->manager->find("Packs")) packs->refresh();
    // Saved last, after all the changes above.
    context->saveAll();
}

void gcWindow_Pack::onBuyInStore(std::uintptr_t self, std::int32_t answer) {
    auto* window = reinterpret_cast<gcWindow_Pack*>(self);
    gcShopContext* shop = gcShopContext::get();
    KCPurchaseService* purchases = shop != nullptr ? shop->purchases() : nullptr;
    KCPack* pack = window->chosen();
    if (purchases == nullptr || pack == nullptr) return;
    // Answer 1 buys the pack's "inapp" product and answer -1 calls `request`. Any other answer
    // does nothing.
    if (answer == 1) {
        // The overlay, the success window and unlocking the pack follow from the service.
        purchases->buy(pack->getProperty("inapp").asString);
    } else if (answer == -1) {
        purchases->request();
    }
}
