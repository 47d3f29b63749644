/*
 * Keeps the catalogue of purchasable products read from XML and passes buying to a wrapper, which
 * is the fake-store test wrapper wherever instance or reset installs it. A purchase goes from buy
 * to buyProduct, which tells the delegate and schedules completePurchase through a sleep bot. That
 * bot only advances while update is called each frame. The wrapper reads and writes the service's
 * products and delegate through the owner pointer set in init.
 */
#include "game/services/purchase_service.h"

#include "engine/gui/bots/bot_sleep.h"

namespace KEZ {

bool KC_IGP_WRAPPER_I::init(const std::string& key, void*, KCPurchaseService* owner) {
    applicationKey = key;
    service = owner;
    return true;
}

void KC_IGP_WRAPPER_TEST::requestProducts() {
    if (service == nullptr) return;
    for (KCProduct& product : service->products) {
        product.available = true;
        // Every product becomes buyable for free, labelled TEST, and the delegate is then told the
        // list changed.
        product.price = 0.0;
        product.priceValueText = "0";
        product.priceText = "TEST";
    }
    if (service->delegate != nullptr) service->delegate->onProductsChanged();
}

void KC_IGP_WRAPPER_TEST::buyProduct(const std::string& productId) {
    // One purchase at a time: the game's overlay blocks a second one, and the product of the
    // running one must not change under its completion.
    if (service == nullptr || currentPurchase != nullptr) return;
    // The pointer leads into the service's products vector, so products must not change while a
    // purchase runs.
    currentPurchase = service->findProductById(productId);
    if (currentPurchase == nullptr || service->delegate == nullptr) {
        currentPurchase = nullptr;
        return;
    }
    service->delegate->onPurchaseStarted();
    KS_CALLBACK finish;
    finish.userData = reinterpret_cast<std::uintptr_t>(this);
    // The sleep bot calls completePurchase with this wrapper's address after kPurchaseSeconds,
    // counted by update's ticks.
    finish.function = &KC_IGP_WRAPPER_TEST::completePurchase;
    bots.emplace<KC_BOT_SLEEP>(kPurchaseSeconds, finish);
}

std::int32_t KC_IGP_WRAPPER_TEST::completePurchase(std::uintptr_t self) {
    auto* wrapper = reinterpret_cast<KC_IGP_WRAPPER_TEST*>(self);
    const KCProduct* product = wrapper->currentPurchase;
    KC_IGP_DELEGATE* delegate = wrapper->service != nullptr ? wrapper->service->delegate : nullptr;
    // Free for the next purchase before the delegate hears the end: it may buy again at once.
    wrapper->currentPurchase = nullptr;
    if (delegate == nullptr) return 0;
    // A declined purchase reports failure for the product. A successful one is followed by
    // onPurchaseFailed with no product and true.
    if (wrapper->declinePurchases) {
        delegate->onPurchaseFailed(product, false);
    } else {
        delegate->onPurchaseSucceeded(product);
        delegate->onPurchaseFailed(nullptr, true);
    }
    return 0;
}

void KC_IGP_WRAPPER_TEST::update() { bots.tick(); }

}  // namespace KEZ

KCPurchaseService& KCPurchaseService::instance() {
    // Built once on the first call, with a test wrapper in place.
    static KCPurchaseService service = [] {
        KCPurchaseService made;
        made.wrapper = std::make_unique<KEZ::KC_IGP_WRAPPER_TEST>();
        return made;
    }();
    return service;
}

void KCPurchaseService::reset() {
    products.clear();
    delegate = nullptr;
    // A fresh wrapper drops any purchase still waiting in the old one's bots.
    wrapper = std::make_unique<KEZ::KC_IGP_WRAPPER_TEST>();
}

bool KCPurchaseService::startPurchases(const pugi::xml_node& element, const std::string& applicationKey,
                                       void* window) {
    for (pugi::xml_node item = element.child("item"); item; item = item.next_sibling("item")) {
        KCProduct product;
        const char type = item.attribute("type").value()[0];
        // Type letters: C or c give kind 0, N or n give kind 1, and anything else gives 2.
        product.kind = (type == 'C' || type == 'c') ? 0 : (type == 'N' || type == 'n') ? 1 : 2;
        product.name = item.attribute("name").value();
        product.productId = item.attribute("product_id").value();
        products.push_back(product);
    }
    if (!wrapper) return true;
    const pugi::xml_attribute own = element.attribute("app_key");
    // An app_key attribute on the element takes precedence over the key passed in, and products
    // are requested only after init succeeds.
    const bool ok = wrapper->init(own ? std::string(own.value()) : applicationKey, window, this);
    if (ok) wrapper->requestProducts();
    return ok;
}

const KCProduct* KCPurchaseService::findProduct(const std::string& name) const {
    for (const KCProduct& product : products) {
        if (product.name == name) return &product;
    }
    return nullptr;
}

const KCProduct* KCPurchaseService::findProductById(const std::string& productId) const {
    for (const KCProduct& product : products) {
        if (product.productId == productId) return &product;
    }
    return nullptr;
}

bool KCPurchaseService::buy(const std::string& name) {
    const KCProduct* product = findProduct(name);
    // True means the request went to the wrapper, not that anything was bought; the test wrapper
    // ignores it while another purchase runs.
    if (product == nullptr || !product->available || !wrapper) return false;
    wrapper->buyProduct(product->productId);
    return true;
}

void KCPurchaseService::request() {
    if (wrapper) wrapper->request();
}

void KCPurchaseService::update() {
    if (wrapper) wrapper->update();
}

void KCPurchaseService::draw() {
    if (wrapper) wrapper->draw();
}
