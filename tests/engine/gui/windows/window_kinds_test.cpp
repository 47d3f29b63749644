// The engine's ready-made windows with real widgets: the edit box and the confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/linebox.h"
#include "engine/gui/windows/window_confirm.h"
#include "engine/gui/windows/window_editbox.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/gui/widgets/wlabel.h"
#include "kit/frame_clock.h"
#include "kit/gui_assets.h"
#include "kit/gui_stage.h"

namespace {

using namespace KEZ;

// An edit box window opened and closed at once, with a line box, two buttons (3 is OK, clicked at
// 110, 210), an error label (5), and the normal and error text colours in settings.
constexpr const char* kEditbox = R"(<window _type="G_WINDOW_EDITBOX" _name="name" _typeOpen="SH_MOMENTAL"
        _typeClose="SH_MOMENTAL" _typePos="POS_IN_PIX" _position="0 0">
  <GUI>
    <LINEBOX ID="2" TEXTURE="box.png" FONT="block.xml" FONT_TEXTURE="block.png"><POSITION>200 100</POSITION></LINEBOX>
    <BUTTON5 ID="3" TEXTURE="button.png"><POSITION>100 200</POSITION></BUTTON5>
    <BUTTON5 ID="4" TEXTURE="button.png"><POSITION>200 200</POSITION></BUTTON5>
    <WLABEL ID="5" FONT="block.xml" FONT_TEXTURE="block.png" TEXT="taken"><POSITION>200 300</POSITION></WLABEL>
  </GUI>
  <settings text_color="FF00FF00" text_color_error="FFFF0000"/>
</window>)";

// A confirmation whose label holds a %s template; button 4 answers no, and the window closes with
// a fade.
constexpr const char* kConfirm = R"(<window _type="G_WINDOW_CONFIRM" _name="ask" _typeOpen="SH_MOMENTAL"
        _typeClose="SH_FADE" _typePos="POS_IN_PIX" _position="0 0">
  <GUI>
    <WLABEL ID="2" FONT="block.xml" FONT_TEXTURE="block.png" TEXT="Delete %s?"/>
    <BUTTON5 ID="3" TEXTURE="button.png"><POSITION>100 200</POSITION></BUTTON5>
    <BUTTON5 ID="4" TEXTURE="button.png"><POSITION>200 200</POSITION></BUTTON5>
  </GUI>
</window>)";

// Builds only edit box windows and returns null for other types; the confirm tests still get a
// KCWindow_Confirm from the manager.
std::unique_ptr<KCWindow> makeWindow(std::uintptr_t, const pugi::xml_node& element) {
    if (std::string(element.attribute("_type").value()) != "G_WINDOW_EDITBOX") return nullptr;
    auto window = std::make_unique<KCWindow_Editbox>();
    window->loadDescription(element);
    // Positions are computed after the description is loaded.
    window->computePositions();
    return window;
}

class WindowKinds : public ::testing::Test {
protected:
    kit::GuiStage stage;
    kit::FrameClock clock;
    KCWindowManager manager;
    std::vector<std::string> events;
    pugi::xml_document document;

    void SetUp() override {
        ASSERT_TRUE(stage.ready());
        kit::addStrip(stage.textures, "box.png", {0xFF303060u}, 200, 30);
        kit::addStrip(stage.textures, "button.png", {0xFFC00000u, 0xFF00C000u, 0xFF0000C0u, 0xFFC0C000u, 0xFF606060u}, 40, 20);
        kit::addBlockFont(stage.textures, "block.xml", "block.png");
        manager.factory = &makeWindow;
        // The event hook gets a pointer to events through user and appends each event name, such
        // as close.name.
        manager.eventHook.user = reinterpret_cast<std::uintptr_t>(&events);
        manager.eventHook.function = [](std::uintptr_t user, const std::string& event) {
            reinterpret_cast<std::vector<std::string>*>(user)->push_back(event);
        };
    }

    // Loads into the one document the fixture keeps, so each call replaces what it held, then
    // creates the window from its first element.
    KCWindow* add(const char* xml) {
        EXPECT_TRUE(document.load_string(xml));
        return manager.createFromElement(document.first_child());
    }
    KCInput& input() { return stage.screen.input(); }
    // Runs n frames of the clock, updating the manager in each.
    void frames(int n) { clock.run(n, [&] { manager.update(); }); }
    // A full keystroke: keys are aged before each change so the down and the up are each seen
    // fresh, and the typed character goes with the down.
    void key(int virtualKey, char16_t typed) {
        input().ageKeys();
        input().keyDown(virtualKey, false, typed);
        manager.buttonDown(virtualKey);
        input().ageKeys();
        input().keyUp(virtualKey);
        manager.buttonUp(virtualKey);
    }
    // A click at (x, y): a move, then a down and an up of the left button, each passed to the
    // manager.
    void click(int x, int y) {
        input().ageKeys();
        input().pointerMoved(x, y);
        manager.pointerMove();
        input().buttonDown(1);
        manager.buttonDown(1);
        input().ageKeys();
        input().buttonUp(1);
        manager.buttonUp(1);
    }
};

// Collects each call of the edit box's result hook.
struct EditResult {
    std::vector<bool> ok;
    std::vector<std::u16string> texts;
};

TEST_F(WindowKinds, EditBoxRefusesForbiddenCharactersAndValidates) {
    auto* edit = dynamic_cast<KCWindow_Editbox*>(add(kEditbox));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->textBox, nullptr);
    ASSERT_NE(edit->okButton, nullptr);
    ASSERT_NE(edit->errorLabel, nullptr);
    EXPECT_EQ(edit->textColor, 0xFF00FF00u);
    EditResult result;
    edit->resultHook.user = reinterpret_cast<std::uintptr_t>(&result);
    edit->resultHook.function = [](std::uintptr_t u, bool ok, const std::u16string& text) {
        reinterpret_cast<EditResult*>(u)->ok.push_back(ok);
        reinterpret_cast<EditResult*>(u)->texts.push_back(text);
    };
    edit->validator.function = [](std::uintptr_t, const std::u16string& text) { return text != u"bad"; };

    manager.show("name");
    frames(2);
    // After two frames the text box has the keyboard, and OK is disabled on the empty text.
    EXPECT_EQ(edit->textBox->focused, 1);
    EXPECT_EQ(edit->okButton->state, KC_GUI_BUTTON5::kDisabled);

    // Space and full stop are refused, so the text stays empty and no error is shown.
    key(32, u' ');  // forbidden
    key(190, u'.');
    EXPECT_TRUE(edit->textBox->getText().empty());
    EXPECT_EQ(edit->okButton->state, KC_GUI_BUTTON5::kDisabled);
    EXPECT_EQ(edit->errorLabel->visible, 0);  // an empty text shows no error

    // Typing bad, which the validator refuses, keeps OK disabled, shows the error label and
    // colours the text with text_color_error.
    for (char16_t c : std::u16string(u"bad")) key(65, c);
    EXPECT_EQ(edit->okButton->state, KC_GUI_BUTTON5::kDisabled);
    EXPECT_EQ(edit->errorLabel->visible, 1);
    EXPECT_EQ(edit->textBox->fontColor, 0xFFFF0000u);

    // Backspace removes the d and y makes bay, which passes: OK is enabled, the label hidden and
    // the normal colour back.
    key(8, 8);
    key(65, u'y');
    EXPECT_EQ(edit->okButton->state, KC_GUI_BUTTON5::kNormal);
    EXPECT_EQ(edit->errorLabel->visible, 0);
    EXPECT_EQ(edit->textBox->fontColor, 0xFF00FF00u);

    // Clicking OK answers true with the text; the close event comes on the next frame.
    click(110, 210);
    EXPECT_EQ(result.ok, std::vector<bool>{true});
    EXPECT_EQ(result.texts, std::vector<std::u16string>{u"bay"});
    frames(1);
    EXPECT_EQ(events.back(), "close.name");
}

TEST_F(WindowKinds, ConfirmReportsNoAndClosesAfterItsFade) {
    auto* confirm = dynamic_cast<KCWindow_Confirm*>(add(kConfirm));
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(confirm->messageLabel, nullptr);
    struct Answers {
        std::vector<bool> first;
        std::vector<std::int32_t> second;
    } answers;
    confirm->resultHook1.user = reinterpret_cast<std::uintptr_t>(&answers);
    confirm->resultHook1.function = [](std::uintptr_t u, bool yes) { reinterpret_cast<Answers*>(u)->first.push_back(yes); };
    // showConfirm returns the window and takes a second hook that gets an integer answer.
    ASSERT_EQ(manager.showConfirm("ask", reinterpret_cast<std::uintptr_t>(&answers),
                                  [](std::uintptr_t u, std::int32_t a) { reinterpret_cast<Answers*>(u)->second.push_back(a); }),
              confirm);
    // The name replaces %s.
    confirm->setMessage(u"Anna");
    EXPECT_EQ(confirm->messageLabel->text, u"Delete Anna?");
    frames(2);
    // (210, 210) is on button 4: both hooks answer no, false and -1.
    click(210, 210);
    EXPECT_EQ(answers.first, std::vector<bool>{false});
    EXPECT_EQ(answers.second, std::vector<std::int32_t>{-1});
    // The fade keeps the window busy and the close event is not sent yet; 40 frames later it has
    // been.
    EXPECT_EQ(confirm->busy, 1);  // fading out
    EXPECT_NE(events.back(), "close.ask");
    frames(40);
    EXPECT_EQ(events.back(), "close.ask");
}

TEST_F(WindowKinds, EditBoxKeepsTheKeysAfterAPressSlidesOffOk) {
    auto* edit = dynamic_cast<KCWindow_Editbox*>(add(kEditbox));
    ASSERT_NE(edit, nullptr);
    manager.show("name");
    frames(2);
    key(65, u'a');
    ASSERT_EQ(edit->okButton->state, KC_GUI_BUTTON5::kNormal);

    // Press OK, slide off it and let go: no click, and the sibling's press must not take the
    // keyboard away from the box for good.
    input().ageKeys();
    // Press on OK, then move to (600, 600) and let go there.
    input().pointerMoved(110, 210);
    manager.pointerMove();
    input().buttonDown(1);
    manager.buttonDown(1);
    input().ageKeys();
    input().pointerMoved(600, 600);
    manager.pointerMove();
    input().buttonUp(1);
    manager.buttonUp(1);
    frames(1);

    // The box still takes keys, and a click on the box itself does not take them away either.
    key(66, u'b');
    EXPECT_EQ(edit->textBox->getText(), u"ab");
    click(210, 100);  // a click on the box itself
    key(67, u'c');
    EXPECT_EQ(edit->textBox->getText(), u"abc");
}

// Enter may come while the last letter is still held: OK follows the text as soon as the
// letter is typed, and OK on a text the validator refuses leaves the box open and answers
// nothing (no player made behind the player's back, and the label says why).
TEST_F(WindowKinds, EditBoxOkFollowsTheTextAsItIsTyped) {
    auto* edit = dynamic_cast<KCWindow_Editbox*>(add(kEditbox));
    ASSERT_NE(edit, nullptr);
    EditResult result;
    edit->resultHook.user = reinterpret_cast<std::uintptr_t>(&result);
    edit->resultHook.function = [](std::uintptr_t u, bool ok, const std::u16string& text) {
        reinterpret_cast<EditResult*>(u)->ok.push_back(ok);
        reinterpret_cast<EditResult*>(u)->texts.push_back(text);
    };
    edit->validator.function = [](std::uintptr_t, const std::u16string& text) { return text != u"bad"; };
    manager.show("name");
    frames(2);
    key(66, u'b');
    key(65, u'a');
    ASSERT_EQ(edit->okButton->state, KC_GUI_BUTTON5::kNormal);
    input().ageKeys();
    // The d key goes down without coming up; the text becomes bad at once, so OK is disabled
    // before the key is released.
    input().keyDown(68, false, u'd');  // "bad", the key still down
    manager.buttonDown(68);
    EXPECT_EQ(edit->okButton->state, KC_GUI_BUTTON5::kDisabled);
    EXPECT_EQ(edit->errorLabel->visible, 1);
    // Calling onClick for OK directly while the text is refused answers nothing, and the window
    // stays open.
    edit->onClick(3);  // OK pressed all the same
    EXPECT_TRUE(result.ok.empty());
    frames(2);
    EXPECT_EQ(edit->isOpen, 1);
    EXPECT_TRUE(std::find(events.begin(), events.end(), "close.name") == events.end());

    input().ageKeys();
    // After the key comes up, the text is fixed to bay and OK succeeds; the earlier refusal left
    // no entry.
    input().keyUp(68);
    manager.buttonUp(68);
    key(8, 8);
    key(89, u'y');
    edit->onClick(3);
    EXPECT_EQ(result.texts, std::vector<std::u16string>{u"bay"});
}

TEST_F(WindowKinds, ConfirmShowsABadTranslationHarmlessly) {
    auto* confirm = dynamic_cast<KCWindow_Confirm*>(add(kConfirm));
    ASSERT_NE(confirm, nullptr);
    // A template full of format specifiers: only the first %s is replaced and the rest stay as
    // written.
    confirm->messageTemplate = u"%d pieces of %s: %s %n%99999999999d";
    confirm->setMessage(u"Anna");
    EXPECT_EQ(confirm->messageLabel->text, u"%d pieces of Anna: %s %n%99999999999d");
}

}  // namespace
