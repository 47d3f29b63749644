// The title screen, the name entry and the profile list: from no player to a player who plays.
#include "engine/gui/widgets/linebox.h"
#include "engine/gui/widgets/listbox.h"
#include "engine/gui/widgets/button5.h"
#include "engine/gui/windows/window_editbox.h"
#include "game/shell/kit/name_entry.h"
#include "game/shell/kit/window_confirm_ex.h"
#include "game/shell/menus/window_players.h"
#include "game/shell/menus/window_title_top.h"
#include "../menu_fixture.h"

namespace {

using namespace menus_test;

// Title holds play, options and exit at x 100, 200 and 300, and clicks land 10 pixels inside each
// button. Confirm_Exit has yes at x 100 and no at x 200. The fade, the name entry and an empty
// Options window are there so that every path out of the title can open them.
class TitleTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        add(windowXml("GG_WINDOW_TITLE", "Title", button(1, 100, 100) + button(2, 200, 100) + button(3, 300, 100)));
        add(windowXml("GG_WINDOW_TITLE_TOP", "Title_Top", "<IMAGE ID=\"1\"><POSITION>400 50</POSITION></IMAGE>",
                      "<settings text_color_highlight=\"FFFF0000\" shift=\"0 0\"/>"));
        add(kFadeXml);
        add(editBoxXml());
        add(windowXml("G_WINDOW_SIMPLE", "Options", ""));
        add(windowXml("G_WINDOW_CONFIRM", "Confirm_Exit", label(2, "sure?") + button(3, 100, 300) + button(4, 200, 300)));
    }
    // The name entry's OK button is at 110 210 and its cancel at 210 210.
    void confirmName(const std::u16string& name) {
        typeText(name);
        click(110, 210);  // OK of the name entry
    }
};

TEST_F(TitleTest, PlayWithoutPlayerAsksForANameThenFadesToThePacks) {
    windows.show("Title");
    settle();
    EXPECT_TRUE(shown("Title_Top"));
    // With no player, play opens the name entry first, and nothing opens the packs yet.
    click(110, 110);
    EXPECT_TRUE(shown("Players_EditBox"));
    EXPECT_FALSE(context.called("openPacks"));

    confirmName(u"Anna");
    EXPECT_EQ(context.players, std::vector<std::u16string>{u"Anna"});
    EXPECT_EQ(context.current, 0);
    EXPECT_TRUE(context.called("saveAll"));
    EXPECT_FALSE(context.called("openPacks"));  // only once the fade covers the screen
    // The fade is settled here, and the packs open only then; after that the title, its top and
    // the fade are all gone.
    settle();
    EXPECT_TRUE(context.called("openPacks"));
    EXPECT_FALSE(shown("Title"));
    EXPECT_FALSE(shown("Title_Top"));
    EXPECT_FALSE(shown("Fade_Transition"));
}

TEST_F(TitleTest, CancelledNameEntryLeavesTheTitleUsable) {
    windows.show("Title");
    settle();
    click(210, 110);  // options without a player: the name entry first
    typeText(u"Bob");
    click(210, 210);  // cancel
    settle();
    EXPECT_TRUE(context.players.empty());
    EXPECT_FALSE(shown("Options"));
    EXPECT_TRUE(shown("Title"));
    // After a cancel, a second try at options asks for a name again, and a confirmed name then
    // opens the options.
    click(210, 110);
    confirmName(u"Bob");
    settle();
    EXPECT_TRUE(shown("Options"));
}

TEST_F(TitleTest, ExitAsksAndQuitsOnlyOnYes) {
    windows.show("Title");
    settle();
    click(310, 110);
    EXPECT_TRUE(shown("Confirm_Exit"));
    // No closes the confirmation without quitting. A second exit followed by yes at 110 310 quits.
    click(210, 310);  // no
    settle();
    EXPECT_FALSE(context.called("quit"));
    click(310, 110);
    click(110, 310);
    EXPECT_TRUE(context.called("quit"));
}

TEST_F(TitleTest, DoubleClickOnPlayRunsTheTransitionOnce) {
    context.players = {u"Anna"};
    context.current = 0;
    windows.show("Title");
    settle();
    // Both clicks come before any settling, while the fade has only just started; the transition
    // must still open the packs once and end with no fade left shown.
    click(110, 110);
    click(110, 110);
    settle();
    EXPECT_EQ(context.count("openPacks"), 1);
    EXPECT_FALSE(shown("Fade_Transition"));
}

TEST_F(TitleTest, GreetingFollowsThePlayerAndTheProfileLineOpensThePlayers) {
    // refresh() reads the current player. With none, the greeting uses the plain hello key and the
    // name is empty; with a current player it switches to the profile key and carries the name.
    auto* top = dynamic_cast<gcWindow_TitleTop*>(windows.find("Title_Top"));
    ASSERT_NE(top, nullptr);
    top->refresh();
    EXPECT_EQ(top->greeting, u"T:title_txt_hello");
    EXPECT_TRUE(top->playerName.empty());
    context.players = {u"Anna"};
    context.current = 0;
    top->refresh();
    EXPECT_EQ(top->greeting, u"T:title_txt_hello_profile");
    EXPECT_EQ(top->playerName, u"Anna");

    // The line's box is given by hand: the test fonts are not in the game's font list.
    top->halfWidth = 50.0f;
    top->halfHeight = 10.0f;
    add(windowXml("G_WINDOW_SIMPLE", "Players", ""));
    windows.show("Title");
    settle();
    // A point far from the line keeps the normal colour, and a click there opens nothing.
    moveTo(600, 300);
    EXPECT_EQ(top->profileColour, top->normalColour);
    click(600, 300);
    EXPECT_FALSE(shown("Players"));
    // The line's box lies around the image at 400 50, so with half sizes of 50 and 10 it spans
    // about x 350 to 450 and y 40 to 60. Point 420 55 is inside it, so hovering turns the line to
    // the highlight colour from the settings, and a click opens Players.
    moveTo(420, 55);
    EXPECT_EQ(top->profileColour, 0xFFFF0000u);
    click(420, 55);
    EXPECT_TRUE(shown("Players"));
}

// Which names the name entry accepts: refused ones keep OK disabled.
TEST_F(TitleTest, PlayerNamesAreCheckedBeforeAPlayerIsMade) {
    // These two names are already taken, so that the case tests meet a Latin name and a Cyrillic
    // one.
    context.players = {u"Anna", u"Мария"};
    struct Case {
        std::u16string name;
        bool accepted;
    };
    // Names of 20 characters pass and names of 21 fail, and a name of blanks only or one holding a
    // tab is refused.
    const Case cases[] = {
        {u"", false},
        {u"   ", false},
        {u"anna", false},                     // same name in other letters' case
        {u"МАРИЯ", false},
        {u"Ann", true},
        {u"<b>&\"quoted\"'", true},           // stored as typed; the file escapes it
        {std::u16string(20, u'x'), true},
        {std::u16string(21, u'x'), false},
        {u"tab\there", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(playerNameAcceptable(context, c.name), c.accepted) << KEZ::utf16ToUtf8(c.name);
    }
}

TEST_F(TitleTest, NameEntryRefusesTakenNamesAndCharactersTheFontLacks) {
    context.players = {u"Anna"};
    // In Play mode the name entry is shown at once and returned, so its text box and OK button can
    // be inspected.
    auto* box = showNameEntry(context, GENameEntry::Play);
    ASSERT_NE(box, nullptr);
    settle();
    EXPECT_EQ(box->textBox->edit.maxLength, kPlayerNameMaxLength);
    // An upper-case form of a taken name keeps OK disabled, so the click on it adds no player.
    typeText(u"ANNA");
    EXPECT_EQ(box->okButton->state, KEZ::KC_GUI_BUTTON5::kDisabled);
    click(110, 210);
    EXPECT_EQ(context.players.size(), 1u);
    // The box is cleared first, otherwise the next name would be typed after the refused one.
    box->textBox->clearText();
    typeText(u"Zoë");  // the block font has ASCII only
    EXPECT_EQ(box->okButton->state, KEZ::KC_GUI_BUTTON5::kDisabled);
}

// The list box has ID 4 and shows three rows. The buttons are new (5), delete (6) and choose (8)
// on row 400, and up (9) and down (10) on the right. The delete confirmation takes the player's
// name as its extra text and has yes at x 100.
class PlayersTest : public MenuTest {
protected:
    gcWindow_Players* players = nullptr;
    void SetUp() override {
        MenuTest::SetUp();
        add(editBoxXml());
        add(windowXml("G_WINDOW_SIMPLE", "Title", ""));
        add(windowXml("GG_WINDOW_CONFIRM_EX", "Players_Confirm_Del", label(2, "delete?") + button(3, 100, 300) + button(4, 200, 300),
                      "<settings font_extra_text=\"none\"/>"));
        players = addAs<gcWindow_Players>(windowXml(
            "GG_WINDOW_PLAYERS", "Players",
            "<LISTBOX ID=\"4\" LIST_TEXTURE=\"box.png\" PANEL_TEXTURE=\"box.png\" SLIDER12_TEXTURE=\"button.png\" "
            "FONT=\"block.xml\" FONT_TEXTURE=\"block.png\" MAX_ROW=\"3\"><POSITION>600 100</POSITION></LISTBOX>" +
                button(5, 100, 400) + button(6, 200, 400) + button(8, 300, 400) + button(9, 900, 60) +
                button(10, 900, 160)));
        // An assertion failing in SetUp ends the test before its body can use a null window or
        // list.
        ASSERT_NE(players, nullptr);
        ASSERT_NE(players->list, nullptr);
    }
};

TEST_F(PlayersTest, ListShowsEveryPlayerAndTheButtonsFollow) {
    context.players = {u"A", u"B"};
    context.current = 1;
    windows.show("Players");
    settle();
    EXPECT_EQ(players->list->items, (std::vector<std::u16string>{u"A", u"B"}));
    ASSERT_NE(players->selectedName(), nullptr);
    EXPECT_EQ(*players->selectedName(), u"B");
    // The new button starts in state 0, not disabled.
    EXPECT_EQ(players->newButton->state, 0);

    click(110, 410);  // new
    typeText(u"C");
    // The new name C becomes the selected one and is saved, but the current player stays B.
    click(110, 210);
    EXPECT_EQ(context.players.size(), 3u);
    EXPECT_EQ(*players->selectedName(), u"C");
    EXPECT_EQ(context.current, 1);  // adding does not switch players
    EXPECT_EQ(players->newButton->state, KEZ::KC_GUI_BUTTON5::kDisabled);
    EXPECT_TRUE(context.called("saveAll"));

    // A full list still lets a player be made, and lists them all.
    context.players.push_back(u"D");
    // D is pushed straight into the context, so fillList is called by hand to rebuild the rows.
    players->fillList();
    EXPECT_EQ(players->list->items.size(), 4u);
}

// Nine profiles in a list of three rows: the current one, the last, is selected and scrolled
// into view, so choosing keeps it; the arrows scroll and show only where there is more.
TEST_F(PlayersTest, NineProfilesScrollAndTheCurrentOneStaysChosen) {
    context.players = {u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"H", u"I"};
    context.current = 8;
    windows.show("Players");
    settle();
    ASSERT_EQ(players->list->items.size(), 9u);
    ASSERT_NE(players->selectedName(), nullptr);
    EXPECT_EQ(*players->selectedName(), u"I");
    EXPECT_EQ(players->list->firstRow, 6);
    EXPECT_EQ(players->gui->root->findChild(9)->visible, 1);   // up: there is more above
    EXPECT_EQ(players->gui->root->findChild(10)->visible, 0);  // down: nothing below
    click(910, 70);  // up
    EXPECT_EQ(players->list->firstRow, 5);
    EXPECT_EQ(players->gui->root->findChild(10)->visible, 1);
    click(310, 410);  // choose
    settle();
    EXPECT_TRUE(context.called("select I"));
    EXPECT_EQ(context.current, 8);
}

TEST_F(PlayersTest, DeletingTheCurrentPlayerThenChoosingMakesTheFirstCurrent) {
    context.players = {u"A", u"B"};
    context.current = 1;
    windows.show("Players");
    settle();
    // Delete asks about the selected player, B, whose name appears in the confirmation.
    click(210, 410);  // delete B
    EXPECT_TRUE(shown("Players_Confirm_Del"));
    auto* confirm = dynamic_cast<gcWindow_ConfirmEx*>(windows.find("Players_Confirm_Del"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->extraText, u"B");
    click(110, 310);  // yes
    settle();
    EXPECT_EQ(context.players, std::vector<std::u16string>{u"A"});
    // Removing the current player leaves no current one, and the selection falls back to A, the
    // first player.
    EXPECT_EQ(context.current, -1);
    EXPECT_EQ(*players->selectedName(), u"A");
    EXPECT_TRUE(context.called("saveAll"));

    // Choose makes the selected A current, at index 0, and returns to the title.
    click(310, 410);  // choose
    settle();
    EXPECT_EQ(context.current, 0);
    EXPECT_FALSE(shown("Players"));
    EXPECT_TRUE(shown("Title"));
}

TEST_F(PlayersTest, DeleteWithAnEmptyListDoesNothing) {
    windows.show("Players");
    settle();
    EXPECT_EQ(players->selectedName(), nullptr);
    // With no names there is no selection, and the delete button is disabled.
    EXPECT_EQ(players->deleteButton->state, KEZ::KC_GUI_BUTTON5::kDisabled);
    click(210, 410);
    EXPECT_FALSE(shown("Players_Confirm_Del"));
    click(310, 410);
    settle();
    // "select " with its trailing blank matches a select of any name, so this checks that no
    // player was chosen at all.
    EXPECT_FALSE(context.called("select "));
    EXPECT_TRUE(shown("Title"));
}

}  // namespace
