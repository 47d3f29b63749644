// Lives come back on the wall clock: one per period, all at once after a long absence, and a
// clock set backwards does not lock the player out.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdint>
#include <limits>
#include <string>

#include "game/services/player.h"

namespace {

// Fake wall clock, handed to gcLives through setWallClock; tests step time by moving gNow.
std::int64_t gNow = 0;
std::int64_t fakeNow() { return gNow; }

class Lives : public ::testing::Test {
protected:
    // Five life items set the maximum at five lives, with one life returning every 1800 seconds.
    // TearDown unhooks the fake clock by passing null.
    void SetUp() override {
        gNow = 1'700'000'000;
        gcLives::setWallClock(fakeNow);
        player.items["life"] = 5;
        player.health.lives = 5;
        player.health.refillPeriod = 1800;
    }
    void TearDown() override { gcLives::setWallClock(nullptr); }

    gcPlayer player;
    gcLives& lives = player.health;
};

TEST_F(Lives, EachPeriodReturnsOneLifeFromTheWallClock) {
    const std::int64_t t = gNow;
    ASSERT_TRUE(lives.loseLife());
    gNow = t + 10;
    ASSERT_TRUE(lives.loseLife());
    // Refill periods queue back to back. The second loss, at t + 10, gets a period starting at t +
    // 1800, when the first one ends.
    EXPECT_EQ(lives.schedule, (std::vector<std::int64_t>{t, t + 1800}));
    EXPECT_EQ(lives.lives, 3);
    EXPECT_TRUE(lives.refilling);

    gNow = t + 1800;
    // updateLives returns true while lives are still refilling. At t + 1800 one life is back, and
    // the next period has its full 1800 seconds left.
    EXPECT_TRUE(lives.updateLives());
    EXPECT_EQ(lives.lives, 4);
    EXPECT_DOUBLE_EQ(lives.remaining, 1800.0);

    gNow = t + 3600;
    EXPECT_FALSE(lives.updateLives());
    EXPECT_EQ(lives.lives, 5);
    EXPECT_TRUE(lives.schedule.empty());
    EXPECT_FALSE(lives.refilling);
}

// Three losses at once queue periods ending at +1800, +3600 and +5400; two hours later all three
// are due and come back in one call.
TEST_F(Lives, ALongAbsenceReturnsEveryLifeThatCameDue) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(lives.loseLife());
    gNow += 2 * 3600;
    lives.updateLives();
    EXPECT_EQ(lives.lives, 5);
    EXPECT_TRUE(lives.schedule.empty());
}

TEST_F(Lives, TheFrameCountdownReturnsTheLifeWhenItRunsOut) {
    ASSERT_TRUE(lives.loseLife());
    // After 1799 one-second frame ticks about 1 s is left; the countdown, not the wall clock,
    // returns the life on the last tick.
    for (int second = 0; second < 1799; ++second) lives.tickLives(1.0f);
    EXPECT_EQ(lives.lives, 4);
    EXPECT_NEAR(lives.remaining, 1.0, 1e-3);
    lives.tickLives(1.0f);
    EXPECT_EQ(lives.lives, 5);
    EXPECT_FALSE(lives.refilling);
}

TEST_F(Lives, NoLifeToLoseChangesNothing) {
    lives.lives = 0;
    EXPECT_FALSE(lives.loseLife());
    EXPECT_EQ(lives.lives, 0);
    EXPECT_TRUE(lives.schedule.empty());
}

TEST_F(Lives, AClockSetBackwardsRestartsThePeriodInsteadOfLockingOut) {
    ASSERT_TRUE(lives.loseLife());
    ASSERT_TRUE(lives.loseLife());
    // The running period restarts with at most a full period left, instead of waiting out the ten
    // days; after that, each 1800 s returns one life.
    gNow -= 10L * 24 * 3600;  // ten days back
    EXPECT_TRUE(lives.updateLives());
    EXPECT_LE(lives.remaining, 1800.0);
    gNow += 1800;
    lives.updateLives();
    EXPECT_EQ(lives.lives, 4);
    gNow += 1800;
    lives.updateLives();
    EXPECT_EQ(lives.lives, 5);
}

TEST_F(Lives, WithoutTheLifeItemNothingRefills) {
    // With no life items there is nothing to refill toward: ten periods pass, updateLives returns
    // false, and the one remaining life stays.
    player.items.clear();
    lives.lives = 2;
    ASSERT_TRUE(lives.loseLife());
    gNow += 10 * 1800;
    EXPECT_FALSE(lives.updateLives());
    EXPECT_EQ(lives.lives, 1);
}

TEST_F(Lives, SavedAndLoadedStateMatchesAndBadValuesAreRefused) {
    ASSERT_TRUE(lives.loseLife());
    ASSERT_TRUE(lives.loseLife());
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("health");
    lives.saveHealth(element);

    gcPlayer copy;
    copy.health.loadHealth(element);
    EXPECT_EQ(copy.health.lives, 3);
    EXPECT_EQ(copy.health.refillPeriod, 1800);
    EXPECT_EQ(copy.health.schedule, lives.schedule);
    EXPECT_TRUE(copy.health.refilling);

    pugi::xml_document bad;
    ASSERT_TRUE(bad.load_string(
        R"(<health increment="yes" count="-4" countdown="nan" time_refill_heart="-60"/>)"));
    gcPlayer hurt;
    hurt.health.loadHealth(bad.first_child());
    EXPECT_EQ(hurt.health.lives, 0);
    EXPECT_EQ(hurt.health.refillPeriod, gcLives::kDefaultRefillPeriod);
    EXPECT_EQ(hurt.health.remaining, 0.0);
}

// A hand-edited or damaged save: a period of 0, or none, must not give endless lives; times
// near the 64-bit limits neither wrap nor trap.
TEST_F(Lives, DamagedSavesGiveNeitherEndlessLivesNorWrappedTimes) {
    for (const char* period : {"time_refill_heart=\"0\"", "", "time_refill_heart=\"junk\""}) {
        pugi::xml_document saved;
        // Zero lives and one loss stamped now: with the default period, nothing can be due after
        // 10 s. gNow is moved back after each case so all three start from the same time.
        const std::string xml = std::string("<health count=\"0\" ") + period +
                                "><lost_name value=\"" + std::to_string(gNow) + "\"/></health>";
        ASSERT_TRUE(saved.load_string(xml.c_str()));
        gcPlayer loaded;
        loaded.items["life"] = 5;
        loaded.health.loadHealth(saved.first_child());
        EXPECT_EQ(loaded.health.refillPeriod, gcLives::kDefaultRefillPeriod) << period;
        gNow += 10;
        loaded.health.updateLives();
        EXPECT_EQ(loaded.health.lives, 0) << period << ": a life came back after 10 s";
        gNow -= 10;
    }
    pugi::xml_document extreme;
    ASSERT_TRUE(
        extreme.load_string("<health count=\"1\" time_refill_heart=\"2147483646\">"
                            "<lost_name value=\"-9223372036854775808\"/>"
                            "<lost_name value=\"9223372036854775807\"/></health>"));
    gcPlayer odd;
    odd.items["life"] = 5;
    odd.health.loadHealth(extreme.first_child());
    // Each clock extreme runs update, loss and tick against losses stamped at both ends of the
    // 64-bit range, and lives must stay between 0 and the five the items allow.
    for (std::int64_t now : {std::numeric_limits<std::int64_t>::min(), std::int64_t{0},
                             std::numeric_limits<std::int64_t>::max()}) {
        gNow = now;
        odd.health.updateLives();
        odd.health.loseLife();
        odd.health.tickLives(1.0f);
        EXPECT_GE(odd.health.lives, 0);
        EXPECT_LE(odd.health.lives, 5);
    }
}

// A second chance gives back the life the loss took before it was due: the period running
// now goes on, and the last missing life comes back when it would have without that loss.
TEST_F(Lives, ALifeGivenBackEarlyKeepsTheRunningPeriod) {
    const std::int64_t t = gNow;
    ASSERT_TRUE(lives.loseLife());  // a level lost at T
    gNow = t + 100;
    ASSERT_TRUE(lives.loseLife());    // another at T + 100 s
    ASSERT_TRUE(lives.refillStep());  // the second chance gives that life back
    EXPECT_EQ(lives.lives, 4);
    // The queue keeps the period that began at t, so 1800 - 100 = 1700 s remain for the one
    // missing life.
    EXPECT_DOUBLE_EQ(lives.remaining, 1700.0);
    gNow = t + 1799;
    lives.updateLives();
    EXPECT_EQ(lives.lives, 4);
    gNow = t + 1800;
    EXPECT_FALSE(lives.updateLives());
    EXPECT_EQ(lives.lives, 5);
}

TEST_F(Lives, ACopiedPlayerCountsItsOwnLifeItems) {
    gcPlayer copy(player);
    copy.items["life"] = 7;
    copy.health.lives = 6;
    // maxLives reads the life items of the player that owns this gcLives. The copy's 7 leaves the
    // original at 5, and refillStep fills the copy up to its own 7.
    EXPECT_EQ(copy.health.maxLives(), 7);
    EXPECT_EQ(player.health.maxLives(), 5);
    EXPECT_TRUE(copy.health.refillStep());
    EXPECT_EQ(copy.health.lives, 7);
}

}  // namespace
