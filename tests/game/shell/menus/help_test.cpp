// The help in the real game on the real data root: from the options to "Help", from there to
// each topic and back, every page of every topic turned with its texts and pictures in the
// player's language (English and Russian), and the solving topic's tutorial page that leads
// into the tutorial behind the fade while the pages being read do not.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../game_boot.h"
#include "engine/core/utf16.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/widgets/page_number.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "game/shell/game.h"
#include "game/shell/menus/window_help.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "kit/frame_steps.h"
#include "kit/temp_root.h"
#include "kit/window_clicks.h"

namespace {

using namespace std::chrono_literals;

gcContext& context() { return *gConfig().context; }
KEZ::KCWindowManager& windows() { return context().windowManager; }

// The objects of the help windows, as their descriptions number them.
constexpr std::int32_t kClose = 2, kBack = 3, kIndicator = 4, kSolving = 7, kControls = 8,
                       kTips = 9;

// A click on the page indicator's next arrow (it belongs to the indicator, not to the tree).
void clickNextPage(const std::string& window) {
    KEZ::KCWindow* shown = windows().findShown(window);
    ASSERT_NE(shown, nullptr) << window;
    auto* indicator = shown->gui->root->findChildAs<KEZ::KCGUI_PageNumber>(kIndicator);
    ASSERT_NE(indicator, nullptr);
    ASSERT_NE(indicator->next, nullptr);
    const KCTransform at = indicator->next->transform->flattened();
    kit::clickPoint(at.posX + indicator->next->getWidth() * 0.5f,
                    at.posY + indicator->next->getHeight() * 0.5f, indicator->next.get());
}

class HelpScenario : public ::testing::Test {
protected:
    kit::TempRoot user;
    game_boot::Session session;

    void boot(const std::string& lang) {
        ASSERT_TRUE(session.start(user.path(), [&](KCPropertyMap& options) {
            options.setBool("windowed", true);
            options.setString("lang", lang);
        }));
        ASSERT_TRUE(kit::stepUntil(
            [] { return gGamePhase == 1 && kit::windowAtRest(windows(), "Title"); }));
        gcGame& game = *context().game;
        gcPlayer* player = game.createPlayer(u"Ines");
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(context().playerManager.setCurrent(player));
    }
    void TearDown() override { session.stop(); }

    gcWindow_HelpEx* help(const std::string& name) {
        return dynamic_cast<gcWindow_HelpEx*>(windows().find(name));
    }

    void openHelp() {
        context().game->runCommand("windows::open::Options");
        ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Options"));
        kit::clickWindowObject(windows(), "Options", 5);
        ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Help"));
    }

    // Turns `window`'s pages from the first to the last with its arrow (or, without `turn`,
    // looks at them all where they wait), checking on each page that its texts are the string
    // table's (no key left showing) and, on a page shown, that its picture is loaded.
    void readEveryPage(const std::string& window, std::size_t pages, bool turn) {
        gcWindow_HelpEx* topic = help(window);
        ASSERT_NE(topic, nullptr);
        ASSERT_EQ(topic->pages->items.size(), pages) << window;
        EXPECT_EQ(topic->pages->currentPage, 0) << window << " opens on its first page";
        for (std::size_t page = 0; page < pages; ++page) {
            SCOPED_TRACE(window + " page " + std::to_string(page));
            KCPagesItem& item = *topic->pages->items[page];
            ASSERT_NE(item.gui, nullptr);
            auto* text = item.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2);
            ASSERT_NE(text, nullptr);
            const std::string shown = KEZ::utf16ToUtf8(text->text);
            EXPECT_EQ(shown.rfind("help_", 0), std::string::npos)
                << "a key instead of its text: " << shown;
            EXPECT_GT(shown.size(), 40u) << shown;
            auto* picture = item.gui->root->findChildAs<KEZ::KC_GUI_IMAGE>(1);
            ASSERT_NE(picture, nullptr);
            if (!turn) continue;
            EXPECT_NE(picture->getTexture(), nullptr) << "the picture of the page shown is loaded";
            EXPECT_FLOAT_EQ(picture->getWidth(), 320.0f);
            if (page + 1 == pages) break;
            ASSERT_NO_FATAL_FAILURE(clickNextPage(window));
            ASSERT_TRUE(kit::stepUntil(
                [&] {
                    return topic->pages->currentPage == static_cast<std::int32_t>(page + 1) &&
                           topic->pages->slide.bots.empty();
                },
                10s));
        }
    }

    // The walk of the help: every topic from "Help" and from each other, back and out again.
    void walk(bool turnPages) {
        ASSERT_NO_FATAL_FAILURE(openHelp());
        EXPECT_EQ(windows().findShown("Options"), nullptr) << "the help takes the options' place";

        const struct {
            std::int32_t button;
            const char* window;
            std::size_t pages;
        } topics[] = {{kSolving, "Help_Solving", 6},
                      {kControls, "Help_Gameplay", 6},
                      {kTips, "Help_TipsTricks", 4}};
        for (const auto& topic : topics) {
            SCOPED_TRACE(topic.window);
            kit::clickWindowObject(windows(), "Help", topic.button);
            ASSERT_TRUE(kit::waitWindowAtRest(windows(), topic.window));
            EXPECT_EQ(windows().findShown("Help"), nullptr);
            ASSERT_NO_FATAL_FAILURE(readEveryPage(topic.window, topic.pages, turnPages));
            kit::clickWindowObject(windows(), topic.window, kBack);
            ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Help"));
            EXPECT_EQ(windows().findShown(topic.window), nullptr);
        }
        // Topic to topic without the way back, then out to the options.
        kit::clickWindowObject(windows(), "Help", kTips);
        ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Help_TipsTricks"));
        kit::clickWindowObject(windows(), "Help_TipsTricks", kControls);
        ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Help_Gameplay"));
        EXPECT_EQ(windows().findShown("Help_TipsTricks"), nullptr);
        kit::clickWindowObject(windows(), "Help_Gameplay", kClose);
        ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Options"));
        EXPECT_EQ(windows().findShown("Help_Gameplay"), nullptr);
        EXPECT_EQ(windows().findShown("Help"), nullptr);
    }
};

TEST_F(HelpScenario, EveryTopicAndPageInEnglish) {
    boot("en");
    walk(true);
    // The topic buttons are the string table's too.
    auto* label = help("Help")->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(100 + kControls);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, u"Controls");
}

TEST_F(HelpScenario, EveryTopicAndPageInRussian) {
    boot("ru");
    walk(false);
    auto* label = help("Help")->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(100 + kControls);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, u"Управление");
    auto* first =
        help("Help_Solving")->pages->items.front()->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(KEZ::utf16ToUtf8(first->text),
              context().stringTable.lookup("help_txt_solving_clues"));
    EXPECT_EQ(KEZ::utf16ToUtf8(first->text).rfind("Число", 0), 0u) << KEZ::utf16ToUtf8(first->text);
}

TEST_F(HelpScenario, OnlyTheTutorialPageOfSolvingStartsTheTutorialBehindTheFade) {
    boot("en");
    ASSERT_NO_FATAL_FAILURE(openHelp());
    kit::clickWindowObject(windows(), "Help", kSolving);
    ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Help_Solving"));
    gcWindow_HelpEx* solving = help("Help_Solving");
    ASSERT_NE(solving, nullptr);

    // A click on a page being read turns nothing and starts nothing.
    kit::clickPageItem(*solving->pages->items.front());
    kit::stepFrames(30);
    EXPECT_EQ(windows().findShown("Fade_Transition"), nullptr);
    EXPECT_EQ(windows().findShown("Tutorial"), nullptr);
    ASSERT_TRUE(kit::windowAtRest(windows(), "Help_Solving"));

    // The last page invites to the tutorial.
    const auto last = static_cast<std::int32_t>(solving->pages->items.size()) - 1;
    while (solving->pages->currentPage < last) {
        const std::int32_t page = solving->pages->currentPage;
        ASSERT_NO_FATAL_FAILURE(clickNextPage("Help_Solving"));
        ASSERT_TRUE(kit::stepUntil(
            [&] {
                return solving->pages->currentPage == page + 1 &&
                       solving->pages->slide.bots.empty();
            },
            10s));
    }
    KCPagesItem& invitation = *solving->pages->items.back();
    ASSERT_TRUE(invitation.properties.find("tutorial").asBool());
    kit::clickPageItem(invitation);
    // The fade covers the screen first: the help and the title are still there under it.
    ASSERT_TRUE(
        kit::stepUntil([] { return windows().findShown("Fade_Transition") != nullptr; }, 10s));
    EXPECT_NE(windows().findShown("Title"), nullptr);
    ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Tutorial"));
    ASSERT_TRUE(
        kit::stepUntil([] { return windows().findShown("Fade_Transition") == nullptr; }, 10s));
    EXPECT_EQ(windows().findShown("Help_Solving"), nullptr);
    EXPECT_EQ(windows().findShown("Title"), nullptr);
    EXPECT_EQ(windows().findShown("Title_Top"), nullptr);
}

}  // namespace
