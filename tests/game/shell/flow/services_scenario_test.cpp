// The outside services on the real game and data, with their test stand-ins: a second chance
// sold through the purchase service, declined and then sold; the ad placements of a free
// edition whose ad file enables the ad stand-in, waiting for the leaderboard service; the
// desktop edition with neither leaderboards nor ads; the edition's page opened at exit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <pugixml.hpp>

#include "engine/core/utf16.h"
#include "engine/gui/widgets/wlabel.h"
#include "game/play/gameplay.h"
#include "game/services/ad_service.h"
#include "game/services/leaderboard_service.h"
#include "game/services/purchase_service.h"
#include "game_run.h"
#include "kit/temp_root.h"

namespace {

using namespace std::chrono_literals;
using game_run::DataRoot;
using game_run::GameRun;

// The free edition sells the second chance through the store. A store that declines tells the
// player and brings the loss question back; one that sells lets the level go on with the life
// back, and no coins are taken.
TEST(ServicesScenario, ASecondChanceTheStoreDeclinesAsksAgainAndOneItSellsGoesOn) {
    kit::TempRoot user;
    DataRoot data("game.xml", game_run::freeEditionGameXml());
    GameRun run(data.root(), user.path());
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.atRest("Title"));
    auto* store = dynamic_cast<KEZ::KC_IGP_WRAPPER_TEST*>(KCPurchaseService::instance().wrapper.get());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(KCAdService::instance().registry.empty()) << "the shipped ad file starts no provider";
    game_run::startFirstPuzzle(run);
    const int lives = run.player().health.lives;
    game_run::loseTheLevel(run);
    gcGameplay& play = *run.game().gameplay;
    const std::int32_t money = run.player().stat("money");

    // Answers the loss question with "second chance" and its price question with "buy", then
    // waits for the store to end the purchase.
    auto buySecondChance = [&] {
        ASSERT_TRUE(run.atRest("Confirm_SecondChance"));
        run.windows().find("Confirm_SecondChance")->onClick(4);
        ASSERT_TRUE(run.atRest("Confirm_SecondChanceBuy"));
        KEZ::KCWindow* question = run.windows().find("Confirm_SecondChanceBuy");
        auto* label = question->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(KEZ::utf16ToUtf8(label->text), "Buy a second chance in the store?") << "no coins are asked";
        question->onClick(3);
        ASSERT_TRUE(run.game().purchaseOverlay.shown) << "not asked of the store";
        ASSERT_TRUE(run.until([&] { return !run.game().purchaseOverlay.shown; }, 30s));
    };

    store->declinePurchases = true;
    buySecondChance();
    EXPECT_NE(run.windows().findShown("purchase_fail"), nullptr) << "the failure is not told";
    EXPECT_NE(run.windows().findShown("Confirm_SecondChance"), nullptr) << "the question is not asked again";
    EXPECT_TRUE(play.ended);
    EXPECT_EQ(run.player().health.lives, lives - 1);
    run.windows().find("purchase_fail")->onClick(3);
    ASSERT_TRUE(run.until([&] { return run.windows().findShown("purchase_fail") == nullptr; }, 30s));

    store->declinePurchases = false;
    buySecondChance();
    EXPECT_EQ(run.windows().findShown("purchase_fail"), nullptr);
    EXPECT_NE(run.windows().findShown("purchase_success"), nullptr);
    EXPECT_FALSE(play.ended);
    EXPECT_EQ(play.errorsMade, 0);
    EXPECT_EQ(run.player().health.lives, lives);
    EXPECT_EQ(run.player().stat("money"), money) << "paid through the store, not with coins";
    run.close();
}

// The free edition's ad file with the stand-in enabled for an interstitial network that pays
// 25 coins an ad and a banner network.
const char* const kTestAds = R"(<ad>
  <provider><param key="name" value="chartboost"/><param key="test" value="true"/>
            <param key="reward" value="25"/></provider>
  <provider><param key="name" value="admob"/><param key="test" value="true"/></provider>
</ad>)";

std::int32_t savedMoney(const kit::TempRoot& user) {
    pugi::xml_document saved;
    EXPECT_TRUE(saved.load_file((user.path() + "Lumigrove/Tessalune/players.xml").c_str()));
    return saved.child("Players").child("player").child("statistic")
        .find_child_by_attribute("param", "key", "money").attribute("value").as_int(-1);
}

TEST(ServicesScenario, AdPlacementsComeAtTheirMomentsBannersStayOutOfLevelsAndARewardIsPaidOnce) {
    kit::TempRoot user;
    DataRoot data({{"game.xml", game_run::freeEditionGameXml()}, {"data/share/main/other/ad.xml", kTestAds}});
    GameRun run(data.root(), user.path());
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.atRest("Title"));
    gcGame& game = run.game();
    auto* interstitials = dynamic_cast<KCAdWrapperTest*>(KCAdService::instance().provider(3));
    auto* banners = dynamic_cast<KCAdWrapperTest*>(KCAdService::instance().provider(2));
    ASSERT_NE(interstitials, nullptr);
    ASSERT_NE(banners, nullptr);
    EXPECT_FALSE(run.context().leaderboards.empty());
    EXPECT_TRUE(game.serviceReady) << "the leaderboard stand-in answers on the first frames";
    EXPECT_TRUE(interstitials->calls.empty()) << "nothing is placed on the title";

    // The menu opened before the leaderboard service is ready: the start placement waits for
    // it, and comes once it is.
    auto* signIn = dynamic_cast<KCGameCenterWrapperTest*>(KCGameCenter::instance().wrapper.get());
    ASSERT_NE(signIn, nullptr);
    signIn->ready = false;
    game.serviceReady = false;
    const std::int32_t money = run.player().stat("money");
    game.openPacks();
    EXPECT_TRUE(interstitials->calls.empty());
    EXPECT_TRUE(banners->bannerShown) << "the menu's banner does not wait";
    ASSERT_TRUE(run.until([&] { return !interstitials->calls.empty(); }, 10s));
    EXPECT_EQ(interstitials->calls, (std::vector<std::string>{"show 2 start_game", "done"}));
    EXPECT_EQ(run.player().stat("money"), money + 25) << "the ad's reward, once";
    EXPECT_EQ(savedMoney(user), money + 25) << "and saved at once";
    EXPECT_TRUE(banners->bannerShown) << "the banner is back after the interstitial";

    // In a level the banners are hidden, and one that becomes ready is not shown there.
    game_run::startFirstPuzzle(run);
    EXPECT_FALSE(banners->bannerShown);
    EXPECT_EQ(banners->calls.back(), "hide 0");
    game.onAdReady(2, kAdBanner, "");
    EXPECT_FALSE(banners->bannerShown);
    EXPECT_EQ(game.gameplay->running, true);

    // Back in the menu: the banner again; no second start placement.
    game.leaveLevel();
    EXPECT_TRUE(banners->bannerShown);
    EXPECT_EQ(interstitials->calls.size(), 2u);
    EXPECT_EQ(run.player().stat("money"), money + 25);
    run.close();
}

TEST(ServicesScenario, TheDesktopEditionHasNoLeaderboardAndNoAdProvider) {
    kit::TempRoot user;
    DataRoot data;
    GameRun run(data.root(), user.path());
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.atRest("Title"));
    EXPECT_TRUE(run.context().leaderboards.empty());
    EXPECT_EQ(KCGameCenter::instance().delegate, nullptr);
    EXPECT_FALSE(KCGameCenter::instance().started);
    EXPECT_TRUE(run.game().serviceReady) << "nothing to wait for";
    EXPECT_TRUE(KCAdService::instance().registry.empty());
    run.close();
}

// At exit the edition's web address is handed to the desktop's opener as one argument; a
// program named in the other setting is refused and told, never started.
TEST(ServicesScenario, AtExitTheEditionsWebPageOpensAndAProgramIsRefused) {
    // The source of the file (the built one is packed), written plain over the built one.
    std::ifstream source(std::string(TESSALUNE_SOURCE_DIR) + "/content/root/data/share/main/other/editions.xml");
    std::string editions((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    // The address carries an & (written &amp; in the file) that a shell would take as a command.
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"url_file", "https://lumigrove.example/thanks?a=1&amp;b=2"},
                                     {"exe_file", "updater.exe"}}) {
        const std::string empty = "<param key=\"" + key + "\" value=\"\"/>";
        const std::size_t at = editions.find(empty);
        ASSERT_NE(at, std::string::npos) << key;
        editions.replace(at, empty.size(), "<param key=\"" + key + "\" value=\"" + value + "\"/>");
    }
    kit::TempRoot user;
    kit::TempRoot bin;
    const std::string log = bin / "opened.txt";
    bin.write("xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + log + ".part' && /bin/mv '" + log + ".part' '" + log + "'\n");
    ASSERT_EQ(chmod((bin / "xdg-open").c_str(), 0755), 0);
    bin.write("updater.exe", "#!/bin/sh\ntouch '" + bin.path() + "started'\n");
    ASSERT_EQ(chmod((bin / "updater.exe").c_str(), 0755), 0);
    DataRoot data("data/share/main/other/editions.xml", editions);
    const char* const oldPath = std::getenv("PATH");
    const std::string keptPath = oldPath != nullptr ? oldPath : "";
    ASSERT_EQ(setenv("PATH", bin.path().c_str(), 1), 0);
    std::string told;
    {
        GameRun run(data.root(), user.path());
        EXPECT_TRUE(run.ok());
        EXPECT_TRUE(run.atRest("Title"));
        testing::internal::CaptureStderr();
        run.close();
        told = testing::internal::GetCapturedStderr();
    }
    for (int i = 0; i < 1000 && !std::filesystem::exists(log); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    setenv("PATH", keptPath.c_str(), 1);
    std::ifstream in(log);
    const std::string opened((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(opened, "https://lumigrove.example/thanks?a=1&b=2|");
    EXPECT_NE(told.find("exe_file \"updater.exe\" not opened"), std::string::npos) << told;
    EXPECT_FALSE(std::filesystem::exists(bin / "started"));
}

}  // namespace
