// The level's start, pause and finish windows.
#include <set>
#include <string>

#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/wlabel.h"
#include "game/shell/level_windows/window_game_finish.h"
#include "game/shell/level_windows/window_game_menu.h"
#include "game/shell/level_windows/window_game_start.h"
#include "../menu_fixture.h"

namespace {

using namespace menus_test;

// With a single tip the only key is "0", whatever the seed. For 2 and 5 tips, 50 seeds spaced 7919
// apart must together give exactly the keys "0" up to count minus one. The sets are compared
// whole, so a missing key fails and so does an out-of-range one; for 5 tips the set must be
// {"0","1","2","3","4"}.
TEST(GameStartTip, EveryTipCanComeUpAndNoOtherKey) {
    EXPECT_EQ(gcWindow_GameStart::tipKey(987654321u, 1), "0");
    for (std::size_t count : {2u, 5u}) {
        std::set<std::string> seen;
        for (std::uint32_t seed = 0; seed < 50; ++seed)
            seen.insert(gcWindow_GameStart::tipKey(seed * 7919u, count));
        std::set<std::string> all;
        for (std::size_t k = 0; k < count; ++k) all.insert(std::to_string(k));
        EXPECT_EQ(seen, all) << count << " tips";
    }
}

// The number goes in at a single %d or %s. A format with no placeholder comes back unchanged.
TEST(LevelNumberFormat, NumberGoesWhereTheFormatSays) {
    EXPECT_EQ(formatLevelNumber(u"Puzzle %d", "7"), u"Puzzle 7");
    EXPECT_EQ(formatLevelNumber(u"Puzzle %s", "7"), u"Puzzle 7");
    EXPECT_EQ(formatLevelNumber(u"Puzzle", "7"), u"Puzzle");
    EXPECT_EQ(formatLevelNumber(u"%s of %d", "7"), u"%s of %d");  // never reads a missing argument
}

class GameWindowsTest : public MenuTest {};

// Showing the window pauses play. Label 3 takes the text for the tip key "tip_a", the only tip in
// the settings. The level number is empty here, so "Puzzle %s" becomes "Puzzle ". The click at
// (110,110) falls inside button 1 at (100,100), which closes the window and resumes play.
TEST_F(GameWindowsTest, StartWindowPausesShowsTheTipAndResumesWhenClosed) {
    auto* start = addAs<gcWindow_GameStart>(windowXml("TWindow_GameStart", "GP_Start",
                                                      button(1, 100, 100) + label(2, "Puzzle %s") + label(3, ""),
                                                      "<settings><param key=\"0\" value=\"tip_a\"/></settings>"));
    windows.show("GP_Start");
    EXPECT_TRUE(context.called("gameplay::pause"));
    EXPECT_EQ(start->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(3)->text, u"T:tip_a");
    EXPECT_EQ(start->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2)->text, u"Puzzle ");
    settle();
    click(110, 110);
    settle();
    EXPECT_TRUE(context.called("gameplay::resume"));
    EXPECT_FALSE(shown("GP_Start"));
}

// With no lives, button 2 (restart) is disabled once the menu is shown. Button 3 at (300,100) asks
// through Confirm_Close_Lvl, whose button 3 at (100,700) is the yes that the click at (110,710)
// hits. After settling, the level list opens and both the menu and the fade are gone.
TEST_F(GameWindowsTest, PauseMenuBlocksRestartWithoutLivesAndLeavesBehindTheFade) {
    add(kFadeXml);
    add(windowXml("G_WINDOW_CONFIRM", "Confirm_Close_Lvl", label(2, "leave?") + button(3, 100, 700) + button(4, 200, 700)));
    auto* menu = addAs<gcWindow_GameMenu>(windowXml("TWindow_GameMenu", "GP_Menu",
                                                    button(1, 100, 100) + button(2, 200, 100) + button(3, 300, 100)));
    context.livesValue = 0;
    windows.show("GP_Menu");
    settle();
    EXPECT_EQ(menu->gui->root->findChildAs<KEZ::KC_GUI_BUTTON5>(2)->enabled, 0);
    EXPECT_TRUE(context.called("gameplay::pause"));

    click(310, 110);
    ASSERT_TRUE(shown("Confirm_Close_Lvl"));
    click(110, 710);
    // A puzzle left waits for the player: leaving takes no life.
    EXPECT_FALSE(context.called("saveLives"));
    settle();
    EXPECT_TRUE(context.called("openLevels now"));
    EXPECT_FALSE(shown("GP_Menu"));
    EXPECT_FALSE(shown("Fade_Transition"));
}

TEST_F(GameWindowsTest, FinishWithTwoErrorsShowsOneStarAndAnimatesOnlyIt) {
    auto star = [](int id, int x) {
        return "<IMAGE ID=\"" + std::to_string(id) + "\"><FILE>star.png</FILE><POSITION>" + std::to_string(x) +
               " 300</POSITION></IMAGE>";
    };
    // Stars 21 to 23 are the animated ones and 31 to 33 the still images. The settings map each
    // star_* key to its object id, and the star_time, amplitude, frequency and decay keys tune the
    // animation.
    auto* finish = addAs<gcWindow_GameFinish>(windowXml(
        "TWindow_GameFinish", "GP_Finish",
        star(21, 100) + star(22, 200) + star(23, 300) + "<IMAGE ID=\"31\"/><IMAGE ID=\"32\"/><IMAGE ID=\"33\"/>" +
            label(4, "") + label(9, "Puzzle %d") + label(10, ""),
        "<settings><param key=\"star_one\" value=\"21\"/><param key=\"star_two\" value=\"22\"/>"
        "<param key=\"star_three\" value=\"23\"/><param key=\"star_image_1\" value=\"31\"/>"
        "<param key=\"star_image_2\" value=\"32\"/><param key=\"star_image_3\" value=\"33\"/>"
        "<param key=\"star_time\" value=\"0.2\"/><param key=\"star_amplitude\" value=\"0.3\"/>"
        "<param key=\"star_frequency\" value=\"3\"/><param key=\"star_decay\" value=\"4\"/></settings>"));
    ASSERT_EQ(finish->stars.size(), 3u);
    context.moneyValue = 340;
    // 125 seconds show as 02:05 (2 minutes, 5 seconds). With two errors, star_image_1 (31) is the
    // only still image shown. Label 10 shows the context's money, 340.
    finish->setUp({125.0f, 1, 2, 15});
    auto object = [&](int id) { return finish->gui->root->findChild(id); };
    EXPECT_EQ(object(31)->visible, 1);
    EXPECT_EQ(object(32)->visible, 0);
    EXPECT_EQ(object(33)->visible, 0);
    EXPECT_EQ(finish->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(4)->text, u"02:05");
    EXPECT_EQ(finish->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(10)->text, u"340");

    // Once shown and settled, only star 21 is visible. Stars 22 and 23 stay hidden, so only one
    // star animates.
    windows.show("GP_Finish");
    settle();
    EXPECT_EQ(object(21)->visible, 1);
    EXPECT_EQ(object(22)->visible, 0);
    EXPECT_EQ(object(23)->visible, 0);

    // Reopened for a perfect level: all three, and none left over from before.
    windows.hide("GP_Finish", true);
    settle();
    // A run with no errors shows star_image_3 (33) and hides 31. All three animated stars show
    // once the window settles, so nothing is carried over from the first showing.
    finish->setUp({50.0f, 0, 0, 20});
    windows.show("GP_Finish");
    settle();
    EXPECT_EQ(object(33)->visible, 1);
    EXPECT_EQ(object(31)->visible, 0);
    for (int id : {21, 22, 23}) EXPECT_EQ(object(id)->visible, 1) << id;
}

}  // namespace
