// gcGameShopContext: the game's answers to what the shop, offer and trophy windows ask.
#pragma once

#include "game/shell/kit/shop_context.h"

class gcGame;

class gcGameShopContext : public gcShopContext {
public:
    explicit gcGameShopContext(gcGame& game) : game_(game) {}

    gcPlayer* player() override;
    const KCStore& store() const override;
    KCTrophyList& trophies() override;
    KCPurchaseService* purchases() override;
    KCAdService& ads() override;
    bool levelRunning() const override;
    unsigned hintsAvailable() const override;
    bool hintsLocked() const override;
    void grantBoughtItem(const std::string& item) override;

private:
    gcGame& game_;
};
