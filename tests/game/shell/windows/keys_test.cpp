// Escape, Enter and the full-screen keys over the menu windows.
#include "engine/gui/windows/window_confirm.h"
#include "game/shell/windows/menu_keys.h"
#include "game/shell/kit/name_entry.h"
#include "../menu_fixture.h"

namespace {

using namespace menus_test;

// Registers a fade window, the name edit box, a momentary confirm dialog "Ask" with label 2 and
// buttons 3 and 4, and the in-game menu "GP_Menu" with button 1.
class KeysTest : public MenuTest {
protected:
    // Holds each confirm answer in order; the tests expect -1 for No and 1 for Yes.
    std::vector<std::int32_t> answers;
    void SetUp() override {
        MenuTest::SetUp();
        add(kFadeXml);
        add(editBoxXml());
        add(windowXml("G_WINDOW_CONFIRM", "Ask", label(2, "sure?") + button(3, 100, 300) + button(4, 200, 300), "",
                      "SH_MOMENTAL"));
        add(windowXml("TWindow_GameMenu", "GP_Menu", button(1, 100, 100)));
    }
    void ask() {
        // The vector's address travels as an integer user value and the callback casts it back to
        // append the answer. This only works while the fixture, and so the vector, is still alive.
        windows.showConfirm("Ask", reinterpret_cast<std::uintptr_t>(&answers),
                            [](std::uintptr_t user, std::int32_t answer) {
                                reinterpret_cast<std::vector<std::int32_t>*>(user)->push_back(answer);
                            });
        // Two frames run so that the dialog is up before any key is pressed.
        frames(2);
    }
    // Returns whether handleMenuKey consumed the key; alt marks the Alt modifier as held.
    bool press(std::int32_t code, bool alt = false) { return handleMenuKey(context, code, alt); }
};

TEST_F(KeysTest, EscapeSaysNoAndEnterSaysYesToTheTopDialog) {
    ask();
    EXPECT_TRUE(press(GEMenuKey::Escape));
    settle();
    EXPECT_FALSE(shown("Ask"));
    ask();
    EXPECT_TRUE(press(GEMenuKey::Enter));
    settle();
    EXPECT_EQ(answers, (std::vector<std::int32_t>{-1, 1}));
}

TEST_F(KeysTest, EnterDoesNotAcceptARefusedName) {
    // "anna" differs from the existing "Anna" only in case and is refused, so Enter keeps the edit
    // box open and adds no player.
    context.players = {u"Anna"};
    showNameEntry(context, GENameEntry::Play);
    settle();
    typeText(u"anna");
    press(GEMenuKey::Enter);
    settle();
    EXPECT_TRUE(shown("Players_EditBox"));
    EXPECT_EQ(context.players.size(), 1u);
    // After this key and the extra letter, the name is accepted and a second player is added.
    key(8, 8);
    typeText(u"x");
    press(GEMenuKey::Enter);
    settle();
    EXPECT_FALSE(shown("Players_EditBox"));
    EXPECT_EQ(context.players.size(), 2u);
}

TEST_F(KeysTest, EscapePausesAPlayedLevelAndResumesFromThePauseMenu) {
    // With no dialog open and no level being played, Escape is not consumed.
    EXPECT_FALSE(press(GEMenuKey::Escape));  // nothing to back out of
    context.playing = true;
    EXPECT_TRUE(press(GEMenuKey::Escape));
    EXPECT_TRUE(shown("GP_Menu"));
    EXPECT_TRUE(context.called("gameplay::pause"));
    settle();
    press(GEMenuKey::Escape);
    settle();
    EXPECT_FALSE(shown("GP_Menu"));
    EXPECT_TRUE(context.called("gameplay::resume"));
}

TEST_F(KeysTest, KeysWaitWhileTheFadeIsOnScreen) {
    ask();
    // While the fade window is shown, Escape is still reported as handled, but the dialog stays
    // open and no answer is recorded.
    windows.show("Fade_Transition");
    EXPECT_TRUE(press(GEMenuKey::Escape));
    settle();
    EXPECT_TRUE(shown("Ask"));
    EXPECT_TRUE(answers.empty());
}

TEST_F(KeysTest, FullScreenKeysToggleAndSaveTheSetting) {
    // F11 and Alt+Enter each flip fullscreenValue. Each flip posts "post 2" and calls saveAll
    // once, so two toggles give two of each.
    EXPECT_TRUE(press(GEMenuKey::F11));
    EXPECT_TRUE(context.fullscreenValue);
    EXPECT_TRUE(press(GEMenuKey::Enter, true));
    EXPECT_FALSE(context.fullscreenValue);
    EXPECT_EQ(context.count("post 2"), 2);
    EXPECT_EQ(context.count("saveAll"), 2);
}

}  // namespace

// Escape with no dialog open goes back one step: from a level list to the packs (as the
// sidebar's back button), and on the title it asks to quit. The shop closes like a dialog.
TEST_F(KeysTest, EscapeGoesBackOneStepAndAsksToQuitOnTheTitle) {
    add(windowXml("G_WINDOW_SIMPLE", "Levels", ""));
    add(windowXml("G_WINDOW_SIMPLE", "Packs", ""));
    add(windowXml("WindowSidebar", "Sidebar", button(5, 10, 700)));
    add(windowXml("GG_WINDOW_TITLE", "Title", button(1, 100, 100) + button(2, 200, 100) + button(3, 300, 100)));
    add(windowXml("G_WINDOW_CONFIRM", "Confirm_Exit", label(2, "quit?") + button(3, 100, 300) + button(4, 200, 300)));
    context.players = {u"Anna"};
    context.current = 0;

    windows.show("Sidebar");
    windows.show("Levels");
    settle();
    // With the sidebar shown, Escape replaces Levels with Packs.
    EXPECT_TRUE(press(GEMenuKey::Escape));
    settle();
    EXPECT_FALSE(shown("Levels"));
    EXPECT_TRUE(shown("Packs"));

    windows.hide("Sidebar");
    windows.hide("Packs");
    windows.show("Title");
    settle();
    // On the title, Escape opens Confirm_Exit. A second Escape answers No, so the title stays and
    // quit is never called.
    EXPECT_TRUE(press(GEMenuKey::Escape));
    settle();
    EXPECT_TRUE(shown("Confirm_Exit"));
    EXPECT_TRUE(press(GEMenuKey::Escape));  // "No": the title stays
    settle();
    EXPECT_FALSE(shown("Confirm_Exit"));
    EXPECT_TRUE(shown("Title"));
    EXPECT_FALSE(context.called("quit"));
}
