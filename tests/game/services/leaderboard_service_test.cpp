// The leaderboard service with its test stand-in (ready on its first update), and the ad
// service's stand-in where an ad file enables it.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "game/services/ad_service.h"
#include "game/services/leaderboard_service.h"

namespace {

// Counts onServiceReady and onServiceReadyAgain together, so the test sees how many ready notices
// of either kind arrived.
struct ReadyCount : KCGameCenter_Delegate {
    int ready = 0;
    void onServiceReady() override { ++ready; }
    void onServiceReadyAgain() override { ++ready; }
};

TEST(LeaderboardService, TheStandInIsReadyOnItsFirstUpdateAndSaysSoOnce) {
    KCGameCenter service;
    // reset() comes before any use, and an update before start must send nothing.
    service.reset();
    ReadyCount delegate;
    service.delegate = &delegate;
    service.update();
    EXPECT_EQ(delegate.ready, 0) << "not started yet";
    // start takes name and identifier pairs and keeps them in leaderboards in the given order.
    ASSERT_TRUE(service.start({{"stars", "tessalune.stars"}, {"coins", "tessalune.coins"}}));
    ASSERT_EQ(service.leaderboards.size(), 2u);
    EXPECT_EQ(service.leaderboards[1].second, "tessalune.coins");
    EXPECT_EQ(delegate.ready, 0) << "ready only once the platform answers, on an update";
    // Two updates give one notice: the first update answers, and the later one stays quiet.
    service.update();
    service.update();
    EXPECT_EQ(delegate.ready, 1);

    // Without a delegate the answer is lost, not a crash; without a wrapper nothing starts.
    KCGameCenter quiet;
    quiet.reset();
    ASSERT_TRUE(quiet.start({}));
    quiet.update();
    // Once wrapper is cleared, start has nothing to start and returns false.
    quiet.wrapper.reset();
    EXPECT_FALSE(quiet.start({}));
}

struct AdLog : KIAdDelegate {
    std::vector<std::string> calls;
    // Each callback is logged as text with its argument, so the order and values of the calls
    // compare as one vector.
    void onAdReward(std::int32_t amount) override { calls.push_back("reward " + std::to_string(amount)); }
    void onAdOpened() override { calls.push_back("opened"); }
    void onAdClosed(std::int32_t provider) override { calls.push_back("closed " + std::to_string(provider)); }
    void onOfferAvailable(std::int32_t provider) override { calls.push_back("offer " + std::to_string(provider)); }
};

// The stand-in starts only for providers the file enables; an interstitial opens, pays and
// closes once; a banner is shown until hidden; an offer pays when taken.
TEST(AdService, TheStandInStartsOnlyWhereTheFileEnablesItAndActsOutEachAd) {
    pugi::xml_document document;
    // There are four provider elements. The second has test false and does not start; the third
    // names the same provider with test true and is tried after it; the fourth asks for a negative
    // reward. Three providers end up registered.
    ASSERT_TRUE(document.load_string(R"(<ad>
        <provider><param key="name" value="chartboost"/><param key="test" value="true"/>
                  <param key="reward" value="25"/></provider>
        <provider><param key="name" value="admob"/><param key="test" value="false"/></provider>
        <provider><param key="name" value="admob"/><param key="test" value="true"/></provider>
        <provider><param key="name" value="sponsorpay"/><param key="test" value="true"/>
                  <param key="reward" value="-4"/></provider>
    </ad>)"));
    KCAdService service;
    AdLog delegate;
    service.delegate = &delegate;
    EXPECT_TRUE(service.startAds(document.child("ad")));
    EXPECT_EQ(service.registry.size(), 3u);
    auto* chartboost = dynamic_cast<KCAdWrapperTest*>(service.provider(3));
    auto* admob = dynamic_cast<KCAdWrapperTest*>(service.provider(2));
    auto* offers = dynamic_cast<KCAdWrapperTest*>(service.provider(9));
    ASSERT_NE(chartboost, nullptr);
    ASSERT_NE(admob, nullptr) << "a later element for a provider that did not start is tried";
    ASSERT_NE(offers, nullptr);
    EXPECT_EQ(offers->reward, 0) << "a negative reward pays nothing";

    // The interstitial sends opened, then the reward from its element's reward param, then closed
    // with the provider number, in that order. The wrapper also logs its own show call with the
    // placement.
    chartboost->showAd(kAdInterstitial, "start_game");
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"opened", "reward 25", "closed 3"}));
    EXPECT_EQ(chartboost->calls, std::vector<std::string>{"show 2 start_game"});

    delegate.calls.clear();
    admob->showAd(kAdBanner, "");
    EXPECT_TRUE(admob->bannerShown);
    admob->hideAd(kAdBanner, "");
    EXPECT_FALSE(admob->bannerShown);
    EXPECT_TRUE(delegate.calls.empty()) << "banners neither open nor close";

    offers->openOfferWall();
    offers->takeOffer("");
    // Of these three calls, only the offer from provider 9 and the 25 paid by provider 3 reach the
    // delegate; provider 9's reward is 0, so no reward is logged for it.
    chartboost->takeOffer("");
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"offer 9", "reward 25"}));
}

}  // namespace
