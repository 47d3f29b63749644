/*
 * Keeps the installed shop context in one file-level pointer and looks up store offers priced at
 * the current player's own count of the item.
 */
#include "game/shell/kit/shop_context.h"

#include "game/services/player.h"
#include "game/services/store_item.h"

namespace {
gcShopContext* gInstalled = nullptr;
}

gcShopContext* gcShopContext::get() { return gInstalled; }

void gcShopContext::install(gcShopContext* context) { gInstalled = context; }

const KCStoreItem* storeItemFor(gcShopContext& context, const std::string& name) {
    const gcPlayer* player = context.player();
    if (player == nullptr) return nullptr;
    // In a hint-locked edition, both hint items return no offer, as if they were not sold.
    if (context.hintsLocked() && (name == "refill_hint" || name == "hint_start")) return nullptr;
    return context.store().findStoreItem(name, player->itemCount(name));
}
