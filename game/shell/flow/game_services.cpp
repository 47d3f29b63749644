// gcGame's trophies, purchases and ads: loading the trophy list, the store and the two
// services; feeding the trophies with the player's statistics and announcing the earned ones;
// the purchase overlay and granting what was bought; the ad delegate.
#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/core/repository.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/platform/system_window.h"
#include "game/play/gameplay.h"
#include "game/shell/start/app_settings.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/flow/game_gameplay_host.h"
#include "game/shell/game.h"
#include "game/shell/lists/window_offerwall.h"
#include "game/shell/menus/window_trophy_get.h"

namespace {

// Gives an empty string when the key is absent, so callers treat a missing setting like an empty
// one.
std::string text(const KCPropertyMap& map, const std::string& key) {
    return map.contains(key) ? map.find(key).asString : std::string();
}

// Hands the document back to the repository it came from. It is skipped when the document is null
// or no repository exists.
void release(pugi::xml_document* document) {
    if (document != nullptr && gRepository) gRepository->release(document);
}

// Entries a data file could not give: one line each, naming the file, so a content author
// sees what the game left out.
void reportSkipped(const std::string& file, const std::vector<std::string>& problems) {
    // The flush happens only when something was printed, so that the lines appear at once.
    for (const std::string& line : problems) std::fprintf(stderr, "tessalune: %s: %s\n", file.c_str(), line.c_str());
    if (!problems.empty()) std::fflush(stderr);
}

// The trophy earned for all the other trophies. It is always tested after the others, because its
// value depends on theirs.
const char* const kAllTrophies = "achievements_txt_alltrophies_name";
const char* const kTutorialTrophy = "achievements_txt_training01_name";
const char* const kLivesTrophy = "achievements_txt_lives01_buy_name";

// Each normal pack has a trophy whose key is built from its name. For a pack named "p1" the key is
// "achievements_txt_p1_name".
std::string packTrophy(const KCPack& pack) { return "achievements_txt_" + pack.name() + "_name"; }

// rfind starting at position 0 can only match at the very start, so this is a prefix test.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// =============================================================================================
// Loading (loader thread)
// =============================================================================================

bool gcGame::loadTrophyList(const std::string& file) {
    // When the file cannot be read, this returns false without setting fatalFile.
    pugi::xml_document* document = requireXml(file);
    if (document == nullptr) return false;
    std::vector<std::string> problems;
    const bool ok = context_.trophies.loadElement(document->child("trophies"), &problems);
    release(document);
    if (!ok) {
        // Only the first fatal file is recorded. A later failure keeps the earlier file and
        // reason.
        if (fatalFile.empty()) {
            fatalFile = file;
            fatalWhy = "it has no \"trophies\" element";
        }
        return false;
    }
    // Pack and statistics trophies whose declared type does not match the value the game feeds
    // them are added to the same problem list before it is printed.
    reportTrophyTypes(problems);
    reportSkipped(file, problems);
    return true;
}

bool gcGame::loadStoreFile(const std::string& file) {
    pugi::xml_document* document = requireXml(file);
    if (document == nullptr) return false;
    std::vector<std::string> problems;
    // The store is cleared before loading, so a reload replaces the earlier offers instead of
    // adding to them.
    context_.store.clear();
    const bool ok = context_.store.loadStore(document->document_element(), &problems);
    release(document);
    if (!ok) {
        if (fatalFile.empty()) {
            fatalFile = file;
            fatalWhy = "it has no element";
        }
        return false;
    }
    reportSkipped(file, problems);
    return true;
}

// Each service starts only when the edition names its file. A missing setting skips that service,
// and false is returned only when a named file cannot be loaded.
bool gcGame::startServices() {
    const gcConfig& config = gConfig();
    const std::string inapp = text(config.editionSettings, "inapp");
    if (!inapp.empty()) {
        pugi::xml_document* document = requireXml(inapp);
        if (document == nullptr) return false;
        const pugi::xml_node root = document->document_element();
        // A purchase file with no "item" element still starts the service; the report only warns
        // that nothing can be bought.
        if (!root.child("item")) reportSkipped(inapp, {"it lists no \"item\": nothing can be bought"});
        std::string key = text(config.gameSettings, gcAppSettings::kPurchaseApplicationKeySetting);
        // An empty key in the game settings falls back to the built-in application key.
        if (key.empty()) key = gcAppSettings::kPurchaseApplicationKey;
        KCPurchaseService& purchases = KCPurchaseService::instance();
        purchases.reset();
        purchases.startPurchases(root, key, gSystemWindow);
        purchases.delegate = this;
        release(document);
    }
    const std::string ad = text(config.editionSettings, "ad");
    if (!ad.empty()) {
        pugi::xml_document* document = requireXml(ad);
        if (document == nullptr) return false;
        KCAdService& ads = KCAdService::instance();
        ads.reset();
        ads.delegate = this;
        // The delegate is set before startAds, unlike purchases, where it is set after
        // startPurchases.
        ads.startAds(document->child("ad"));
        release(document);
        // The banner is asked for once the ad service has started.
        showBanner();
    }
    return true;
}

void gcGame::startLeaderboards(const std::string& file) {
    std::vector<std::pair<std::string, std::string>> boards;
    if (!file.empty()) {
        // An empty file name or a file that cannot be acquired leaves the list empty, which counts
        // as an edition without leaderboards.
        if (pugi::xml_document* document = gRepository ? gRepository->acquireXml(file) : nullptr) {
            for (pugi::xml_node board = document->document_element().first_child(); board;
                 board = board.next_sibling()) {
                // Text, comment and other non-element children are skipped, so only elements
                // become boards.
                if (board.type() != pugi::node_element) continue;
                // A missing attribute gives an empty string, so a board may have an empty name or
                // id.
                boards.emplace_back(board.attribute("name").value(), board.attribute("leaderboard_id").value());
            }
            release(document);
        }
    }
    // The list is copied into the context before the local copy is moved into the service.
    context_.leaderboards = boards;
    KCGameCenter& service = KCGameCenter::instance();
    service.reset();
    if (boards.empty()) {
        // Nothing to wait for: an edition without leaderboards places its ads at once.
        serviceReady = true;
        return;
    }
    service.delegate = this;
    // A service that cannot start is never ready; the ads that wait for it are not shown.
    service.start(std::move(boards));
}

// =============================================================================================
// Trophies
// =============================================================================================

void gcGame::testTrophy(const std::string& key, const KCTrophyValue& value, bool announce) {
    // Announcing happens only when checkTrophy reports the trophy as newly earned and announce is
    // set, so silent re-checks pay no bonus.
    if (context_.trophies.checkTrophy(key, value) && announce) onTrophyEarned(key);
}

namespace {

// The statistics trophies in the order they are tested, each with the player's value.
struct TrophyTest {
    const char* key;
    KCTrophyValue value;
    // Tests with always set to false run only when testStatisticTrophies is asked for all of them.
    // Here that is the lives trophy, which is skipped after a level.
    bool always;  // also tested after a level
};

// The three star trophies share the pack total of stars, and the three currency trophies share
// money_max. Each trophy list entry sets its own threshold.
std::vector<TrophyTest> statisticTrophyTests(const gcPlayer& player, unsigned stars) {
    const std::int32_t moneyMax = player.stat("money_max");
    return {
        {kTutorialTrophy, KCTrophyValue::ofBool(player.passedTutorial), true},
        {"achievements_txt_hints01_no_name",
         KCTrophyValue::ofCount(player.stat("without_hint_in_row_max")), true},
        {"achievements_txt_noerrors01_name",
         KCTrophyValue::ofCount(player.stat("without_error_in_row_max")), true},
        // Using a hint is only known after a level: tested there too, so it is announced and
        // its bonus paid like every other trophy.
        {"achievements_txt_hints01_name", KCTrophyValue::ofCount(player.stat("hint_use")), true},
        {"achievements_txt_intime01_name",
         KCTrophyValue::ofFloat(player.statistics.find("level_time_min").asFloat), true},
        {kLivesTrophy, KCTrophyValue::ofCount(player.itemCount("life")), false},
        {"achievements_txt_stars01_name", KCTrophyValue::ofCount(stars), true},
        {"achievements_txt_stars02_name", KCTrophyValue::ofCount(stars), true},
        {"achievements_txt_stars03_name", KCTrophyValue::ofCount(stars), true},
        {"achievements_txt_currency01_name", KCTrophyValue::ofCount(moneyMax), true},
        {"achievements_txt_currency02_name", KCTrophyValue::ofCount(moneyMax), true},
        {"achievements_txt_currency03_name", KCTrophyValue::ofCount(moneyMax), true},
        {kAllTrophies, KCTrophyValue::ofBool(false), true},
    };
}

}  // namespace

void gcGame::testStatisticTrophies(const gcPlayer& player, bool announce, bool all) {
    KCTrophyList& trophies = context_.trophies;
    for (const TrophyTest& test : statisticTrophyTests(player, context_.packManager.totalStars())) {
        // The all-trophies entry is skipped here and tested after the loop, using allEarnedExcept,
        // so its table value of false is never used.
        if (test.key == std::string(kAllTrophies)) continue;  // last, once the others are known
        if (all || test.always) testTrophy(test.key, test.value, announce);
    }
    testTrophy(kAllTrophies, KCTrophyValue::ofBool(trophies.allEarnedExcept(kAllTrophies)), announce);
}

void gcGame::reportTrophyTypes(std::vector<std::string>& problems) const {
    for (const auto& pack : context_.packManager.packs(GEPackKind::Normal)) {
        const std::string line =
            context_.trophies.typeMismatch(packTrophy(*pack), KCTrophyValue::ofFloat(0.0f));
        if (!line.empty()) problems.push_back(line);
    }
    // The template player and zero stars are used only to get each trophy's value type; the values
    // themselves do not matter.
    for (const TrophyTest& test : statisticTrophyTests(playerTemplate, 0)) {
        const std::string line = context_.trophies.typeMismatch(test.key, test.value);
        if (!line.empty()) problems.push_back(line);
    }
}

void gcGame::updateTrophies(gcPlayer* player) {
    // Skipped when the same player was already brought up to date. The first call always runs,
    // because trophiesRan_ starts the check.
    if (trophiesRan_ && player == trophiesPlayer_) return;
    trophiesRan_ = true;
    trophiesPlayer_ = player;
    // The earned marks are cleared first, so a player switch does not keep another player's
    // trophies. With no player, all marks stay cleared.
    context_.trophies.clearEarned();
    if (player == nullptr) return;
    // Only brings the marks in line with the player: nothing is announced or paid.
    for (const auto& pack : context_.packManager.packs(GEPackKind::Normal)) {
        testTrophy(packTrophy(*pack), KCTrophyValue::ofFloat(pack->starredFraction()), false);
    }
    testStatisticTrophies(*player, false, true);
    // Marks changed while the trophy list may be on screen.
    if (!loading_) {
        if (KEZ::KCWindow* list = context_.windowManager.find("Trophy")) list->refresh();
    }
}

void gcGame::checkLevelTrophies() {
    gcPlayer* player = currentPlayer();
    if (player == nullptr) return;
    const std::int32_t moneyBefore = player->stat("money");
    const auto& tutorials = context_.packManager.packs(GEPackKind::Tutorial);
    // Needs at least one tutorial pack, with every one of them fully starred. With no tutorial
    // packs it stays false.
    const bool tutorialDone =
        !tutorials.empty() && std::all_of(tutorials.begin(), tutorials.end(),
                                          [](const auto& pack) { return pack->starredFraction() >= 1.0f; });
    if (tutorialDone) {
        player->passedTutorial = true;
        testTrophy(kTutorialTrophy, KCTrophyValue::ofBool(true), true);
    }
    for (const auto& pack : context_.packManager.packs(GEPackKind::Normal)) {
        testTrophy(packTrophy(*pack), KCTrophyValue::ofFloat(pack->starredFraction()), true);
    }
    // After a level, only the tests marked always run, so the lives trophy is left out.
    testStatisticTrophies(*player, true, false);
    // Bonuses are money: kept at once, not only at the next save.
    if (player->stat("money") != moneyBefore || tutorialDone) saveAll();
}

void gcGame::onTrophyEarned(const std::string& key) {
    KCTrophyList& trophies = context_.trophies;
    // An unknown key is ignored: no money, announcement or redraw.
    G_TROPHY* trophy = trophies.findTrophy(key);
    if (trophy == nullptr) return;
    if (gcPlayer* player = currentPlayer()) player->addStat("money", trophy->bonus);
    KEZ::KCWindowManager& windows = context_.windowManager;
    // The trophy is queued on the announcement window only when that window exists and is a
    // gcWindow_TrophyGet. Otherwise the bonus is still paid.
    if (auto* announcement = dynamic_cast<gcWindow_TrophyGet*>(windows.find("Trophy_Get"))) {
        announcement->pending.push_back(trophy);
        windows.enqueue("Trophy_Get");
    }
    markDirty();
    G_TROPHY* all = trophies.findTrophy(kAllTrophies);
    // The recursion stops here. The all-trophies trophy itself, or one already earned, never
    // triggers another check.
    if (all == nullptr || all->earned || key == kAllTrophies) return;
    // Every trophy earned can complete the set, so the all-trophies trophy is re-checked each time
    // and announced through this same method.
    if (trophies.checkTrophy(kAllTrophies, KCTrophyValue::ofBool(trophies.allEarnedExcept(kAllTrophies)))) {
        onTrophyEarned(kAllTrophies);
    }
}

// =============================================================================================
// Purchases
// =============================================================================================

void gcGame::onProductsChanged() {
    if (KEZ::KCWindow* shop = context_.windowManager.find("Shop")) shop->refresh();
}

void gcGame::onPurchaseStarted() {
    purchaseOverlay.shown = true;
    if (G_ANIMATION* animation = purchaseOverlay.animation.get()) {
        // The animation restarts from its first frame for its direction: the last frame when step
        // is negative, else frame 0.
        animation->showFrame(animation->step < 0 ? animation->frames - 1 : 0);
        animation->progress = 0.0f;
        animation->play();
    }
    // Cleared at the start of each purchase so onPurchaseFailed can tell whether this purchase
    // already succeeded.
    purchaseSucceeded = false;
    markDirty();
}

void gcGame::onPurchaseFailed(const KCProduct* product, bool flag) {
    purchaseOverlay.shown = false;
    // Only a failed second-chance purchase with flag false makes the lost level ask again, and
    // only when a gameplay host exists.
    if (product != nullptr && product->name == "second_chance" && !flag && gameplayHost_) {
        gameplayHost_->secondChanceRefused();
    }
    // The failure window is not shown if a success arrived during the same purchase.
    if (!purchaseSucceeded) context_.windowManager.show("purchase_fail");
    markDirty();
}

void gcGame::onPurchaseSucceeded(const KCProduct* product) {
    purchasedItem = product != nullptr ? product->name : std::string();
    purchaseSucceeded = true;
    // What was paid for is granted and saved now, not when the player closes the success
    // window: a game closed meanwhile must not lose a paid item.
    applyPurchase();
    context_.windowManager.show("purchase_success");
    // Every registered window is refreshed, so counts and prices change everywhere at once.
    for (const auto& window : context_.windowManager.registry) window->refresh();
    gcPlayer* player = currentPlayer();
    // The first purchase marks the player as a buyer and hides the banners. Later ad calls check
    // this mark.
    if (player != nullptr && !player->hasPurchased) {
        player->hasPurchased = true;
        hideBanners();
    }
    saveAll();
    markDirty();
}

namespace {

// Clears the pending refills and then repeats refillStep until it reports no more, leaving lives
// full.
void refillAll(gcLives& lives) {
    lives.schedule.clear();
    while (lives.refillStep()) {
    }
}

}  // namespace

void gcGame::applyPurchase() {
    const std::string& item = purchasedItem;
    gcPlayer* player = currentPlayer();
    KEZ::KCWindowManager& windows = context_.windowManager;
    // The order of the tests matters: "life_refill" also starts with "life", so it must be checked
    // before the general life prefix.
    if (startsWith(item, "pack")) {
        const bool immediately = gConfig().editionFlag("unlock_pack_immediately");
        for (const auto& pack : context_.packManager.packs(GEPackKind::Normal)) {
            // A pack is unlocked only when its "inapp" property equals the bought item's name
            // exactly. Several packs may share one item.
            if (pack->properties.find("inapp").asString != item) continue;
            pack->properties.setBool("is_lock", false);
            if (immediately) {
                pack->properties.setBool("is_open", true);
                // With this edition flag the pack and its first level are opened at once. Without
                // it, the pack is only unlocked.
                if (KCLevel* first = context_.packManager.firstLevel(*pack)) first->properties.setBool("is_open", true);
            }
        }
        if (KEZ::KCWindow* packs = windows.find("Packs")) packs->refresh();
    } else if (item == "life_refill") {
        if (player != nullptr) refillAll(player->health);
    } else if (startsWith(item, "error")) {
        if (player != nullptr) {
            // The offer is looked up by the player's current error count, and that count is then
            // replaced by the offer's value.
            if (const KCStoreItem* offer = context_.store.findStoreItem("error", player->itemCount("error"))) {
                player->items["error"] = KCStore::storeValue(*offer);
                runCommand("gameplay::buy::error");
            }
        }
    } else if (item == "second_chance") {
        runCommand("gameplay::buy::secondchance");
        if (player != nullptr) player->health.refillStep();
    } else if (startsWith(item, "life")) {
        if (player != nullptr) {
            if (const KCStoreItem* offer = context_.store.findStoreItem("life", player->itemCount("life"))) {
                const std::int32_t value = KCStore::storeValue(*offer);
                // A negative store value leaves the life count unchanged, but lives are refilled
                // anyway.
                if (value >= 0) player->items["life"] = value;
                refillAll(player->health);
                testTrophy(kLivesTrophy, KCTrophyValue::ofCount(player->itemCount("life")), true);
            }
        }
    }
    if (KEZ::KCWindow* shop = windows.find("Shop")) shop->refresh();
}

// Grants the items that are the game's own. Other names are ignored here, and nothing is done when
// there is no player.
void gcGame::grantBoughtItem(const std::string& item) {
    gcPlayer* player = currentPlayer();
    if (player == nullptr) return;
    // Level play grants hints, errors and second chances; lives are the game's.
    if (item == "life_refill") {
        refillAll(player->health);
    } else if (item == "life") {
        refillAll(player->health);
        testTrophy(kLivesTrophy, KCTrophyValue::ofCount(player->itemCount("life")), true);
    }
}

// =============================================================================================
// Ads: on the desktop no provider is registered unless the edition enables the test stand-in,
// so these find nothing to ask.
// =============================================================================================

namespace {

// The order providers are asked in is left to chance, so that no network always comes first.
void shuffleProviders(std::vector<std::int32_t>& queue) {
    // One generator, seeded once from random_device, is shared by all calls.
    static std::mt19937 random{std::random_device{}()};
    std::shuffle(queue.begin(), queue.end(), random);
}

}  // namespace

// Providers are taken from the back of the queue, and ones that are not registered are dropped.
// Showing stops at the first registered one, and the rest stay queued for the next call.
void gcGame::showFromQueue(std::vector<std::int32_t>& queue, std::int32_t kind, const std::string& text) {
    while (!queue.empty()) {
        const std::int32_t number = queue.back();
        queue.pop_back();
        if (KIAdWrapper* provider = KCAdService::instance().provider(number)) {
            provider->showAd(kind, text);
            return;
        }
    }
}

void gcGame::showPlacement(const std::string& placement) {
    const bool start = placement == "start_game";
    // Until the services are ready, only the start placement is remembered, to be shown from
    // onServiceReady. Others are dropped.
    if (!serviceReady) {
        if (start) pendingStartPlacement = true;
        return;
    }
    KCAdService& ads = KCAdService::instance();
    const gcPlayer* player = currentPlayer();
    if (start) {
        if (ads.provider(3) != nullptr) adQueue.push_back(3);
    } else if (gConfig().editionFlag("free") && (player == nullptr || !player->hasPurchased) && adQueue.empty()) {
        for (std::int32_t number : {3, 2, 1}) {
            if (ads.provider(number) != nullptr) adQueue.push_back(number);
        }
    }
    shuffleProviders(adQueue);
    showFromQueue(adQueue, kAdInterstitial, placement);
}

void gcGame::showMenuPlacement() {
    const gcPlayer* player = currentPlayer();
    if (player != nullptr && player->hasPurchased) return;
    hideBanners();
    if (menuAdQueue.empty()) {
        if (KCAdService::instance().provider(2) != nullptr) menuAdQueue.push_back(2);
        shuffleProviders(menuAdQueue);
        // Mobile platforms of class 2 also have the system's own banner network.
        if (gConfig().platformClass() == 2) menuAdQueue.push_back(0);
    }
    showFromQueue(menuAdQueue, kAdBanner, std::string());
}

void gcGame::showBanner() {
    if (KIAdWrapper* provider = KCAdService::instance().provider(5)) provider->showBanner(std::string());
}

void gcGame::hideBanners() {
    for (std::int32_t number : {2, 0}) {
        if (KIAdWrapper* provider = KCAdService::instance().provider(number)) provider->hideAd(kAdBanner, std::string());
    }
}

// The start placement is cleared before it is shown, so it is shown once even if readiness is
// reported again.
void gcGame::onServiceReady() {
    serviceReady = true;
    if (!pendingStartPlacement) return;
    pendingStartPlacement = false;
    showPlacement("start_game");
}

void gcGame::onServiceReadyAgain() { onServiceReady(); }

void gcGame::onAdReward(std::int32_t amount) {
    gcPlayer* player = currentPlayer();
    if (player == nullptr) return;
    player->addStat("money", amount);
    saveAll();
}

void gcGame::onAdOpened() {
    hideBanners();
    // Music and sound are silenced while an ad is open. Nothing here turns them back up;
    // focusGained runs when the ad closes.
    context_.soundManager.setVolume("music", 0.0f);
    context_.soundManager.setVolume("sounds", 0.0f);
}

void gcGame::onAdHidden() { hideBanners(); }

void gcGame::onAdClosed(std::int32_t number) {
    // A level in play is resumed before the provider is told the ad is done, and before the menu
    // ad and banner are asked for again.
    if (levelPlaying()) runCommand("gameplay::resume");
    if (KIAdWrapper* provider = KCAdService::instance().provider(number)) provider->adDone();
    showMenuPlacement();
    showBanner();
    focusGained();
}

void gcGame::onAdReady(std::int32_t number, std::int32_t kind, const std::string& text) {
    KIAdWrapper* provider = KCAdService::instance().provider(number);
    if (provider == nullptr) return;
    const gcPlayer* player = currentPlayer();
    const bool bought = player != nullptr && player->hasPurchased;
    if (kind == kAdInterstitial) {
        // Interstitials never show during a level. A buyer sees them only from provider 3.
        if ((bought && number != 3) || levelPlaying()) return;
        provider->showAd(kAdInterstitial, text);
    } else if (kind == kAdBanner) {
        if (bought) return;
        // Banners are never shown to a buyer. During a level they show only when the edition has
        // the gameplay_ad flag.
        if (levelPlaying() && !gConfig().editionFlag("gameplay_ad")) return;
        provider->showAd(kAdBanner, text);
    }
}

void gcGame::onOfferAvailable(std::int32_t number) {
    // Offers are dropped when no Offerwall window exists or it is not a gcWindow_Offerwall.
    if (auto* offers = dynamic_cast<gcWindow_Offerwall*>(context_.windowManager.find("Offerwall"))) {
        offers->addOffer(number);
    }
}
