/*
 * Answers the shop, offer and trophy windows by reading the game object: the current player, the
 * context's store and trophy list, the level play state, and the purchase and ad service
 * singletons. The level-play answers fall back to not running, zero hints and unlocked while no
 * gameplay object exists.
 */
#include "game/shell/flow/game_shop_context.h"

#include "game/play/gameplay.h"
#include "game/services/ad_service.h"
#include "game/services/purchase_service.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/game.h"

gcPlayer* gcGameShopContext::player() { return game_.currentPlayer(); }

const KCStore& gcGameShopContext::store() const { return game_.context().store; }

KCTrophyList& gcGameShopContext::trophies() { return game_.context().trophies; }

KCPurchaseService* gcGameShopContext::purchases() {
    const KCPropertyMap& edition = gConfig().editionSettings;
    // Null means this edition sells nothing in-app: the edition settings lack an "inapp" entry or
    // hold an empty one, so callers must check before using the service.
    if (!edition.contains("inapp") || edition.find("inapp").asString.empty()) return nullptr;
    return &KCPurchaseService::instance();
}

KCAdService& gcGameShopContext::ads() { return KCAdService::instance(); }

bool gcGameShopContext::levelRunning() const {
    return game_.gameplay && game_.gameplay->running && !game_.gameplay->ended;
}

unsigned gcGameShopContext::hintsAvailable() const {
    return game_.gameplay ? game_.gameplay->hintsAvailable : 0u;
}

bool gcGameShopContext::hintsLocked() const {
    return game_.gameplay && game_.gameplay->hintsLocked;
}

void gcGameShopContext::grantBoughtItem(const std::string& item) { game_.grantBoughtItem(item); }
