// The outside services on the real game and data, with their test stand-ins: a second chance
// sold through the purchase service, declined and then sold.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "game/play/gameplay.h"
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
        run.windows().find("Confirm_SecondChanceBuy")->onClick(3);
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

}  // namespace
