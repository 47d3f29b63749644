// The sample game behind the gallery's windows: one player with some coins and lives, the
// real packs with a little progress, and everything the windows ask to do recorded, not done.
#pragma once

#include <string>
#include <vector>

#include "engine/gui/bots/broadcaster.h"
#include "game/puzzle/pack_manager.h"
#include "game/services/ad_service.h"
#include "game/services/player.h"
#include "game/services/store_item.h"
#include "game/services/trophy.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/kit/shop_context.h"

class gcGalleryContext final : public gcMenuContext {
public:
    KEZ::KCWindowManager* manager = nullptr;
    const KEZ::KIStringTable* strings = nullptr;
    KCPackManager packManager;
    KEZ::KCBroadcaster bus;
    std::vector<std::u16string> players;

    KEZ::KCWindowManager& windows() override { return *manager; }
    KCPackManager& packs() override { return packManager; }
    KEZ::KCBroadcaster& messageBus() override { return bus; }
    std::u16string localize(const std::string& key) const override;
    bool isMobile() const override { return false; }
    bool editionFlag(const std::string& key) const override { return key == "heart"; }
    bool fullscreen() const override { return false; }
    void setFullscreen(bool) override {}
    std::int32_t desktopWidth() const override { return 1920; }
    std::int32_t desktopHeight() const override { return 1080; }
    void quit() override {}
    void post(std::int32_t) override {}

    bool hasPlayer() const override { return !players.empty(); }
    std::u16string playerName() const override { return players.empty() ? u"" : players.front(); }
    std::vector<std::u16string> playerNames() const override { return players; }
    bool playerExists(const std::u16string& name) const override;
    bool selectPlayer(const std::u16string&) override { return true; }
    bool removePlayer(const std::u16string&) override { return false; }
    bool createPlayer(const std::u16string&) override { return false; }
    float musicVolume() const override { return 0.7f; }
    float soundVolume() const override { return 0.4f; }
    void setMusicVolume(float) override {}
    void setSoundVolume(float) override {}
    bool gameCursor() const override { return true; }
    void setGameCursor(bool) override {}
    std::int64_t money() const override { return 250; }
    void subtractMoney(std::int64_t) override {}
    std::int32_t lives() const override { return 4; }
    float lifeRemaining() const override { return 754.0f; }

    void saveAll() override {}
    void openPacks() override {}
    void openLevels(bool) override {}
    void openTrophies() override {}
    void openTutorial() override {}
    void hideMenuChrome() override {}
    void hideMenuChromeForLevels(KEZ::KCWindow*, void (*)(std::uintptr_t), std::uintptr_t) override {}
    bool startLevel(const std::string&) override { return false; }
    void runCommand(const std::string&) override {}
    void showPlacement(const std::string&) override {}
    void saveLives() override {}
    void startTutorial(const std::string&) override {}
    bool levelPlaying() const override { return false; }
    std::uint32_t milliseconds() const override { return 4; }
};

// The sample player's shop: the real store and trophies, a player with some coins who has
// bought a little and earned a few trophies.
class gcGalleryShop final : public gcShopContext {
public:
    gcPlayer sample;
    KCStore storeItems;
    KCTrophyList trophyList;
    KCAdService adService;

    gcPlayer* player() override { return &sample; }
    const KCStore& store() const override { return storeItems; }
    KCTrophyList& trophies() override { return trophyList; }
    KCPurchaseService* purchases() override { return nullptr; }
    KCAdService& ads() override { return adService; }
    bool levelRunning() const override { return false; }
    unsigned hintsAvailable() const override { return 0; }
    void grantBoughtItem(const std::string&) override {}
};

// The string table of one language from its tab-separated source (key, text; "\n" a line
// break), as the content build writes it into the game's table.
class gcTsvStrings final : public KEZ::KIStringTable {
public:
    bool load(const std::string& path);
    std::string lookup(const std::string& key) const override;

private:
    std::vector<std::pair<std::string, std::string>> rows_;
};
