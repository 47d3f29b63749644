// The options window: volumes follow the sliders, cancel restores the stored values, full
// screen is not offered on a small desktop, and nothing happens without a player.
#include "engine/gui/widgets/checkbox_interface.h"
#include "engine/gui/widgets/simple_slider.h"
#include "game/shell/menus/window_options.h"
#include "../menu_fixture.h"

namespace {

using namespace menus_test;

// Each test starts from the same Options window: OK at x 100 and cancel at x 200 on row 500, check
// boxes 7 and 8 at rows 300 and 350, sliders 9 and 10 at rows 100 and 200, and label 11. The
// context holds one current player and stored volumes of 0.6 and 0.2, so every test can tell a
// changed value from a kept one.
class OptionsTest : public MenuTest {
protected:
    gcWindow_Options* options = nullptr;
    void SetUp() override {
        MenuTest::SetUp();
        // The check boxes name check.png as their texture, so a strip of five 20 by 20 frames is
        // added before the window's XML is read.
        kit::addStrip(stage.textures, "check.png", {0xFF111111u, 0xFF222222u, 0xFF333333u, 0xFF444444u, 0xFF555555u}, 20, 20);
        // Every slider is centred at x 300, which the runner position in the drag test depends on.
        auto slider = [](int id, int y) {
            return "<SIMPLESLIDER ID=\"" + std::to_string(id) + "\" PROGRESS=\"track.png\" RUNNER=\"runner.png\"><POSITION>300 " +
                   std::to_string(y) + "</POSITION></SIMPLESLIDER>";
        };
        auto check = [](int id, int y) {
            return "<CHECKBOX ID=\"" + std::to_string(id) + "\" TEXTURE=\"check.png\"><POSITION>300 " + std::to_string(y) +
                   "</POSITION></CHECKBOX>";
        };
        // The window is kept typed so that slider() and object() can look up its children by ID.
        options = addAs<gcWindow_Options>(windowXml(
            "GG_WINDOW_OPTIONS", "Options",
            button(3, 100, 500) + button(4, 200, 500) + check(7, 300) + check(8, 350) + slider(9, 100) + slider(10, 200) +
                label(11, "full screen", 200, 300)));
        context.players = {u"Anna"};
        context.current = 0;
        context.music = 0.2f;
        context.sound = 0.6f;
    }
    KEZ::KC_GUI_SIMPLE_SLIDER* slider(int id) { return options->gui->root->findChildAs<KEZ::KC_GUI_SIMPLE_SLIDER>(id); }
    KEZ::KC_GUI_OBJECT* object(int id) { return options->gui->root->findChild(id); }
};

TEST_F(OptionsTest, DraggingTheMusicSliderChangesTheVolumeAtOnceAndCancelRestoresIt) {
    windows.show("Options");
    settle();
    // Showing the window loads the stored volumes into the sliders: slider 10 carries the music
    // and slider 9 the sound.
    EXPECT_FLOAT_EQ(slider(10)->value, 0.2f);
    EXPECT_FLOAT_EQ(slider(9)->value, 0.6f);

    // Drag the music runner to the right end of its track.
    const float runnerX = 300.0f - slider(10)->travel * 0.5f + slider(10)->travel * 0.2f;
    moveTo(static_cast<int>(runnerX), 200);
    // The press goes to the input state and also to the window manager, so that the slider sees a
    // held button while the mouse moves.
    input().buttonDown(1);
    windows.buttonDown(1);
    moveTo(360, 200);
    // The volume changes during the drag itself, before the button is released, and a "post 1"
    // message goes out with it.
    EXPECT_GT(context.music, 0.5f);
    EXPECT_TRUE(context.called("post 1"));
    input().ageKeys();
    input().buttonUp(1);
    windows.buttonUp(1);
    const float dragged = context.music;
    // The count of calls so far marks where cancel begins, so that only the calls made after it
    // are checked.
    const std::size_t before = context.calls.size();

    click(210, 510);  // cancel
    settle();
    EXPECT_FLOAT_EQ(context.music, 0.2f);
    EXPECT_FLOAT_EQ(context.sound, 0.6f);
    EXPECT_FALSE(shown("Options"));
    // No message on cancel: the sound keeps the dragged level until the next application.
    for (std::size_t i = before; i < context.calls.size(); ++i) EXPECT_NE(context.calls[i].rfind("post", 0), 0u);
    EXPECT_GT(dragged, 0.5f);
}

TEST_F(OptionsTest, OkSavesAndCheckBoxesPostTheirMessages) {
    // Full screen starts off, so the first click is seen to turn it on.
    context.fullscreenValue = false;
    windows.show("Options");
    settle();
    click(300, 300);  // full screen on
    EXPECT_TRUE(context.fullscreenValue);
    EXPECT_TRUE(context.called("post 2"));
    click(300, 350);  // game cursor off
    EXPECT_FALSE(context.cursor);
    EXPECT_TRUE(context.called("post 3"));
    click(110, 510);
    EXPECT_TRUE(context.called("saveAll"));
}

TEST_F(OptionsTest, SmallDesktopHidesTheFullScreenChoice) {
    // On an 800 by 600 desktop the full-screen box is both hidden and disabled, and its label is
    // hidden. Showing the window again on 1920 by 1080 brings them back, so the check runs on each
    // show.
    context.desktopW = 800;
    context.desktopH = 600;
    windows.show("Options");
    settle();
    EXPECT_EQ(object(7)->visible, 0);
    EXPECT_EQ(object(7)->enabled, 0);
    EXPECT_EQ(object(11)->visible, 0);
    windows.hide("Options");
    settle();
    context.desktopW = 1920;
    context.desktopH = 1080;
    windows.show("Options");
    settle();
    EXPECT_EQ(object(7)->visible, 1);
    EXPECT_EQ(object(11)->visible, 1);
}

TEST_F(OptionsTest, WithoutAPlayerTheControlsChangeNothing) {
    // A current index of -1 means there is no player, so the check boxes post nothing and cancel
    // leaves the music at 0.2.
    context.current = -1;
    windows.show("Options");
    settle();
    click(300, 300);
    click(300, 350);
    EXPECT_FALSE(context.called("post 2"));
    EXPECT_FALSE(context.called("post 3"));
    click(210, 510);
    EXPECT_FLOAT_EQ(context.music, 0.2f);
}

}  // namespace
