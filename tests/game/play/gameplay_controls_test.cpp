// The controls beside the grid as level play wires them: what the hint and reset-selection
// buttons ask of the game when the player presses them, and the switch's labels in the
// player's language.
#include "game/play/gameplay_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/utf16.h"
#include "engine/gui/widgets/checkbox_interface.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/platform/input.h"
#include "game/play/gameplay.h"
#include "game/shell/start/string_table.h"
#include "play_fixture.h"

using play_fixture::PlayTest;

namespace {

const std::vector<std::string> kPlus = {"..#..", "..#..", "#####", "..#..", "..#.."};

// What the controls asked for, in order.
struct Requests : KIControlWindows {
    std::vector<std::string> log;
    bool showWindow(const std::string& name) override {
        log.push_back("show " + name);
        return true;
    }
    bool flashWindow(const std::string& name) override {
        log.push_back("flash " + name);
        return true;
    }
    void playSound(const std::string& name) override { log.push_back("sound " + name); }
};

class ControlsTest : public PlayTest {
protected:
    void pointAt(int x, int y) {
        stage.screen.input().pointerX = x;
        stage.screen.input().pointerY = y;
    }
};

TEST_F(ControlsTest, OnlyALeftPressOnTheHintButtonSoundsTheHintAndUsesIt) {
    host.items["hint_start"] = 1;
    ASSERT_TRUE(start({kPlus}));
    Requests requests;
    gameplay->controls().setWindows(&requests);

    pointAt(900, 100);  // the hint button's centre
    gameplay->controls().buttonDown(3);
    pointAt(700, 300);  // away from it
    gameplay->controls().buttonDown(1);
    EXPECT_TRUE(requests.log.empty());

    pointAt(900, 100);
    gameplay->controls().buttonDown(1);
    EXPECT_EQ(requests.log, std::vector<std::string>{"sound hint"});
    // The button slides away, then the hint is used.
    EXPECT_EQ(gameplay->hintsUsed, 0);
    settle(0.5f);
    EXPECT_EQ(gameplay->hintsUsed, 1);
    // With no hint left a press sounds nothing.
    gameplay->controls().buttonDown(1);
    EXPECT_EQ(requests.log, std::vector<std::string>{"sound hint"});
}

TEST_F(ControlsTest, TheResetButtonFlashesItsFeedbackOnlyWhileNoSelectionHasBegun) {
    ASSERT_TRUE(start({kPlus}));
    const auto flashes = [&] {
        return std::count(host.windows.begin(), host.windows.end(), "flash GP_FeedBack_Reset");
    };
    pointAt(700, 300);
    gameplay->controls().buttonUp(1);
    EXPECT_EQ(flashes(), 0);  // not over the button
    pointAt(900, 200);        // the reset button's centre
    gameplay->controls().buttonUp(1);
    EXPECT_EQ(flashes(), 1);
    EXPECT_EQ(std::count(host.windows.begin(), host.windows.end(), "GP_FeedBack_Reset"), 0);

    // Once a selection has begun the click resets it instead.
    // (The controls read the pointer from the input, the grid from the drag: away from the
    // button, or the drag's own release would land on it.)
    pointAt(700, 300);
    drag(1, 0, 0, 0, 1);
    ASSERT_TRUE(gameplay->controls().resetSelection().active);
    pointAt(900, 200);
    gameplay->controls().pointerMoved();
    gameplay->controls().buttonUp(1);
    EXPECT_EQ(flashes(), 1);
    EXPECT_FALSE(gameplay->controls().resetSelection().active);
}

// The shipped switch with the shipped string tables: its labels show the table's texts, not
// their keys, in each language, and the switch itself is still the control's check box.
TEST(CheckModeTexts, TheShippedSwitchNamesItsSidesFromTheStringTableOfEachLanguage) {
    const auto resources = std::filesystem::path(TESSALUNE_BINARY_DIR) / "Resources";
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string shipped = read(resources / "data/share/main/other/gameplay_check_mode.xml");
    ASSERT_FALSE(shipped.empty());

    std::map<std::string, std::u16string> fillTexts;
    for (const std::string lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(read(resources / "data" / lang / "strings.xml").c_str()));
        KCStringTable table;
        table.readDocument(document);

        kit::GuiStage stage;
        ASSERT_TRUE(stage.ready());
        play_fixture::addComponents(stage.textures);
        stage.textures.addFile("check_mode.xml", shipped);
        ASSERT_TRUE(KEZ::loadFontList("fonts.xml"));
        play_fixture::FakeHost host;
        host.strings = &table;
        {
            gcGameplay gameplay(host);
            gameplay.loadComponents(play_fixture::componentFiles());
            gcControl_CheckMode& control = gameplay.controls().checkModeControl();
            ASSERT_NE(control.checkBox, nullptr);

            std::vector<std::u16string> shown;
            for (const auto& child : control.gui.root->children) {
                auto* label = dynamic_cast<KEZ::KC_GUI_WLABEL*>(child.get());
                if (label != nullptr) shown.push_back(label->text);
            }
            const std::vector<std::u16string> expected = {
                KEZ::utf8ToUtf16(table.lookup("game_txt_mode_fill")),
                KEZ::utf8ToUtf16(table.lookup("game_txt_mode_cross"))};
            EXPECT_EQ(shown, expected);
            EXPECT_NE(expected[0], u"game_txt_mode_fill");
            EXPECT_NE(expected[1], u"game_txt_mode_cross");
            fillTexts[lang] = expected[0];
        }
        KEZ::clearFontList();
    }
    EXPECT_NE(fillTexts["en"], fillTexts["ru"]);
}

}  // namespace
