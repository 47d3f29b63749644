/*
 * Builds shop offers as paged cards, plus the shop window that lists and sells them. Each
 * gcPagesItem_Shop keeps its store item type from XML. updateOffer looks that item up, fills the
 * annotation, price, price text, image and state, draws them through showTexts and sets the card's
 * widgets and buy button. The window owns the KCPages, creates shop items for it, and refreshes
 * the money label and every card when it opens or the "money" property changes. buy() either hands
 * an in-app product to the purchase service or spends money, grants the item, saves and refreshes.
 * Opening pauses gameplay, and closing during a level may resume it.
 */
#include "game/shell/lists/window_shop.h"

#include "engine/core/utf16.h"
#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "game/services/player.h"
#include "game/services/purchase_service.h"
#include "game/services/store_item.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/kit/shop_context.h"
#include "game/shell/kit/window_pages.h"

namespace {

// Widget ids inside each offer card's GUI.
constexpr std::int32_t kBuyButton = 1;
constexpr std::int32_t kTitleLabel = 2;
constexpr std::int32_t kDescriptionLabel = 3;
constexpr std::int32_t kPriceLabel = 4;
constexpr std::int32_t kPicture = 5;
constexpr std::int32_t kNotAvailableMark = 6;

// The shop tells the tutorial step window that it opens (25) and that it closed over a level (27).
constexpr std::int32_t kShopOpened = 25;
constexpr std::int32_t kShopClosedOverLevel = 27;

// Only the first character counts. pugixml gives an empty string for a missing attribute, so its
// '\0' yields false.
bool firstCharTrue(const char* text) {
    const char c = text[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

// Without a menu context the key itself, converted to UTF-16, is shown.
std::u16string localized(const std::string& key) {
    gcMenuContext* context = gcMenuContext::get();
    return context != nullptr ? context->localize(key) : KEZ::utf8ToUtf16(key);
}

}  // namespace

// =============================================================================================
// Offers
// =============================================================================================

gcPagesItem_Shop::gcPagesItem_Shop(const pugi::xml_node& element, std::int32_t index,
                                   const KEZ::KIStringTable* strings)
    : KCPagesItem(element, index, strings) {
    // `type` is both the store lookup key and, through showTexts, the localization key of the card
    // title.
    type = element.attribute("type").value();
    gameplayOnly = firstCharTrue(element.attribute("gameplayonly").value());
    if (gui) {
        // The layout's own description and picture are kept, so a card whose offer disappears can
        // show them again.
        if (auto* label = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(kDescriptionLabel)) defaultAnnotation = label->text;
        if (auto* picture = gui->root->findChildAs<KEZ::KC_GUI_IMAGE>(kPicture)) defaultImage = picture->sprite.file;
    }
    // The card reflects the store from construction on, before any refresh.
    updateOffer();
}

void gcPagesItem_Shop::updateOffer() {
    gcShopContext* shop = gcShopContext::get();
    const KCStoreItem* offer = shop != nullptr ? storeItemFor(*shop, type) : nullptr;
    if (offer != nullptr) {
        annotation = localized(offer->find("annotation").asString);
        // priceText starts as the plain number, e.g. price 150 gives "150". For in-app products it
        // is then replaced by the service's text or "loading".
        price = offer->find("price").asInt;
        priceText = std::to_string(price);
        image = offer->find("image").asString;
        state = GEOfferState::kReady;
        const std::string& product = offer->find("inapp").asString;
        KCPurchaseService* purchases = shop->purchases();
        // The short-circuit matters: `purchases` is dereferenced below only when this is false,
        // which implies it is non-null.
        forMoney = purchases == nullptr || product.empty();
        if (!forMoney) {
            const KCProduct* known = purchases->findProduct(product);
            if (known != nullptr && known->available) {
                priceText = known->priceText;
            } else {
                priceText = KEZ::utf16ToUtf8(localized("loading"));
                state = GEOfferState::kLoading;
            }
        }
    } else {
        annotation = defaultAnnotation;
        price = 0;
        priceText.clear();
        image = defaultImage;
        state = GEOfferState::kNotAvailable;
    }
    // setBuyButton reads `available`, so it must be set before the switch below calls it.
    available = offer != nullptr;
    showTexts();
    // An offer card may mark its price with an icon, which goes with the price.
    if (properties.contains("gui_price_icon")) {
        // The price icon hides whenever priceText is empty, which the not-available branch above
        // causes.
        setWidgetVisible(properties.find("gui_price_icon").asInt, !priceText.empty());
    }
    // Every state shows the picture, and only kReady passes true to setBuyButton. refresh() later
    // recomputes the button of money offers from the player's money.
    switch (state) {
        case GEOfferState::kReady:
            setWidgetVisible(kNotAvailableMark, false);
            setWidgetVisible(kPicture, true);
            setWidgetVisible(kBuyButton, true);
            setBuyButton(true);
            break;
        case GEOfferState::kLoading:
            setWidgetVisible(kNotAvailableMark, false);
            setWidgetVisible(kBuyButton, true);
            setWidgetVisible(kPicture, true);
            setBuyButton(false);
            break;
        default:
            setWidgetVisible(kNotAvailableMark, true);
            setWidgetVisible(kPicture, true);
            setWidgetVisible(kBuyButton, false);
            setBuyButton(false);
            break;
    }
}

void gcPagesItem_Shop::showTexts() {
    if (!gui) return;
    KEZ::KC_GUI_OBJECT& root = *gui->root;
    if (auto* title = root.findChildAs<KEZ::KC_GUI_WLABEL>(kTitleLabel)) title->setTextWide(localized(type));
    if (auto* description = root.findChildAs<KEZ::KC_GUI_WLABEL>(kDescriptionLabel)) {
        // An empty annotation leaves whatever the label already shows.
        if (!annotation.empty()) description->setTextWide(annotation);
    }
    if (auto* label = root.findChildAs<KEZ::KC_GUI_WLABEL>(kPriceLabel)) label->setText(priceText);
    if (auto* picture = root.findChildAs<KEZ::KC_GUI_IMAGE>(kPicture)) {
        // The sprite file is set only when it differs, so an unchanged image is not set again.
        if (!image.empty() && picture->sprite.file != image) picture->sprite.setFile(image);
    }
}

// The button is enabled only if all four conditions hold. Without a GUI, a player or the button,
// it is left as it was.
void gcPagesItem_Shop::setBuyButton(bool affordable) {
    gcShopContext* shop = gcShopContext::get();
    gcPlayer* player = shop != nullptr ? shop->player() : nullptr;
    if (!gui || player == nullptr) return;
    auto* button = gui->root->findChildAs<KEZ::KC_GUI_BUTTON5>(kBuyButton);
    if (button == nullptr) return;
    // An offer marked gameplayonly can be enabled only while a level runs. Offers without the mark
    // pass this test everywhere.
    const bool inPlay = !gameplayOnly || shop->levelRunning();
    bool needed = true;
    if (type == "refill_hint") {
        // A hint refill is needed only if the player owns at least one "hint_start" and the shop
        // reports zero hints available.
        needed = player->itemCount("hint_start") > 0 && shop->hintsAvailable() == 0;
    } else if (type == "life_refill") {
        needed = player->health.updateLives();
    }
    button->setEnabled(affordable && available && inPlay && needed);
}

void gcPagesItem_Shop::loadGraphics() {
    // loadGraphics sets `loaded` only when `gui` exists, which is why releaseGraphics can skip the
    // `gui` check. Texts are drawn before the graphics load.
    if (!gui || loaded) return;
    showTexts();
    gui->loadGraphics();
    loaded = true;
}

void gcPagesItem_Shop::releaseGraphics() {
    if (!loaded) return;
    gui->releaseGraphics();
    loaded = false;
}

std::int32_t gcPagesItem_Shop::onButtonUp(std::int32_t) {
    if (!gui) return 0;
    gui->lastEvent = gui->root->dispatchButtonUp();
    // Buttons on the card other than the buy button return 0, so only the buy button counts as
    // clicking the item. The code argument is ignored.
    return gui->lastEvent != nullptr && gui->lastEvent->id == kBuyButton ? KCResult::kStopOrBusy : 0;
}

void gcPagesItem_Shop::refreshItem() {
    // The offer is re-read first. Loaded graphics are then released and loaded again so that a
    // changed image takes effect.
    updateOffer();
    if (loaded) {
        releaseGraphics();
        loadGraphics();
    }
}

// =============================================================================================
// The shop window
// =============================================================================================

gcWindow_Shop::gcWindow_Shop() {
    // `bots` owns the pages, and `pages` keeps a plain pointer to them. The delegate is set before
    // ownership moves.
    auto list = std::make_unique<KCPages>();
    pages = list.get();
    pages->delegate = this;
    bots.push(std::move(list));
    // The window listens for property changes on the menu message bus and leaves the bus in the
    // destructor.
    listen(KEZ::kEventPropertyChanged, this, &gcWindow_Shop::onPropertyChanged);
    if (gcMenuContext* context = gcMenuContext::get()) context->messageBus().addListener(this);
}

gcWindow_Shop::~gcWindow_Shop() {
    if (gcMenuContext* context = gcMenuContext::get()) context->messageBus().removeListener(this);
}

void gcWindow_Shop::loadCustom(const pugi::xml_node& element) {
    // loadWindowPages returns the page indicator number, which onGuiBuilt uses to attach the
    // indicator.
    indicatorNumber_ = loadWindowPages(element, "gPages", *pages, *this);
}

void gcWindow_Shop::onGuiBuilt(const pugi::xml_node&) { attachPageIndicator(*pages, *this, indicatorNumber_); }

std::unique_ptr<KCPagesItem> gcWindow_Shop::createItem(const pugi::xml_node& element, std::int32_t index) {
    gcMenuContext* context = gcMenuContext::get();
    // Items get a null string table when there is no menu context.
    const KEZ::KIStringTable* strings = context != nullptr ? context->windows().strings : nullptr;
    return std::make_unique<gcPagesItem_Shop>(element, index, strings);
}

void gcWindow_Shop::onOpenBegin() {
    gcMenuContext* context = gcMenuContext::get();
    // Gameplay is paused before the cards refresh. Only afterwards is the tutorial step window
    // told that the shop opened.
    if (context != nullptr) context->runCommand("gameplay::pause");
    refresh();
    if (context != nullptr) context->messageBus().post(kShopOpened, false);
}

void gcWindow_Shop::onClosed() {
    gcShopContext* shop = gcShopContext::get();
    gcMenuContext* context = gcMenuContext::get();
    // Nothing happens on close unless a level is running.
    if (shop == nullptr || context == nullptr || !shop->levelRunning()) return;
    // Gameplay resumes only when the "GP_Menu" window is not shown. The hint refill reset below
    // happens whenever a level runs.
    if (manager == nullptr || manager->findShown("GP_Menu") == nullptr) {
        context->runCommand("gameplay::resume");
        context->messageBus().post(kShopClosedOverLevel, true);
    }
    // A bought hint refill lasts for one shop visit during a level.
    if (gcPlayer* player = shop->player()) {
        const auto refill = player->items.find("refill_hint");
        // Only a positive refill count is reset, and a missing entry is left absent.
        if (refill != player->items.end() && refill->second > 0) refill->second = 0;
    }
}

void gcWindow_Shop::refresh() {
    gcShopContext* shop = gcShopContext::get();
    gcPlayer* player = shop != nullptr ? shop->player() : nullptr;
    if (player == nullptr) return;
    // Money is read once and used both for window label 2 and for every card's affordability.
    const std::int32_t money = player->stat("money");
    if (gui) {
        if (auto* label = gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2)) label->setText(std::to_string(money));
    }
    for (const auto& entry : pages->items) {
        entry->handleMessage(KEZ::KMessage::kRefreshItem, 0, 0, 0, nullptr);
        auto* item = dynamic_cast<gcPagesItem_Shop*>(entry.get());
        // Money offers get their button from affordability. For example, money 100 and price 150
        // disable it, overriding the true set for kReady. Other offers keep the button updateOffer
        // set.
        if (item != nullptr && item->forMoney) item->setBuyButton(money >= item->price);
    }
}

void gcWindow_Shop::onPropertyChanged(const std::string& key, const KCProperty*) {
    // Only the "money" key triggers a refresh.
    if (key == "money") refresh();
}

void gcWindow_Shop::onClick(std::int32_t object) {
    gcShopContext* shop = gcShopContext::get();
    // Click ids: 1 closes the shop, 7 calls request() on the purchase service, and 9 shows
    // "Offerwall". Other ids are ignored.
    switch (object) {
        case 1:
            if (manager != nullptr) manager->hide(name, false);
            break;
        case 7:
            if (shop != nullptr && shop->purchases() != nullptr) shop->purchases()->request();
            break;
        case 9:
            if (manager != nullptr) manager->show("Offerwall", false);
            break;
        default:
            break;
    }
}

void gcWindow_Shop::onItemClicked(KCPagesItem* item) {
    // Items that are not shop offers are ignored, and the result of buy() is dropped.
    if (auto* offer = dynamic_cast<gcPagesItem_Shop*>(item)) buy(*offer);
}

bool gcWindow_Shop::buy(gcPagesItem_Shop& item) {
    gcShopContext* shop = gcShopContext::get();
    gcMenuContext* context = gcMenuContext::get();
    if (shop == nullptr || context == nullptr) return false;
    // The store item is looked up again here, so the price and name come from the store and not
    // from the card's cached fields.
    const KCStoreItem* offer = storeItemFor(*shop, item.type);
    if (offer == nullptr) return false;
    KCPurchaseService* purchases = shop->purchases();
    const std::string& product = offer->find("inapp").asString;
    if (purchases != nullptr && !product.empty()) {
        // The overlay, the success window and granting the item follow from the service.
        return purchases->buy(product);
    }
    // An offer the store does not sell is bought with money in every edition: a buy button
    // that does nothing would tell the player nothing.
    gcPlayer* player = shop->player();
    if (player == nullptr) return false;
    const std::int32_t price = offer->find("price").asInt;
    // Money never goes below zero: a click that arrives without enough buys nothing.
    if (price < 0 || player->stat("money") < price) return false;
    const std::string name = offer->find("name").asString;
    // A negative store value leaves the player's item count untouched. After that: the buy command
    // runs, money drops, the item is granted, all is saved and the cards refresh.
    const std::int32_t value = KCStore::storeValue(*offer);
    if (value >= 0) player->items[name] = value;
    context->runCommand("gameplay::buy::" + name);
    player->subtractStat("money", price);
    shop->grantBoughtItem(name);
    context->saveAll();
    refresh();
    return true;
}
