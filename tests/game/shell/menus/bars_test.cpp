// The money and lives bars, and the sidebar's way back to the title.
#include "engine/core/property_map.h"
#include "engine/gui/widgets/wlabel.h"
#include "game/shell/menus/window_bar_health.h"
#include "game/shell/menus/window_bar_money.h"
#include "../menu_fixture.h"

namespace {

using namespace menus_test;

// Under an hour gives MM:SS, an hour or more gives HH:MM:SS, with fractions dropped: 3599.5 gives
// 59:59, 3600.2 gives 01:00:00, and 0 or a negative time gives 00:00.
TEST(TimeText, MinutesAndSecondsThenHours) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {{3599.5f, "59:59"}, {3600.2f, "01:00:00"}, {59.9f, "00:59"}, {3725.0f, "01:02:05"},
                          {0.0f, "00:00"},    {-5.0f, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(gcWindow_BarHealth::timeText(c.seconds), c.text) << c.seconds;
}

class BarsTest : public MenuTest {};

TEST_F(BarsTest, LivesBarCountsDownOncePerSecondAndShowsTheFullText) {
    auto* bar = addAs<gcWindow_BarHealth>(windowXml("GG_WINDOW_HEALTH", "Heart", label(1, "") + label(2, "bar_txt_full")));
    ASSERT_NE(bar->countdownLabel, nullptr);
    EXPECT_EQ(bar->fullText, u"T:bar_txt_full");
    context.players = {u"A"};
    context.current = 0;
    context.livesValue = 3;
    context.remaining = 3599.5f;
    windows.show("Heart");
    EXPECT_EQ(bar->livesLabel->text, u"3");
    EXPECT_EQ(bar->countdownLabel->text, u"59:59");
    // The labels update only on the once-a-second tick: after 30 frames the old 59:59 remains,
    // after 70 the full text and 4 lives show.
    context.remaining = 0.0f;
    context.livesValue = 4;
    frames(30);
    EXPECT_EQ(bar->countdownLabel->text, u"59:59");  // not yet a second
    frames(40);
    EXPECT_EQ(bar->countdownLabel->text, u"T:bar_txt_full");
    EXPECT_EQ(bar->livesLabel->text, u"4");
}

TEST_F(BarsTest, LivesBarClickFlashesTheFeedbackWindowEvenWhenClickedTwice) {
    add(windowXml("GG_WINDOW_HEALTH", "Heart", button(1, 100, 100)));
    add(windowXml("G_WINDOW_SIMPLE", "FeedBack_Heart", "", "", "SH_FADE"));
    windows.show("Heart");
    settle();
    click(110, 110);
    frames(5);
    EXPECT_TRUE(shown("FeedBack_Heart"));
    // A second click during the fade-in must not leave the feedback window stuck open; after
    // settling it is hidden.
    click(110, 110);  // while it still fades in
    settle();
    EXPECT_FALSE(shown("FeedBack_Heart"));
}

TEST_F(BarsTest, MoneyBarFollowsTheMoneyStatistic) {
    auto* bar = addAs<gcWindow_BarMoney>(windowXml("GG_WINDOW_SUNIME", "Sumie", label(1, "") + label(2, "")));
    context.players = {u"A"};
    context.current = 0;
    context.moneyValue = 120;
    windows.show("Sumie");
    EXPECT_EQ(bar->moneyLabel->text, u"120");
    EXPECT_EQ(bar->starsLabel->text, u"0");

    KCPropertyMap statistics;
    statistics.setInt("money", 95);
    statistics.setInt("hint_use", 7);
    // A notice for another statistic is ignored; the money notice sets the label from the value it
    // carries (95), not from the context's moneyValue of 120.
    context.bus.notifyProperty("hint_use", statistics.find("hint_use"));
    EXPECT_EQ(bar->moneyLabel->text, u"120");
    context.bus.notifyProperty("money", statistics.find("money"));
    EXPECT_EQ(bar->moneyLabel->text, u"95");
}

TEST_F(BarsTest, SidebarBackFromThePacksFadesToTheTitle) {
    add(kFadeXml);
    add(windowXml("G_WINDOW_SIMPLE", "Title", ""));
    add(windowXml("G_WINDOW_SIMPLE", "Packs", ""));
    add(windowXml("G_WINDOW_SIMPLE", "Pack_Title", ""));
    add(windowXml("WindowSidebar", "Sidebar", button(5, 100, 100) + button(2, 200, 100)));
    windows.show("Packs");
    windows.show("Pack_Title");
    windows.show("Sidebar");
    settle();
    // Button 2 does nothing while the packs are already shown; button 5 starts the fade to the
    // title.
    click(210, 110);  // packs while shown: nothing
    EXPECT_TRUE(shown("Packs"));
    click(110, 110);
    // The packs close only once the fade covers the screen; after settling the title shows, the
    // chrome is hidden and the fade is gone.
    EXPECT_TRUE(shown("Packs"));  // still covered by the fade coming in
    settle();
    EXPECT_FALSE(shown("Packs"));
    EXPECT_FALSE(shown("Pack_Title"));
    EXPECT_TRUE(context.called("hideMenuChrome"));
    EXPECT_TRUE(shown("Title"));
    EXPECT_FALSE(shown("Fade_Transition"));
}

}  // namespace
