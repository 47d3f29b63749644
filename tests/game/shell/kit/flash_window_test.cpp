// A flashed window shows with its effect and closes by itself once that effect is over.
#include "game/shell/kit/flash_window.h"

#include "engine/gui/windows/window_manager.h"
#include "../menu_fixture.h"

namespace {

using namespace menus_test;

class FlashWindowTest : public MenuTest {};

TEST_F(FlashWindowTest, TheWindowClosesAfterItsShowEffectAndCanFlashAgain) {
    add(windowXml("G_WINDOW_SIMPLE", "GP_FeedBack_Reset", "", "", "SH_FADE"));
    KEZ::KCWindow* window = flashWindow(windows, "GP_FeedBack_Reset");
    ASSERT_NE(window, nullptr);
    frames(2);
    EXPECT_TRUE(shown("GP_FeedBack_Reset"));
    EXPECT_FALSE(window->closing());
    settle();
    EXPECT_FALSE(shown("GP_FeedBack_Reset"));
    EXPECT_EQ(window->onOpenedHook.function, nullptr);  // the hook is spent

    ASSERT_EQ(flashWindow(windows, "GP_FeedBack_Reset"), window);
    frames(2);
    EXPECT_TRUE(shown("GP_FeedBack_Reset"));
    settle();
    EXPECT_FALSE(shown("GP_FeedBack_Reset"));
}

TEST_F(FlashWindowTest, AWindowTheDataLacksFlashesNothing) {
    EXPECT_EQ(flashWindow(windows, "GP_FeedBack_Reset"), nullptr);
}

}  // namespace
