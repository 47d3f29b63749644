// gcShopContext: what the shop, offer and trophy windows ask of the game beyond the menus'
// gcMenuContext: the current player itself (item counts, statistics, lives), the store, the
// trophy list and the purchase and ad services. Installed once by the game; tests install a
// small fake.
#pragma once

#include <cstdint>
#include <string>

class gcPlayer;
class KCStore;
class KCTrophyList;
class KCPurchaseService;
class KCAdService;

class gcShopContext {
public:
    virtual ~gcShopContext() = default;

    static gcShopContext* get();
    static void install(gcShopContext* context);

    // The current player, or null.
    virtual gcPlayer* player() = 0;
    virtual const KCStore& store() const = 0;
    virtual KCTrophyList& trophies() = 0;
    // The purchase service when the edition sells through it, else null (items are bought
    // with money then).
    virtual KCPurchaseService* purchases() = 0;
    virtual KCAdService& ads() = 0;
    // A level is running (loaded and not ended), and the hints it still has to give.
    virtual bool levelRunning() const = 0;
    virtual unsigned hintsAvailable() const = 0;
    // The edition gives no hints (level play grants and refills none): none are sold either.
    virtual bool hintsLocked() const { return false; }
    // What buying `item` with money grants besides the item count and level play's share.
    virtual void grantBoughtItem(const std::string& item) = 0;
};

// The store offer for `name` at the player's own count of that item; null without a player,
// and for hints in an edition that gives none.
class KCStoreItem;
const KCStoreItem* storeItemFor(gcShopContext& context, const std::string& name);
