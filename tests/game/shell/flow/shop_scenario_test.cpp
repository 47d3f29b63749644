// The real game on the real data root (or on a copy with one file replaced): winning a level
// earns a trophy that is announced once and listed; a hint is bought with money in the shop and
// a pack through the free edition's test purchase service behind the purchase overlay; a
// purchase cut short by closing the game costs nothing; all of it is in players.xml and comes
// back after a restart. Broken store and trophy files are refused or reported by name.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/engine_services.h"
#include "engine/core/paths.h"
#include "engine/gui/windows/window_confirm.h"
#include "engine/media/sound_audio.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "game/play/gameplay.h"
#include "game/puzzle/pack_manager.h"
#include "game/services/purchase_service.h"
#include "game/shell/start/app_settings.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/game.h"
#include "game/shell/start_up.h"
#include "game/shell/lists/window_pack.h"
#include "game/shell/lists/window_shop.h"
#include "game/shell/lists/window_trophy.h"
#include "game/shell/menus/window_trophy_get.h"
#include "kit/current_directory.h"
#include "kit/run_command.h"
#include "kit/temp_root.h"
#include "../game_boot.h"
#include "game_run.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* const kQuickTrophy = "achievements_txt_intime01_name";

using game_run::DataRoot;
using game_run::freeEditionGameXml;
using game_run::GameRun;
using game_run::realFile;

pugi::xml_node savedPlayer(pugi::xml_document& document, const fs::path& user) {
    EXPECT_TRUE(document.load_file((user / "Lumigrove/Tessalune/players.xml").c_str()));
    return document.child("Players").child("player");
}

std::string statistic(const pugi::xml_node& player, const char* key) {
    return player.child("statistic").find_child_by_attribute("param", "key", key).attribute("value").value();
}

std::string itemCount(const pugi::xml_node& player, const char* name) {
    return player.child("playeritems").find_child_by_attribute("item", "name", name).attribute("count").value();
}

gcPagesItem_Shop* offer(gcWindow_Shop& shop, const std::string& type) {
    for (const auto& item : shop.pages->items) {
        auto* card = dynamic_cast<gcPagesItem_Shop*>(item.get());
        if (card != nullptr && card->type == type) return card;
    }
    return nullptr;
}

TEST(ShopScenario, AWonLevelEarnsATrophyAndAHintIsBoughtWithMoneyAllKeptAfterARestart) {
    kit::TempRoot user;
    DataRoot data;
    {
        // The first puzzle, solved by the game's own autoplay: a win in well under a minute.
        GameRun run(data.root(), user.path(), {{"play", "pack01/1"}, {"autoplay", "true"}});
        ASSERT_TRUE(run.ok());
        G_TROPHY* quick = nullptr;
        ASSERT_TRUE(run.until([&] {
            quick = gGamePhase == 1 ? run.context().trophies.findTrophy(kQuickTrophy) : nullptr;
            return quick != nullptr && quick->earned;
        })) << "winning the first puzzle quickly never earned the trophy";
        const std::int32_t moneyAfterWin = run.player().stat("money");
        EXPECT_GE(moneyAfterWin, quick->bonus) << "the bonus is paid";
        // Announced once: the window is on screen (or queued) with exactly this trophy.
        auto* announcement = dynamic_cast<gcWindow_TrophyGet*>(run.windows().find("Trophy_Get"));
        ASSERT_NE(announcement, nullptr);
        ASSERT_TRUE(run.until([&] { return run.windows().findShown("Trophy_Get") != nullptr; }, 30s));
        EXPECT_EQ(announcement->shownTrophy, quick);
        EXPECT_EQ(announcement->title, u"Quick thinker");
        // Testing again earns nothing and announces nothing more.
        run.game().checkLevelTrophies();
        EXPECT_EQ(run.player().stat("money"), moneyAfterWin);
        EXPECT_TRUE(announcement->pending.empty());
        announcement->onClick(1);
        ASSERT_TRUE(run.until([&] { return run.windows().findShown("Trophy_Get") == nullptr; }, 30s));

        // The shop: a hint at every start for 300 coins; an extra mistake for 400 is refused.
        run.player().statistics.setInt("money", 350);
        run.game().runCommand("windows::open::Shop");
        ASSERT_TRUE(run.atRest("Shop"));
        auto* shop = dynamic_cast<gcWindow_Shop*>(run.windows().find("Shop"));
        ASSERT_NE(shop, nullptr);
        gcPagesItem_Shop* hint = offer(*shop, "hint_start");
        gcPagesItem_Shop* error = offer(*shop, "error");
        ASSERT_NE(hint, nullptr);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(hint->price, 300);
        EXPECT_EQ(hint->annotation, u"One more hint at the start\nof every puzzle.");
        shop->onItemClicked(error);
        EXPECT_EQ(run.player().stat("money"), 350);
        EXPECT_EQ(run.player().itemCount("error"), 3);
        shop->onItemClicked(hint);
        EXPECT_EQ(run.player().stat("money"), 50);
        EXPECT_EQ(run.player().itemCount("hint_start"), 2);
        EXPECT_EQ(hint->price, 800) << "the next step is offered";
        shop->onItemClicked(hint);
        EXPECT_EQ(run.player().stat("money"), 50);

        // Saved at once, before the game closes.
        pugi::xml_document saved;
        const pugi::xml_node player = savedPlayer(saved, user.path());
        EXPECT_EQ(statistic(player, "money"), "50");
        EXPECT_EQ(itemCount(player, "hint_start"), "2");
        EXPECT_LT(std::stof(statistic(player, "level_time_min")), 60.0f);
        run.close();
    }
    {
        GameRun run(data.root(), user.path());
        ASSERT_TRUE(run.ok());
        ASSERT_TRUE(run.atRest("Title"));
        EXPECT_EQ(run.player().stat("money"), 50);
        EXPECT_EQ(run.player().itemCount("hint_start"), 2);
        G_TROPHY* quick = run.context().trophies.findTrophy(kQuickTrophy);
        ASSERT_NE(quick, nullptr);
        EXPECT_TRUE(quick->earned) << "the trophy comes back with the player's statistics";
        EXPECT_EQ(run.windows().findShown("Trophy_Get"), nullptr) << "and is not announced again";
        // The trophy list shows it earned, and only it.
        run.game().openTrophies();
        ASSERT_TRUE(run.atRest("Trophy"));
        auto* list = dynamic_cast<gcWindow_Trophy*>(run.windows().find("Trophy"));
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->pages->items.size(), 12u);
        int earned = 0;
        for (const auto& item : list->pages->items) {
            auto* card = dynamic_cast<gcPagesItem_Trophy*>(item.get());
            ASSERT_NE(card, nullptr);
            ASSERT_NE(card->trophy(), nullptr) << card->properties.find("trophy").asString;
            if (card->gui->root->findChild(1)->visible != 0) {
                ++earned;
                EXPECT_EQ(card->trophy(), quick);
            }
        }
        EXPECT_EQ(earned, 1);
        run.close();
    }
}

// The application key is a setting: game.xml may replace the built-in default.
TEST(ShopScenario, TheApplicationKeyComesFromTheSettingWhenGameXmlHasOne) {
    std::string xml = freeEditionGameXml();
    const std::string key = "00112233445566778899aabbccddeeff00112233";
    xml.insert(xml.find("</game>"), "  <param key=\"purchase_app_key\" value=\"" + key + "\"/>\n");
    kit::TempRoot user;
    DataRoot data("game.xml", xml);
    GameRun run(data.root(), user.path());
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.atRest("Title"));
    ASSERT_NE(KCPurchaseService::instance().wrapper, nullptr);
    EXPECT_EQ(KCPurchaseService::instance().wrapper->applicationKey, key);
    run.close();
}

// Asks the pack list to buy `pack` and answers "buy" in its question, as the player does.
void buyPackInStore(GameRun& run, const std::string& pack) {
    run.game().openPacks();
    ASSERT_TRUE(run.atRest("Packs"));
    auto* packs = dynamic_cast<gcWindow_Pack*>(run.windows().find("Packs"));
    ASSERT_NE(packs, nullptr);
    KCPagesItem* card = nullptr;
    for (const auto& item : packs->pages->items) {
        if (gcPackPages::packOf(item.get())->name() == pack) card = item.get();
    }
    ASSERT_NE(card, nullptr);
    packs->onItemClicked(card);
    auto* question = dynamic_cast<KEZ::KCWindow_Confirm*>(run.windows().findShown("confirm_pack_buy"));
    ASSERT_NE(question, nullptr);
    ASSERT_NE(question->resultHook2.function, nullptr);
    // Answered as a click on "buy" answers it: the question closes, then its hook runs.
    const auto hook = question->resultHook2;
    run.windows().hide("confirm_pack_buy", true);
    ASSERT_TRUE(run.until([&] { return run.windows().findShown("confirm_pack_buy") == nullptr; }, 30s));
    hook.function(hook.user, 1);
}

// A left click at the centre of `pack`'s card, through the game's own input routing.
void clickPackCard(GameRun& run, const std::string& pack) {
    KCPack* card = run.context().packManager.findPack(pack);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->gui != nullptr);
    const KCTransform world = card->gui->root->transform->flattened();
    gInput->pointerMoved(static_cast<std::int32_t>(world.posX), static_cast<std::int32_t>(world.posY));
    run.game().pointerMove();
    run.game().pointerMove();
    gInput->buttonDown(1);
    run.game().keyDown(1);
    gInput->ageKeys();
    gInput->buttonUp(1);
    run.game().keyUp(1);
}

TEST(ShopScenario, APackBoughtThroughThePurchaseServiceUnlocksAfterTheOverlayAndIsKept) {
    kit::TempRoot user;
    DataRoot data("game.xml", freeEditionGameXml());
    {
        GameRun run(data.root(), user.path());
        ASSERT_TRUE(run.ok());
        ASSERT_TRUE(run.atRest("Title"));
        KCPack* pack04 = run.context().packManager.findPack("pack04");
        ASSERT_NE(pack04, nullptr);
        ASSERT_TRUE(pack04->properties.find("is_lock").asBool());
        const std::int32_t money = run.player().stat("money");
        // The purchase file names no key of its own: the game's built-in default is used.
        KCPurchaseService& service = KCPurchaseService::instance();
        ASSERT_NE(service.wrapper, nullptr);
        EXPECT_EQ(service.wrapper->applicationKey, gcAppSettings::kPurchaseApplicationKey);
        EXPECT_EQ(service.wrapper->applicationKey.size(), 40u);

        buyPackInStore(run, "pack04");
        ASSERT_TRUE(run.game().purchaseOverlay.shown);
        // While the overlay is up the windows take no input and do not move.
        EXPECT_EQ(run.game().keyDown(27), 1);
        EXPECT_NE(run.windows().findShown("Packs"), nullptr);
        double overlaySeconds = 0.0;
        ASSERT_TRUE(run.until([&] {
            if (run.game().purchaseOverlay.shown) overlaySeconds += gApp.frameDelta;
            return !run.game().purchaseOverlay.shown;
        }, 30s));
        EXPECT_NEAR(overlaySeconds, 2.0, 0.1) << "two seconds of frame time";
        EXPECT_FALSE(pack04->properties.find("is_lock").asBool());
        EXPECT_TRUE(run.player().hasPurchased);
        EXPECT_EQ(run.player().stat("money"), money) << "bought through the store, not with coins";
        EXPECT_NE(run.windows().findShown("purchase_success"), nullptr);
        EXPECT_EQ(run.windows().findShown("purchase_fail"), nullptr);

        // Saved when the purchase completed, before the success window is answered.
        pugi::xml_document saved;
        const pugi::xml_node player = savedPlayer(saved, user.path());
        EXPECT_STREQ(player.attribute("inapp_bought").value(), "true");
        const pugi::xml_node pack = player.child("packs").find_child_by_attribute("pack", "name", "pack04");
        // Booleans of the progress records are written as numbers.
        EXPECT_STREQ(pack.find_child_by_attribute("param", "key", "is_lock").attribute("value").value(), "0");

        // A second purchase, and the game closed before it completes: nothing is granted.
        run.windows().hide("purchase_success", true);
        ASSERT_TRUE(run.until([&] { return run.windows().findShown("purchase_success") == nullptr; }, 30s));
        // A click on a locked pack of the first page asks to buy it (the same click is tried
        // under the overlay).
        clickPackCard(run, "pack03");
        ASSERT_NE(run.windows().findShown("confirm_pack_buy"), nullptr) << "the click misses the card";
        run.windows().hide("confirm_pack_buy", true);
        ASSERT_TRUE(run.until([&] { return run.windows().findShown("confirm_pack_buy") == nullptr; }, 30s));
        buyPackInStore(run, "pack05");
        ASSERT_TRUE(run.game().purchaseOverlay.shown);
        clickPackCard(run, "pack03");
        EXPECT_EQ(run.windows().findShown("confirm_pack_buy"), nullptr) << "the overlay lets no input through";
        run.until([] { return false; }, 1s);
        run.close();
    }
    {
        GameRun run(data.root(), user.path());
        ASSERT_TRUE(run.ok());
        ASSERT_TRUE(run.atRest("Title"));
        EXPECT_FALSE(run.context().packManager.findPack("pack04")->properties.find("is_lock").asBool());
        EXPECT_TRUE(run.context().packManager.findPack("pack05")->properties.find("is_lock").asBool());
        EXPECT_TRUE(run.player().hasPurchased);
        EXPECT_FALSE(run.game().purchaseOverlay.shown);
        run.close();
    }
}

TEST(ShopScenario, StoreEntriesTheGameCannotSellAreSkippedAndNamed) {
    kit::TempRoot user;
    DataRoot data("data/share/main/other/store.xml",
                  R"(<store><item name="hint_start" price="300" value="2"/>
                       <item name="dragon_egg" price="10" value="1"/>
                       <item name="life" price="-500" value="6"/></store>)");
    testing::internal::CaptureStderr();
    GameRun run(data.root(), user.path());
    ASSERT_TRUE(run.ok());
    const bool rested = run.atRest("Title");
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(rested);
    EXPECT_NE(errors.find("store.xml: offer 2 skipped: unknown item name \"dragon_egg\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("store.xml: offer 3 skipped: negative price -500"), std::string::npos) << errors;
    EXPECT_EQ(run.context().store.items.size(), 1u);
    EXPECT_EQ(run.context().store.findStoreItem("life", 0), nullptr);
    run.close();
}

// A trophy file the game cannot read at all stops it with the file's name; a file with bad
// entries starts and names what it left out.
TEST(ShopScenario, BrokenTrophyFilesAreRefusedOrReportedByName) {
    struct Case {
        const char* content;
        bool starts;
        const char* message;
    };
    const Case cases[] = {
        {"<achievements/>", false, "trophies.xml"},
        {"<trophies><trophy name=\"a\" bonus=\"5\"><condition value_type=\"int\" value=\"1\" operator=\"&gt;=\"/></trophy>"
         "<trophy name=\"a\" bonus=\"5\"/><trophy bonus=\"-3\" name=\"b\"/></trophies>",
         true, "trophies.xml: trophy 2 \"a\" skipped: the name is used by an earlier trophy"},
    };
    for (const Case& c : cases) {
        kit::TempRoot user;
        DataRoot data("data/share/main/other/trophies.xml", c.content);
        const std::string command = "cd " + kit::shellQuote(data.root().string()) + " && XDG_DATA_HOME=" +
                                    kit::shellQuote(user.path()) + " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null timeout 120 " +
                                    kit::shellQuote(std::string(TESSALUNE_BINARY_DIR) + "/tessalune") +
                                    " -nosplash -quit-after 1 -play pack01/1 -autoplay 2>&1";
        const kit::CommandResult result = kit::runCommand(command);
        EXPECT_EQ(result.exitCode == 0, c.starts) << c.content << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("Sanitizer"), std::string::npos) << result.output;
    }
}

// What a completed purchase grants, by the product's item name, on the real game and store.
TEST(ShopScenario, PurchasesGrantWhatTheirItemNames) {
    kit::TempRoot user;
    DataRoot data;
    GameRun run(data.root(), user.path());
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.atRest("Title"));
    gcGame& game = run.game();
    gcPlayer& player = run.player();
    KCPackManager& packs = run.context().packManager;
    auto grant = [&](const std::string& item) {
        game.purchasedItem = item;
        game.applyPurchase();
    };

    // Two packs sold under one product are both unlocked; this edition opens them at once.
    packs.findPack("pack07")->properties.setString("inapp", "pack08");
    grant("pack08");
    for (const char* name : {"pack07", "pack08"}) {
        KCPack* pack = packs.findPack(name);
        EXPECT_FALSE(pack->properties.find("is_lock").asBool()) << name;
        EXPECT_TRUE(pack->properties.find("is_open").asBool()) << name;
        EXPECT_TRUE(packs.firstLevel(*pack)->properties.find("is_open").asBool()) << name;
    }
    EXPECT_TRUE(packs.findPack("pack06")->properties.find("is_lock").asBool());

    // More lives: the next step of the store's offer, every life back, and the trophy for it.
    player.health.refillPeriod = 1800;
    ASSERT_TRUE(player.health.loseLife());
    ASSERT_TRUE(player.health.loseLife());
    const std::int32_t money = player.stat("money");
    grant("life_more");
    EXPECT_EQ(player.itemCount("life"), 6);
    EXPECT_EQ(player.health.lives, 6);
    EXPECT_TRUE(player.health.schedule.empty());
    EXPECT_TRUE(run.context().trophies.findTrophy("achievements_txt_lives01_buy_name")->earned);
    EXPECT_GT(player.stat("money"), money) << "its bonus is paid";
    // A refill after losing one again; "lifebelt" counts as a life purchase too.
    ASSERT_TRUE(player.health.loseLife());
    grant("life_refill");
    EXPECT_EQ(player.health.lives, 6);
    grant("lifebelt");
    EXPECT_EQ(player.itemCount("life"), 7);
    grant("lifebelt");
    EXPECT_EQ(player.itemCount("life"), 7) << "every step of the offer is bought";

    // An extra mistake: 3 -> 4 -> 5, then nothing is left to sell.
    grant("error_more");
    EXPECT_EQ(player.itemCount("error"), 4);
    grant("errors");
    EXPECT_EQ(player.itemCount("error"), 5);
    grant("error_more");
    EXPECT_EQ(player.itemCount("error"), 5);

    // A name the store does not know changes nothing.
    const auto items = player.items;
    grant("dragon_egg");
    EXPECT_EQ(player.items, items);
    run.close();
}

// Earning the last missing trophy after a level also earns the one for every trophy; both are
// announced, the later one first in the queue behind the earlier.
TEST(ShopScenario, TheLastMissingTrophyEarnsTheOneForAllOfThem) {
    kit::TempRoot user;
    DataRoot data;
    GameRun run(data.root(), user.path());
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.atRest("Title"));
    KCTrophyList& trophies = run.context().trophies;
    for (const auto& trophy : trophies.trophies) {
        trophy->earned = trophy->name != "achievements_txt_currency01_name" &&
                         trophy->name != "achievements_txt_alltrophies_name";
    }
    run.player().statistics.setInt("money_max", 600);
    const std::int32_t money = run.player().stat("money");
    run.game().checkLevelTrophies();
    EXPECT_TRUE(trophies.findTrophy("achievements_txt_currency01_name")->earned);
    EXPECT_TRUE(trophies.findTrophy("achievements_txt_alltrophies_name")->earned);
    EXPECT_EQ(run.player().stat("money"),
              money + trophies.findTrophy("achievements_txt_currency01_name")->bonus +
                  trophies.findTrophy("achievements_txt_alltrophies_name")->bonus);
    auto* announcement = dynamic_cast<gcWindow_TrophyGet*>(run.windows().find("Trophy_Get"));
    ASSERT_NE(announcement, nullptr);
    EXPECT_EQ(announcement->shownTrophy, trophies.findTrophy("achievements_txt_currency01_name"));
    ASSERT_EQ(announcement->pending.size(), 1u);
    EXPECT_EQ(announcement->pending.front(), trophies.findTrophy("achievements_txt_alltrophies_name"));
    // Nothing more to earn: a second check pays nothing.
    const std::int32_t after = run.player().stat("money");
    run.game().checkLevelTrophies();
    EXPECT_EQ(run.player().stat("money"), after);
    // The same player again: the marks stay as they are.
    run.game().updateTrophies(&run.player());
    EXPECT_TRUE(trophies.findTrophy("achievements_txt_stars03_name")->earned);
    // Another player, new to the game, has earned none of them.
    gcPlayer* other = run.game().createPlayer(u"Newcomer");
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(run.context().playerManager.setCurrent(other));
    for (const auto& trophy : trophies.trophies) EXPECT_FALSE(trophy->earned) << trophy->name;
    run.close();
}

}  // namespace
