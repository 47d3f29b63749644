// Tutorial steps over a real level: which openings finish a step, which are taken back with a
// flash, the actions that advance, replaying the shown step, pausing delayed messages, and
// which tutorial files an edition keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/windows/window_manager.h"
#include "game/play/tutorial.h"
#include "game/puzzle/events.h"
#include "play_fixture.h"

namespace {

using play_fixture::LevelShape;

std::unique_ptr<KEZ::KCWindow> makeStep(std::uintptr_t, const pugi::xml_node& element) {
    if (std::string(element.attribute("_type").value()) != "TWindow_TutorialStep") return nullptr;
    auto window = std::make_unique<gcWindow_TutorialStep>();
    window->loadDescription(element);
    window->computePositions();
    return window;
}

// What the game does for the tutorial: "gameplay" commands reach level play; every command
// is also written down.
class FakeTutorialHost : public KITutorialHost {
public:
    FakeTutorialHost(play_fixture::FakeHost& host, std::unique_ptr<gcGameplay>& gameplay)
        : host_(host), gameplay_(gameplay) {}
    void runCommand(const std::string& text) override {
        commands.push_back(text);
        if (gameplay_) gameplay_->commandText(text);
    }
    KEZ::KCBroadcaster& events() override { return host_.broadcaster; }
    bool startLevel(const std::string& name) override {
        started.push_back(name);
        return true;
    }
    std::vector<std::string> commands;
    std::vector<std::string> started;

private:
    play_fixture::FakeHost& host_;
    std::unique_ptr<gcGameplay>& gameplay_;
};

struct StepParts {
    std::string finish;        // the "finish" element's children
    std::string start;         // "messages_start" items
    std::string end;           // "messages_end" items
    std::string settings;      // extra settings params
};

std::string stepXml(const std::string& name, const StepParts& step) {
    return "<window _type='TWindow_TutorialStep' _name='" + name +
           "' _typeOpen='SH_FADE' _typeClose='SH_FADE' _timeShow='0.1' _timeHide='0.1' _typePos='POS_IN_PIX'"
           " _position='512 700'><GUI><IMAGE ID='9' HOT_SPOT='HS_MID'><FILE>hint.png</FILE><SIZE>100 20</SIZE>"
           "</IMAGE><BUTTON5 ID='2' TEXTURE='button.png'><POSITION>100 0</POSITION></BUTTON5></GUI>"
           "<messages_start>" + step.start + "</messages_start><messages_end>" + step.end +
           "</messages_end>" + (step.finish.empty() ? "" : "<finish>" + step.finish + "</finish>") +
           "<settings><param key='button_next' value='2'/><param key='error_id' value='9'/>"
           "<param key='error_time' value='0.25'/><param key='error_color_start' value='00C8553D'/>"
           "<param key='error_color_end' value='FFC8553D'/>" + step.settings + "</settings></window>";
}

// A 5 x 5 level in a tutorial: the top row filled, the rest empty.
const LevelShape kTopRow{{"#####", ".....", ".....", ".....", "....."}};

class TutorialTest : public play_fixture::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        windows.factory = &makeStep;
        tutorial = std::make_unique<gcTutorial>(windows, tutorialHost);
        gameplay->tutorial = tutorial.get();
    }
    void TearDown() override {
        gameplay->tutorial = nullptr;
        tutorial.reset();
        PlayTest::TearDown();
    }

    // The level's steps, one window each, named "lvl.1", "lvl.2", ...
    void steps(const std::vector<StepParts>& stepList) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < stepList.size(); ++i) {
            const std::string name = "lvl." + std::to_string(i + 1);
            stage.textures.addFile(name + ".xml", stepXml(name, stepList[i]));
            auto* window = dynamic_cast<gcWindow_TutorialStep*>(windows.createWindow(name + ".xml"));
            ASSERT_NE(window, nullptr);
            window->tutorial = tutorial.get();
            names.push_back(name);
        }
        tutorial->steps["lvl"] = names;
    }

    // A frame as the game runs it: level play, the windows, then the queued events.
    void frames(float seconds) {
        clock.runFor(seconds, [&] {
            gameplay->update(clock.delta());
            windows.update();
            host.broadcaster.flush();
        });
    }

    gcWindow_TutorialStep* step(int number) {
        return dynamic_cast<gcWindow_TutorialStep*>(windows.find("lvl." + std::to_string(number)));
    }
    bool shown(int number) {
        const KEZ::KCWindow* window = windows.findShown("lvl." + std::to_string(number));
        return window != nullptr && !window->closing();
    }
    bool flashing(int number) {
        const gcWindow_TutorialStep* window = step(number);
        return window->errorImage != nullptr && window->errorImage->visible != 0 && !window->bots.empty();
    }

    // Starts the level as the game does in a tutorial pack: load, then the first step.
    void startTutorialLevel() {
        ASSERT_TRUE(start(kTopRow));
        // Level play blocks every cell in a tutorial pack; the fixture has no packs, so the
        // steps' own commands decide here.
        tutorial->startStep("lvl", 0);
        frames(0.3f);
    }

    KEZ::KCWindowManager windows;
    FakeTutorialHost tutorialHost{host, gameplay};
    std::unique_ptr<gcTutorial> tutorial;
};

const char* kBlockAllButTwo =
    "<item value='gameplay::process::is_block::true'/><item value='gameplay::process::block::1 0|3 0::false'/>";
const char* kUnblock = "<item value='gameplay::process::is_block::false'/>";

TEST(TutorialFiles, AnEditionKeepsItsOwnFilesAndThoseForEveryEdition) {
    struct Case {
        const char* resource;
        const char* postfix;
        bool kept;
    };
    const Case cases[] = {
        // The pack folder's "_" is not the file's: every plain step of tutorial_basics stays.
        {"tutorial_basics/tutorial/01_first_lines s1.xml", "_pc", true},
        {"tutorial_basics/tutorial/01_first_lines s2_pc.xml", "_pc", true},
        {"tutorial_basics/tutorial/01_first_lines s2_pc.xml", "_mobile", false},
        {"tutorial_basics/tutorial/01_first_lines s2_mobile.xml", "_pc", false},
        {"tutorial_basics/tutorial/01_first_lines s1.xml", "_mobile", true},
        {"s3_pc.xml", "_pc", true},
        {"s3_pc_big.xml", "_pc", false},  // the text up to the first "." must be the postfix
        {"s3_pc", "_pc", true},           // no extension: up to the end
        {"tutorial_basics/tutorial/01_first_lines s3_PC.xml", "_pc", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gcTutorial::keepsFile(c.resource, c.postfix), c.kept) << c.resource << " with " << c.postfix;
    }
}

TEST_F(TutorialTest, TwoCellsFinishTheStepInOneCommandOrInSeveral) {
    for (bool oneCommand : {true, false}) {
        SCOPED_TRACE(oneCommand ? "one drag" : "two clicks");
        steps({{"<elements value='1 0|3 0'/>", "<item value='gameplay::process::is_block::false'/>", ""},
               {"<action value='level_did_complete'/>", "", ""}});
        startTutorialLevel();
        ASSERT_TRUE(shown(1));
        // Another correct opening in between changes nothing.
        click(1, 0, 0);
        frames(0.3f);
        EXPECT_TRUE(cell(0, 0).opened);
        EXPECT_TRUE(shown(1));
        if (oneCommand) {
            drag(1, 1, 0, 3, 0);
        } else {
            click(1, 1, 0);
            frames(0.3f);
            EXPECT_TRUE(shown(1)) << "one of the two cells is not enough";
            click(1, 3, 0);
        }
        frames(0.5f);
        EXPECT_FALSE(shown(1));
        EXPECT_TRUE(shown(2));
        EXPECT_EQ(tutorial->currentStep, 1u);
        tutorial->end();
        frames(0.3f);
        windows.registry.clear();
        tutorial->steps.clear();
    }
}

TEST_F(TutorialTest, ACellStepTakesBackAWrongOpeningWithAFlashAndBlockedCellsFlashWithoutOpening) {
    steps({{"<elements value='1 0|3 0'/>", kBlockAllButTwo, kUnblock}, {}});
    startTutorialLevel();
    gcWindow_TutorialStep& first = *step(1);
    ASSERT_NE(first.errorImage, nullptr);
    EXPECT_EQ(first.errorImage->visible, 0) << "the error image is hidden until needed";

    // Crossing a picture cell the step allows: taken back, flashed, not counted.
    click(2, 1, 0);
    frames(0.3f);
    EXPECT_FALSE(cell(1, 0).opened);
    EXPECT_TRUE(first.errorImage->visible != 0);
    EXPECT_EQ(gameplay->errorsMade, 0);
    EXPECT_TRUE(shown(1));

    // The flash runs from the start colour to the end colour and back, then rests at the start.
    frames(1.0f);
    EXPECT_TRUE(first.bots.empty());
    ASSERT_FALSE(first.errorImage->sprite.mesh.vertices.empty());
    EXPECT_EQ(first.errorImage->sprite.mesh.vertices.at(0).colour, 0x00C8553Du);

    // A press on a cell the step keeps shut: nothing opens, the step flashes.
    click(1, 0, 0);
    EXPECT_TRUE(flashing(1));
    frames(0.3f);
    EXPECT_FALSE(cell(0, 0).opened);
    EXPECT_TRUE(shown(1));

    click(1, 1, 0);
    click(1, 3, 0);
    frames(0.5f);
    EXPECT_TRUE(shown(2));
    // The end messages unblocked the level when the first step left.
    EXPECT_FALSE(cell(0, 0).blocked);
}

TEST_F(TutorialTest, AHintStepTakesBackThePlayersOpeningsAndAdvancesOnTheHint) {
    steps({{"<action value='use_hint'/>", "", ""}, {}});
    startTutorialLevel();
    gameplay->hintsAvailable = 1;
    for (int mode : {1, 2}) {  // a correct fill, then a wrong cross: both are taken back
        click(mode, 2, 0);
        frames(0.3f);
        EXPECT_FALSE(cell(2, 0).opened) << "mode " << mode;
        EXPECT_TRUE(step(1)->errorImage->visible != 0);
        EXPECT_TRUE(shown(1));
    }
    gameplay->useHint();
    frames(3.0f);
    EXPECT_TRUE(shown(2));
    // The cell the hint opened is the game's move: it stays.
    int opened = 0;
    for (int column = 0; column < 5; ++column) opened += cell(column, 0).opened ? 1 : 0;
    EXPECT_EQ(opened, 1);
}

// The hinted cell opens after the hint was reported used, under the next step already: that
// step, waiting for an action or for cells, leaves the hint's opening alone.
TEST_F(TutorialTest, TheStepAfterAHintLeavesTheHintsOwnOpeningAlone) {
    for (const char* next : {"<action value='use_reset'/>", "<elements value='4 4'/>"}) {
        SCOPED_TRACE(next);
        steps({{"<action value='use_hint'/>", "", ""}, {next, "", ""}});
        startTutorialLevel();
        gameplay->hintsAvailable = 1;
        gameplay->useHint();
        frames(3.0f);
        ASSERT_TRUE(shown(2));
        int opened = 0;
        for (int column = 0; column < 5; ++column) opened += cell(column, 0).opened ? 1 : 0;
        EXPECT_EQ(opened, 1) << "the hint's cell was taken back";
        EXPECT_FALSE(step(2)->errorImage->visible != 0) << "the next step flashed";
        // The player's own wrong opening is still taken back.
        click(1, 0, 2);
        frames(0.3f);
        EXPECT_FALSE(cell(0, 2).opened);
        tutorial->end();
        frames(0.3f);
        windows.registry.clear();
        tutorial->steps.clear();
        gameplay->close();
    }
}

TEST_F(TutorialTest, ACompletionStepLeavesCorrectOpeningsAndTakesBackWrongOnes) {
    steps({{"<action value='level_did_complete'/>", "", ""}});
    startTutorialLevel();
    click(1, 0, 0);
    frames(0.3f);
    EXPECT_TRUE(cell(0, 0).opened);
    EXPECT_FALSE(step(1)->errorImage->visible != 0);
    click(1, 0, 1);  // an empty cell filled
    frames(0.3f);
    EXPECT_FALSE(cell(0, 1).opened);
    EXPECT_TRUE(step(1)->errorImage->visible != 0);
    drag(1, 1, 0, 4, 0);
    frames(0.5f);
    EXPECT_TRUE(gameplay->ended);
    // The finish window is about to come: the step is over, and there is no step after it.
    frames(6.0f);
    EXPECT_EQ(host.finishShown, 1);
    EXPECT_FALSE(shown(1));
    EXPECT_EQ(tutorial->currentWindow, nullptr);
    EXPECT_EQ(tutorial->currentName, "lvl") << "a step past the end keeps the level and index";
    tutorial->nextStep();
    EXPECT_EQ(tutorial->currentWindow, nullptr);
}

TEST_F(TutorialTest, StartingTheShownStepReplaysItsMessagesWithoutClosingIt) {
    steps({{"<elements value='1 0|3 0'/>", "<item value='gameplay::process::is_block::true'/>",
            "<item value='gameplay::process::is_block::false'/>"}});
    startTutorialLevel();
    gcWindow_TutorialStep& first = *step(1);
    tutorialHost.commands.clear();
    tutorial->startStep("lvl", 0);
    EXPECT_EQ(tutorialHost.commands,
              (std::vector<std::string>{"gameplay::process::is_block::false", "gameplay::process::is_block::true"}));
    frames(0.3f);
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(windows.findShown("lvl.1"), &first);
    EXPECT_TRUE(cell(0, 0).blocked);
}

TEST_F(TutorialTest, PausingHoldsDelayedMessagesUntilPlayResumes) {
    steps({{"", "<item value='gameplay::control::hint::visible::false' delay='1.0'/>", ""}});
    startTutorialLevel();  // 0.3 s of the delay gone
    gameplay->pause();
    frames(2.0f);
    EXPECT_TRUE(gameplay->controls().hint().visible) << "held while paused";
    gameplay->resume();
    frames(0.5f);
    EXPECT_TRUE(gameplay->controls().hint().visible);
    frames(0.5f);
    EXPECT_FALSE(gameplay->controls().hint().visible);
}

TEST_F(TutorialTest, NextButtonRestartAndCloseMoveTheTutorial) {
    const char* waiting = "<item value='gameplay::process::is_block::true'/>";
    steps({{"", waiting, kUnblock}, {"", waiting, kUnblock}});
    startTutorialLevel();
    step(1)->onClick(2);
    frames(0.3f);
    EXPECT_TRUE(shown(2));
    // A closed step's waiting messages never run.
    gameplay->commandText("gameplay::tutorial::next_step");
    frames(0.3f);
    EXPECT_FALSE(shown(2));
    EXPECT_EQ(tutorial->currentStep, 1u);

    // Restarting the level begins its tutorial again; closing level play ends it.
    gameplay->restart();
    frames(0.3f);
    EXPECT_TRUE(shown(1));
    EXPECT_TRUE(cell(0, 0).blocked);
    gameplay->close();
    frames(0.3f);
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(tutorial->running());
    EXPECT_FALSE(step(1)->listening());
}

}  // namespace
