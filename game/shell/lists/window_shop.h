// gcWindow_Shop ("GG_WINDOW_SHOP"): the store's offers as pages. Each offer (gcPagesItem_Shop)
// shows its title, description, price and picture and a buy button that is enabled only when
// the offer can be bought now. Offers are bought with money, or through the purchase service
// when the edition has one. Opened over a level, the shop pauses it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/bots/listener.h"
#include "engine/gui/pages/pages.h"
#include "engine/gui/windows/window.h"

class KCProperty;

namespace GEOfferState {
constexpr int kReady = 0;
constexpr int kLoading = 1;        // the purchase service does not know the product yet
constexpr int kNotAvailable = 2;   // no store offer at the player's count
}  // namespace GEOfferState

class gcPagesItem_Shop : public KCPagesItem {
public:
    std::u16string defaultAnnotation;
    std::string defaultImage;
    std::string type;  // the store item this offer sells
    std::int32_t price = 0;
    std::string priceText;
    std::u16string annotation;
    std::string image;
    bool loaded = false;
    bool gameplayOnly = false;
    bool available = true;
    // Bought with money: the edition has no purchase service, or the offer names no product.
    bool forMoney = true;
    int state = GEOfferState::kNotAvailable;

    gcPagesItem_Shop(const pugi::xml_node& element, std::int32_t index, const KEZ::KIStringTable* strings);

    // Reads the store offer for `type` at the player's count and shows it.
    void updateOffer();
    // Enables the buy button when `affordable`, available, allowed here and needed.
    void setBuyButton(bool affordable);

    void loadGraphics() override;
    void releaseGraphics() override;
    // A click only when the release came from the buy button.
    std::int32_t onButtonUp(std::int32_t code) override;
    void refreshItem() override;

private:
    void showTexts();
};

class gcWindow_Shop : public KEZ::KCWindow, public KIPagesDelegate, public KEZ::gListener {
public:
    KCPages* pages = nullptr;  // owned by `bots`

    gcWindow_Shop();
    ~gcWindow_Shop() override;
    void loadCustom(const pugi::xml_node& element) override;
    void onGuiBuilt(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void onClosed() override;
    void refresh() override;
    void onClick(std::int32_t object) override;
    std::unique_ptr<KCPagesItem> createItem(const pugi::xml_node& element, std::int32_t index) override;
    void onItemClicked(KCPagesItem* item) override;
    void onPropertyChanged(const std::string& key, const KCProperty* property);

    // Buys the offer of `item` (the store item at the player's count) with money or through
    // the purchase service. False when nothing was bought or started.
    bool buy(gcPagesItem_Shop& item);

private:
    std::int32_t indicatorNumber_ = 0;
};
