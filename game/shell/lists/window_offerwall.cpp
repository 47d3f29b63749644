/*
 * Keeps a stack of ad provider numbers announced as offers and lets the player take them newest
 * first. The take button is enabled only while the stack holds any. Object 2 opens provider 9's
 * offer wall. Object 3 pops the last offer and passes it to that provider. Any click closes the
 * window.
 */
#include "game/shell/lists/window_offerwall.h"

#include "engine/gui/widgets/button5.h"
#include "engine/gui/windows/window_manager.h"
#include "game/services/ad_service.h"
#include "game/shell/kit/shop_context.h"

namespace {
constexpr std::int32_t kOfferWallButton = 2;
constexpr std::int32_t kTakeButton = 3;
constexpr std::int32_t kOfferWallProvider = 9;
}  // namespace

// Without a GUI nothing is changed.
void gcWindow_Offerwall::enableTake(bool value) {
    if (!gui) return;
    if (auto* button = gui->root->findChildAs<KEZ::KC_GUI_BUTTON5>(kTakeButton)) button->setEnabled(value);
}

void gcWindow_Offerwall::addOffer(std::int32_t provider) {
    offers.push_back(provider);
    enableTake(true);
}

void gcWindow_Offerwall::onOpenBegin() { enableTake(!offers.empty()); }

void gcWindow_Offerwall::onClick(std::int32_t object) {
    gcShopContext* shop = gcShopContext::get();
    if (object == kOfferWallButton && shop != nullptr) {
        if (KIAdWrapper* provider = shop->ads().provider(kOfferWallProvider)) provider->openOfferWall();
    } else if (object == kTakeButton && !offers.empty()) {
        // The number is popped even when there is no shop context, so that offer is gone either
        // way.
        const std::int32_t number = offers.back();
        offers.pop_back();
        if (shop != nullptr) {
            if (KIAdWrapper* provider = shop->ads().provider(number)) provider->takeOffer(std::string());
        }
    }
    if (manager != nullptr) manager->hide(name, false);
}
