#include "game/shell/flow/game_gameplay_host.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/gui/windows/window_confirm.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/media/sound_stream.h"
#include "game/play/gameplay.h"
#include "game/services/purchase_service.h"
#include "game/shell/kit/fade_step.h"
#include "game/shell/kit/flash_window.h"
#include "game/shell/level_windows/window_game_finish.h"
#include "game/play/tutorial.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/game.h"

KEZ::KCBroadcaster& gcGameGameplayHost::events() { return game_.context().messageBus; }

bool gcGameGameplayHost::hasPlayer() const { return game_.currentPlayer() != nullptr; }

int gcGameGameplayHost::playerItem(const std::string& name) const {
    const gcPlayer* player = game_.currentPlayer();
    return player != nullptr ? player->itemCount(name) : 0;
}

bool gcGameGameplayHost::autoCross() const {
    const gcPlayer* player = game_.currentPlayer();
    return player != nullptr && player->autoCross;
}

KIProgressProfile* gcGameGameplayHost::progress() { return game_.currentPlayer(); }

KCPropertyMap* gcGameGameplayHost::statistics() {
    gcPlayer* player = game_.currentPlayer();
    return player != nullptr ? &player->statistics : nullptr;
}

void gcGameGameplayHost::addStat(const std::string& key, int amount) {
    if (gcPlayer* player = game_.currentPlayer()) player->addStat(key, amount);
}

void gcGameGameplayHost::resetStat(const std::string& key) {
    if (gcPlayer* player = game_.currentPlayer()) player->statistics.setInt(key, 0);
}

int gcGameGameplayHost::lives() const {
    const gcPlayer* player = game_.currentPlayer();
    return player != nullptr ? player->health.lives : 0;
}

KCPackManager* gcGameGameplayHost::packs() { return &game_.context().packManager; }

GG_UNLOCK_RULES gcGameGameplayHost::unlockRules() const {
    const gcConfig& config = gConfig();
    return GG_UNLOCK_RULES{config.editionFlag("free"), config.editionFlag("pack_logic_stars")};
}

KCSoundManager* gcGameGameplayHost::sounds() { return &game_.context().soundManager; }

float gcGameGameplayHost::musicVolume() const {
    const gcPlayer* player = game_.currentPlayer();
    if (player == nullptr) return 0.8f;
    return volumeGain(player->musicVolume);
}

void gcGameGameplayHost::setMusicGain(float gain) { game_.context().soundManager.setVolume("music", gain); }

float gcGameGameplayHost::soundLength(const std::string& name) const {
    KCSoundManager& sounds = game_.context().soundManager;
    KS_SOUND* sound = sounds.findSound(sounds.findGroup("sounds"), name);
    return sound != nullptr && sound->stream != nullptr ? sound->stream->length() : 0.0f;
}

namespace {

const char* finishWindowName(bool tutorial) { return tutorial ? "Tutorial_Finish" : "GP_Finish"; }

// The store's offer of a second chance to the current player, or null.
const KCStoreItem* secondChanceOffer(gcGame& game) {
    const gcPlayer* player = game.currentPlayer();
    return game.context().store.findStoreItem("second_chance",
                                              player != nullptr ? player->itemCount("second_chance") : 0);
}

// The purchase service's product for the second chance where the edition sells it there (it
// has a purchase service and the offer names a product); empty where it is paid with coins.
std::string secondChanceProduct(gcGame& game) {
    const KCStoreItem* offer = secondChanceOffer(game);
    if (offer == nullptr || gConfig().editionText("inapp").empty()) return {};
    return offer->find("inapp").asString;
}

// The money price of the player's next second chance; -1 when the store does not sell it.
std::int64_t secondChancePrice(gcGame& game) {
    const KCStoreItem* offer = secondChanceOffer(game);
    if (offer == nullptr) return -1;
    const std::int64_t price = offer->find("price").asInt;
    return price >= 0 ? price : -1;
}

}  // namespace

// At the win the counters are final (the clock keeps running under the sweep): the finish
// window takes them now and shows them when it opens.
void gcGameGameplayHost::levelWon(bool tutorial) {
    auto* finish = dynamic_cast<gcWindow_GameFinish*>(game_.context().windowManager.find(finishWindowName(tutorial)));
    if (finish == nullptr || !game_.gameplay) return;
    const gcGameplay& play = *game_.gameplay;
    finish->setUp(GG_LEVEL_RESULT{play.elapsed, play.hintsUsed, play.errorsMade, play.levelMoney});
}

void gcGameGameplayHost::levelFinishShown(bool tutorial) {
    // A tutorial whose steps go on after the win (its last step leads to the first real
    // level) keeps the level on screen under that step.
    if (tutorial && game_.tutorial && game_.tutorial->currentWindow != nullptr) return;
    KEZ::KCWindowManager& windows = game_.context().windowManager;
    const char* name = finishWindowName(tutorial);
    if (windows.find(name) == nullptr) {
        // Without a finish window the won level hands back to the menu.
        game_.leaveLevel();
        return;
    }
    windows.enqueue(name);
    game_.markDirty();
}

void gcGameGameplayHost::pauseWhenShown(std::uintptr_t self) {
    reinterpret_cast<gcGameGameplayHost*>(self)->game_.runCommand("gameplay::pause");
}

bool gcGameGameplayHost::showLossDialog(const std::string& name, void (*answer)(std::uintptr_t, std::int32_t),
                                        float delay) {
    KEZ::KCWindowManager& windows = game_.context().windowManager;
    KEZ::KCWindow* window = windows.find(name);
    if (window == nullptr) return false;
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    window->delayShow = delay;
    window->onOpenedHook = KEZ::KSWindowHook{self, &gcGameGameplayHost::pauseWhenShown};
    windows.showConfirm(name, self, answer);
    game_.markDirty();
    return true;
}

void gcGameGameplayHost::levelLost() {
    game_.spendLife();
    if (showLossDialog("Confirm_SecondChance", &gcGameGameplayHost::onSecondChance)) return;
    restartOrHealthEmpty();
}

void gcGameGameplayHost::restartOrHealthEmpty() {
    if (lives() >= 1 && showLossDialog("Confirm_Restart_Finish", &gcGameGameplayHost::onRestartFinish)) return;
    if (lives() < 1 && showLossDialog("confirm_restart_health_is_empty", &gcGameGameplayHost::onHealthEmpty)) return;
    // No dialog in the data: the lost level hands back to the menu.
    game_.leaveLevel();
}

void gcGameGameplayHost::checkLevelTrophies() { game_.checkLevelTrophies(); }

void gcGameGameplayHost::onSecondChance(std::uintptr_t self, std::int32_t answer) {
    auto& host = *reinterpret_cast<gcGameGameplayHost*>(self);
    if (answer == 1) {
        if (host.lives() >= 1) {
            host.game_.runCommand("gameplay::restart");
        } else if (!host.showLossDialog("confirm_restart_health_is_empty", &gcGameGameplayHost::onHealthEmpty, 0.0f)) {
            host.leaveToMenu(false);
        }
    } else if (answer == -1) {
        KEZ::KCWindowManager& windows = host.game_.context().windowManager;
        if (windows.find("Confirm_SecondChanceBuy") == nullptr) {
            host.showLossDialog("Confirm_SecondChance", &gcGameGameplayHost::onSecondChance, 0.0f);
            return;
        }
        KEZ::KCWindow_Confirm* buy = windows.showConfirm("Confirm_SecondChanceBuy", self, &gcGameGameplayHost::onSecondChanceBuy);
        if (buy == nullptr) return;
        if (!secondChanceProduct(host.game_).empty()) {
            // The store names its own price: no coins are asked.
            buy->showText(host.game_.context().stringTable.localize("confirm_second_chance_buy_store"));
        } else {
            buy->setMessage(static_cast<std::int32_t>(std::max<std::int64_t>(0, secondChancePrice(host.game_))));
        }
    } else {
        host.leaveToMenu(false);
    }
}

// Paid with coins (or through the purchase service where the edition sells it there): with
// enough of them the level goes on with a clean error panel and the life the loss took comes
// back; otherwise the question returns.
void gcGameGameplayHost::onSecondChanceBuy(std::uintptr_t self, std::int32_t answer) {
    auto& host = *reinterpret_cast<gcGameGameplayHost*>(self);
    // Sold through the purchase service: the overlay, then the granted second chance or the
    // question again (onPurchaseFailed).
    const std::string product = secondChanceProduct(host.game_);
    if (answer == 1 && !product.empty()) {
        if (!KCPurchaseService::instance().buy(product)) {
            host.showLossDialog("Confirm_SecondChance", &gcGameGameplayHost::onSecondChance, 0.0f);
        }
        host.game_.markDirty();
        return;
    }
    gcPlayer* player = host.game_.currentPlayer();
    const std::int64_t price = secondChancePrice(host.game_);
    if (answer == 1 && player != nullptr && price >= 0 && player->stat("money") >= price) {
        player->subtractStat("money", static_cast<std::int32_t>(price));
        // Granted like a bought one: level play goes on, the life the loss took comes back.
        host.game_.purchasedItem = "second_chance";
        host.game_.applyPurchase();
        host.game_.saveAll();
        return;
    }
    // Refused for want of coins: the player is told so and offered the shop.
    KEZ::KCWindowManager& windows = host.game_.context().windowManager;
    if (answer == 1 && price >= 0 && windows.find("Confirm_SecondChance_NoMoney") != nullptr) {
        if (KEZ::KCWindow_Confirm* refused = windows.showConfirm(
                "Confirm_SecondChance_NoMoney", self, &gcGameGameplayHost::onSecondChanceRefused)) {
            refused->setMessage(static_cast<std::int32_t>(
                std::min<std::int64_t>(price, std::numeric_limits<std::int32_t>::max())));
        }
        host.game_.markDirty();
        return;
    }
    host.showLossDialog("Confirm_SecondChance", &gcGameGameplayHost::onSecondChance, 0.0f);
}

void gcGameGameplayHost::onSecondChanceRefused(std::uintptr_t self, std::int32_t answer) {
    auto& host = *reinterpret_cast<gcGameGameplayHost*>(self);
    if (answer == 1) {
        host.leaveToMenu(true);
        return;
    }
    host.showLossDialog("Confirm_SecondChance", &gcGameGameplayHost::onSecondChance, 0.0f);
}

void gcGameGameplayHost::secondChanceRefused() {
    if (!game_.gameplay || !game_.gameplay->ended) return;
    showLossDialog("Confirm_SecondChance", &gcGameGameplayHost::onSecondChance, 0.0f);
}

void gcGameGameplayHost::onRestartFinish(std::uintptr_t self, std::int32_t answer) {
    auto& host = *reinterpret_cast<gcGameGameplayHost*>(self);
    if (answer == 1) {
        host.game_.runCommand("gameplay::restart");
    } else {
        host.leaveToMenu(false);
    }
}

void gcGameGameplayHost::onHealthEmpty(std::uintptr_t self, std::int32_t answer) {
    auto& host = *reinterpret_cast<gcGameGameplayHost*>(self);
    // The shop sells lives for coins on every edition, so its button leads there.
    host.leaveToMenu(answer == 1);
}

void gcGameGameplayHost::leaveToMenu(bool toShop) {
    toShop_ = toShop;
    runBehindFade(game_.context().windowManager, {&gcGameGameplayHost::leaveStep, reinterpret_cast<std::uintptr_t>(this)});
    game_.markDirty();
}

void gcGameGameplayHost::leaveStep(std::uintptr_t self) {
    auto& host = *reinterpret_cast<gcGameGameplayHost*>(self);
    host.game_.leaveLevel();
    if (host.toShop_) host.game_.context().windowManager.show("Shop");
}

void gcGameGameplayHost::saveGame() { game_.saveAll(); }

std::string gcGameGameplayHost::text(const std::string& key) const {
    return game_.context().stringTable.lookup(key);
}

bool gcGameGameplayHost::flashWindow(const std::string& name) {
    return ::flashWindow(game_.context().windowManager, name) != nullptr;
}

bool gcGameGameplayHost::showWindow(const std::string& name) {
    KEZ::KCWindowManager& windows = game_.context().windowManager;
    if (windows.find(name) == nullptr) return false;
    windows.show(name);
    return true;
}
