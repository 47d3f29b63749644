/*
 * Builds trophy cards and the window that pages them. Each card names its trophy in the "trophy"
 * property and looks it up in the shop context's trophy list whenever it draws. It shows either
 * the earned or the unearned picture and follows kEventTrophyEarned on the menu bus. The window
 * owns the KCPages and refreshes every card on open. Its pages draw only the current page while
 * opening and closing, and draw normally once fully opened or closed.
 */
#include "game/shell/lists/window_trophy.h"

#include "engine/core/utf16.h"
#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/kit/shop_context.h"
#include "game/shell/kit/window_pages.h"

namespace {
constexpr std::int32_t kClosedImage = 0;
constexpr std::int32_t kOpenImage = 1;
constexpr std::int32_t kTitleLabel = 2;
constexpr std::int32_t kDescriptionLabel = 3;
constexpr std::int32_t kBonusLabel = 4;
}  // namespace

gcPagesItem_Trophy::gcPagesItem_Trophy(const pugi::xml_node& element, std::int32_t index,
                                       const KEZ::KIStringTable* strings)
    : KCPagesItem(element, index, strings) {
    listen(kEventTrophyEarned, this, &gcPagesItem_Trophy::onTrophyEarned);
    if (gcMenuContext* context = gcMenuContext::get()) {
        // The isListed check keeps a card from joining the bus twice.
        if (!context->messageBus().isListed(this)) context->messageBus().addListener(this);
    }
}

// Leaving the bus is the listener base's own work: a destroyed item is never called.
gcPagesItem_Trophy::~gcPagesItem_Trophy() = default;

G_TROPHY* gcPagesItem_Trophy::trophy() const {
    gcShopContext* shop = gcShopContext::get();
    if (shop == nullptr) return nullptr;
    // The lookup runs on every call, so each caller sees the list's current trophy. There is no
    // cache.
    return shop->trophies().findTrophy(properties.find("trophy").asString);
}

void gcPagesItem_Trophy::loadGraphics() {
    if (!gui) return;
    // Graphics load before the labels and sprites are filled, including for an unknown trophy.
    gui->loadGraphics();
    const G_TROPHY* shown = trophy();
    if (shown == nullptr) {
        // A name the list does not know: both pictures hidden, the labels as described.
        setWidgetVisible(kOpenImage, false);
        setWidgetVisible(kClosedImage, false);
        return;
    }
    gcMenuContext* context = gcMenuContext::get();
    KEZ::KC_GUI_OBJECT& root = *gui->root;
    if (context != nullptr) {
        if (auto* title = root.findChildAs<KEZ::KC_GUI_WLABEL>(kTitleLabel)) title->setTextWide(context->localize(shown->name));
        if (auto* text = root.findChildAs<KEZ::KC_GUI_WLABEL>(kDescriptionLabel)) text->setTextWide(context->localize(shown->desc));
    }
    if (auto* bonus = root.findChildAs<KEZ::KC_GUI_WLABEL>(kBonusLabel)) bonus->setText(std::to_string(shown->bonus));
    if (auto* open = root.findChildAs<KEZ::KC_GUI_IMAGE>(kOpenImage)) open->sprite.setFile(shown->imageOpen.file);
    if (auto* closed = root.findChildAs<KEZ::KC_GUI_IMAGE>(kClosedImage)) closed->sprite.setFile(shown->imageClose.file);
    // Exactly one of the two pictures ends up visible, chosen by the trophy's `earned` flag.
    showEarned(shown);
}

void gcPagesItem_Trophy::refreshItem() {
    if (const G_TROPHY* shown = trophy()) showEarned(shown);
}

void gcPagesItem_Trophy::onTrophyEarned(G_TROPHY* earned) {
    // Events for other trophy names and null events are ignored.
    if (earned != nullptr && earned->name == properties.find("trophy").asString) showEarned(earned);
}

void gcPagesItem_Trophy::showEarned(const G_TROPHY* shown) {
    setWidgetVisible(kOpenImage, shown->earned);
    setWidgetVisible(kClosedImage, !shown->earned);
}

// =============================================================================================

gcWindow_Trophy::gcWindow_Trophy() {
    auto list = std::make_unique<KCPages>();
    pages = list.get();
    pages->delegate = this;
    bots.push(std::move(list));
}

void gcWindow_Trophy::loadCustom(const pugi::xml_node& element) {
    indicatorNumber_ = loadWindowPages(element, "pages", *pages, *this);
}

void gcWindow_Trophy::onGuiBuilt(const pugi::xml_node&) { attachPageIndicator(*pages, *this, indicatorNumber_); }

std::unique_ptr<KCPagesItem> gcWindow_Trophy::createItem(const pugi::xml_node& element, std::int32_t index) {
    gcMenuContext* context = gcMenuContext::get();
    const KEZ::KIStringTable* strings = context != nullptr ? context->windows().strings : nullptr;
    return std::make_unique<gcPagesItem_Trophy>(element, index, strings);
}

void gcWindow_Trophy::setCurrentPageOnly(std::uint8_t value) {
    pages->currentPageOnly = value;
    // The draw tree is rebuilt so the changed flag takes effect.
    pages->rebuildDrawTree();
}

void gcWindow_Trophy::onOpenBegin() {
    // The "Trophy_Title" window opens alongside the list. The cards refresh before the transition
    // starts drawing only the current page.
    if (manager != nullptr) manager->show("Trophy_Title", false);
    refresh();
    setCurrentPageOnly(1);
}

void gcWindow_Trophy::onOpened() { setCurrentPageOnly(0); }

void gcWindow_Trophy::onCloseBegin() { setCurrentPageOnly(1); }

void gcWindow_Trophy::onClosed() { setCurrentPageOnly(0); }

void gcWindow_Trophy::refresh() { pages->refreshItems(); }

void gcWindow_Trophy::onClick(std::int32_t) {}
