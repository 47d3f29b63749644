// The in-game purchase service: one process-wide object with the products of the edition's
// purchase file, a delegate (the game) that hears how purchases go, and the wrapper that talks
// to the platform's store. This desktop build has only the test wrapper: every product is
// available and every purchase completes two seconds of frame time after it started.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/bots/bot_list.h"

class KCPurchaseService;

struct KCProduct {
    bool available = false;  // the store confirmed the product
    std::uint8_t kind = 2;   // 0 consumable, 1 non-consumable, 2 other
    std::string name;        // the item name the game uses ("pack04", "life_refill", ...)
    std::string productId;   // the store's identifier
    std::string priceText;
    std::string priceValueText;
    double price = 0.0;
};

namespace KEZ {

class KC_IGP_DELEGATE {
public:
    virtual ~KC_IGP_DELEGATE() = default;
    virtual void onProductsChanged() = 0;
    virtual void onPurchaseStarted() = 0;
    // `product` may be null; `flag` true ends a purchase without a failure message.
    virtual void onPurchaseFailed(const KCProduct* product, bool flag) = 0;
    virtual void onPurchaseSucceeded(const KCProduct* product) = 0;
};

class KC_IGP_WRAPPER_I {
public:
    KCPurchaseService* service = nullptr;
    std::string applicationKey;

    virtual ~KC_IGP_WRAPPER_I() = default;
    // Keeps the key and the service; true.
    virtual bool init(const std::string& key, void* window, KCPurchaseService* owner);
    virtual void requestProducts() = 0;
    virtual void request() = 0;
    virtual void buyProduct(const std::string& productId) = 0;
    virtual void draw() = 0;
    virtual void update() = 0;
};

class KC_IGP_WRAPPER_TEST : public KC_IGP_WRAPPER_I {
public:
    static constexpr float kPurchaseSeconds = 2.0f;

    const KCProduct* currentPurchase = nullptr;
    KCBotList bots;
    // A store that declines: each purchase ends as failed (the product, flag false) instead of
    // succeeding, so the game's answer to a refused purchase can be tried.
    bool declinePurchases = false;

    void requestProducts() override;
    void request() override {}
    // Starts the purchase of a listed product: the delegate hears it started, and a sleep of
    // two seconds completes it. An unknown identifier, a missing delegate or a purchase still
    // running: nothing happens.
    void buyProduct(const std::string& productId) override;
    void draw() override {}
    void update() override;

private:
    static std::int32_t completePurchase(std::uintptr_t self);
};

}  // namespace KEZ

using KEZ::KC_IGP_DELEGATE;

class KCPurchaseService {
public:
    std::vector<KCProduct> products;
    KC_IGP_DELEGATE* delegate = nullptr;
    std::unique_ptr<KEZ::KC_IGP_WRAPPER_I> wrapper;

    // The one service of the process, made with its test wrapper on first use.
    static KCPurchaseService& instance();
    // Forgets the products and the delegate and gives the service a fresh test wrapper (tests
    // and a restarted game start from nothing).
    void reset();

    // Appends a product for every "item" child; then starts the wrapper with the element's
    // "app_key" when present, else `applicationKey`, and asks it for the products. The
    // wrapper's answer, or true without a wrapper.
    bool startPurchases(const pugi::xml_node& element, const std::string& applicationKey, void* window);

    const KCProduct* findProduct(const std::string& name) const;
    const KCProduct* findProductById(const std::string& productId) const;
    // Starts buying the product called `name` when it is listed and available; false otherwise.
    bool buy(const std::string& name);
    void request();
    void update();
    void draw();
};
