// The game keeps its own rules across players, saves and dialogs: hints an edition does not
// give are neither given nor sold, lives are fresh when a player is loaded, leaving a puzzle
// costs no life while starting over says it does, a second chance without the coins says so,
// the options' cancel keeps a choice of this run out of the settings, a deleted player is
// greeted no more, and an unreadable players.xml is told in a window of the game.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/utf16.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_confirm.h"
#include "game/play/gameplay.h"
#include "game/puzzle/events.h"
#include "game/puzzle/pack.h"
#include "game/puzzle/pack_manager.h"
#include "game/services/lives.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/lists/window_shop.h"
#include "game/shell/menus/window_title_top.h"
#include "game/shell/menus/window_trophy_get.h"
#include "game_run.h"
#include "kit/run_command.h"
#include "kit/temp_root.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using game_run::DataRoot;
using game_run::GameRun;
using game_run::loseTheLevel;
using game_run::startFirstPuzzle;

// players.xml with one player "Rin": five lives at most, `lives` of them left, the missing
// ones lost `ago` seconds before now (one period apart), 3 mistakes allowed, `money` coins.
std::string playersXml(int lives, std::int64_t ago, int money = 0) {
    std::string schedule;
    const std::int64_t now = gcLives::now();
    for (int k = 0; k < 5 - lives; ++k) {
        schedule += "<lost_name value=\"" + std::to_string(now - ago + 1800 * k) + "\"/>";
    }
    return "<Players current=\"Rin\"><player name=\"Rin\" sound_volume=\"0\" music_volume=\"0\" "
           "passed_tutorial=\"true\""
           " game_cursor=\"false\" inapp_bought=\"false\"><playeritems><item name=\"life\" "
           "count=\"5\"/>"
           "<item name=\"error\" count=\"3\"/><item name=\"hint_start\" count=\"1\"/></playeritems>"
           "<levels><level name=\"tutorial_basics.01_first_lines\"><param key=\"stars\" "
           "value=\"3\"/></level></levels>"
           "<health increment=\"" +
           std::string(lives < 5 ? "true" : "false") + "\" count=\"" + std::to_string(lives) +
           "\" countdown=\"600\" time_refill_heart=\"1800\">" + schedule +
           "</health><statistic><param key=\"money\" value=\"" + std::to_string(money) +
           "\"/></statistic></player></Players>";
}

void writePlayers(const kit::TempRoot& user, const std::string& xml) {
    user.write("Lumigrove/Tessalune/players.xml", xml);
}

std::string labelOf(KEZ::KCWindow* window, std::int32_t number) {
    auto* label =
        window != nullptr ? window->gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(number) : nullptr;
    return label != nullptr ? KEZ::utf16ToUtf8(label->text) : std::string("<no label>");
}

// Item 4: the free edition (it sells through the purchase service) gives no hints, and its
// shop does not sell them for coins either; the paid edition does both.
TEST(RulesScenario, AnEditionThatGivesNoHintsSellsNone) {
    for (bool free : {true, false}) {
        SCOPED_TRACE(free ? "desktop_free" : "desktop");
        kit::TempRoot user;
        writePlayers(user, playersXml(5, 0, 5000));
        DataRoot data("game.xml",
                      free ? game_run::freeEditionGameXml() : game_run::realFile("game.xml"));
        GameRun run(data.root(), user.path());
        ASSERT_TRUE(run.ok());
        ASSERT_TRUE(run.atRest("Title"));
        EXPECT_EQ(run.game().gameplay->hintsLocked, free);
        startFirstPuzzle(run);
        EXPECT_EQ(run.game().gameplay->hintsAvailable, free ? 0u : 1u);
        run.game().runCommand("windows::open::Shop");
        ASSERT_TRUE(run.atRest("Shop"));
        auto* shop = dynamic_cast<gcWindow_Shop*>(run.windows().find("Shop"));
        ASSERT_NE(shop, nullptr);
        for (const auto& item : shop->pages->items) {
            auto* card = dynamic_cast<gcPagesItem_Shop*>(item.get());
            if (card == nullptr || (card->type != "refill_hint" && card->type != "hint_start"))
                continue;
            EXPECT_EQ(card->available, !free) << card->type;
        }
        run.close();
    }
}

// Item 9: a player who left with no lives finds them back when the game starts, once the
// clock has returned them, before anything asks.
TEST(RulesScenario, LivesThatCameBackWhileTheGameWasClosedAreThereAtTheStart) {
    kit::TempRoot user;
    writePlayers(user, playersXml(0, 4 * 3600));
    DataRoot data;
    GameRun run(data.root(), user.path());
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.atRest("Title"));
    EXPECT_EQ(run.player().health.lives, 5);
    EXPECT_FALSE(run.player().health.refilling);
    run.close();
}

// Item 7b: a puzzle left from the pause menu waits for later and costs no life; starting it
// over costs one, and its question says so before the player agrees.
TEST(RulesScenario, LeavingAPuzzleCostsNoLifeAndStartingOverSaysItDoes) {
    kit::TempRoot user;
    writePlayers(user, playersXml(5, 0));
    DataRoot data;
    GameRun run(data.root(), user.path());
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.atRest("Title"));
    startFirstPuzzle(run);
    gcGameplay& play = *run.game().gameplay;
    gcElement* picture = nullptr;
    for (gcElement* cell : play.process().cells(GECellSet::All)) {
        if (cell->isPicture()) picture = cell;
    }
    ASSERT_NE(picture, nullptr);
    play.process().openCell(picture, GEMode::Fill);
    ASSERT_TRUE(run.until([&] { return picture->opened; }, 10s));

    run.windows().show("GP_Menu");
    ASSERT_TRUE(run.atRest("GP_Menu"));
    run.windows().find("GP_Menu")->onClick(2);
    ASSERT_TRUE(run.atRest("Confirm_Restart_Level"));
    const std::string question = labelOf(run.windows().find("Confirm_Restart_Level"), 2);
    EXPECT_NE(question.find("life"), std::string::npos) << question;
    run.windows().find("Confirm_Restart_Level")->onClick(4);  // not now
    ASSERT_TRUE(
        run.until([&] { return run.windows().findShown("Confirm_Restart_Level") == nullptr; }));

    run.windows().find("GP_Menu")->onClick(3);
    ASSERT_TRUE(run.atRest("Confirm_Close_Lvl"));
    run.windows().find("Confirm_Close_Lvl")->onClick(3);  // leave
    ASSERT_TRUE(run.atRest("Levels"));
    EXPECT_EQ(run.player().health.lives, 5) << "leaving took a life";
    EXPECT_FALSE(play.running);
    run.close();
}

// Item 7c: a second chance the player cannot pay for is refused with the reason, and the
// shop is offered; declining goes back to the question.
TEST(RulesScenario, ASecondChanceWithoutTheCoinsSaysWhyAndOffersTheShop) {
    kit::TempRoot user;
    writePlayers(user, playersXml(5, 0, 0));
    DataRoot data;
    GameRun run(data.root(), user.path());
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.atRest("Title"));
    startFirstPuzzle(run);
    loseTheLevel(run);
    ASSERT_TRUE(run.atRest("Confirm_SecondChance"));
    run.windows().find("Confirm_SecondChance")->onClick(4);  // a second chance
    ASSERT_TRUE(run.atRest("Confirm_SecondChanceBuy"));
    run.windows().find("Confirm_SecondChanceBuy")->onClick(3);  // buy, with no coins
    ASSERT_TRUE(run.atRest("Confirm_SecondChance_NoMoney"));
    const std::string told = labelOf(run.windows().find("Confirm_SecondChance_NoMoney"), 2);
    EXPECT_NE(told.find("coins"), std::string::npos) << told;
    EXPECT_EQ(told.find('%'), std::string::npos) << told;
    EXPECT_TRUE(run.game().gameplay->ended) << "nothing was bought";
    run.windows().find("Confirm_SecondChance_NoMoney")->onClick(4);  // not the shop
    ASSERT_TRUE(run.atRest("Confirm_SecondChance"));
    run.close();
}

// Item 13: a -fullscreen of this run is never saved, also when the options are cancelled.
TEST(RulesScenario, CancellingTheOptionsKeepsAChoiceOfThisRunOutOfTheSettings) {
    kit::TempRoot user;
    writePlayers(user, playersXml(5, 0));
    DataRoot data;
    {
        GameRun run(data.root(), user.path(), {{"fullscreen", "true"}});
        ASSERT_TRUE(run.ok());
        ASSERT_TRUE(run.atRest("Title"));
        ASSERT_TRUE(run.game().fullscreenNow());
        run.windows().show("Options");
        ASSERT_TRUE(run.atRest("Options"));
        run.windows().find("Options")->onClick(4);  // cancel
        ASSERT_TRUE(run.until([&] { return run.windows().findShown("Options") == nullptr; }));
        EXPECT_TRUE(run.game().fullscreenNow()) << "this run stays full screen";
        run.close();
    }
    pugi::xml_document settings;
    ASSERT_TRUE(settings.load_file((user.path() + "Lumigrove/Tessalune/game.xml").c_str()));
    const pugi::xml_node saved =
        settings.child("game").find_child_by_attribute("param", "key", "fullscreen");
    EXPECT_FALSE(saved && std::string(saved.attribute("value").value()) == "true")
        << "the command line's choice reached the saved settings";
}

// Item 14: deleting the current (last) player leaves the greeting without a name.
TEST(RulesScenario, ADeletedPlayerIsGreetedNoMore) {
    kit::TempRoot user;
    writePlayers(user, playersXml(5, 0));
    DataRoot data;
    GameRun run(data.root(), user.path());
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.atRest("Title"));
    auto* top = dynamic_cast<gcWindow_TitleTop*>(run.windows().find("Title_Top"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->playerName, u"Rin");
    ASSERT_TRUE(gcMenuContext::get()->removePlayer(u"Rin"));
    EXPECT_TRUE(top->playerName.empty());
    EXPECT_EQ(top->greeting, KEZ::utf8ToUtf16(run.context().stringTable.lookup("title_txt_hello")));
    run.close();
}

// Item 16: trophies waiting to be announced when a level starts are not shown later, out of
// place, with the next trophy.
TEST(RulesScenario, TrophiesWaitingWhenALevelStartsAreNotLeftBehind) {
    kit::TempRoot user;
    writePlayers(user, playersXml(5, 0));
    DataRoot data;
    GameRun run(data.root(), user.path());
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.atRest("Title"));
    auto* announcement = dynamic_cast<gcWindow_TrophyGet*>(run.windows().find("Trophy_Get"));
    ASSERT_NE(announcement, nullptr);
    G_TROPHY* trophy = run.context().trophies.trophies.front().get();
    announcement->pending.push_back(trophy);
    announcement->pending.push_back(trophy);
    run.windows().queue.push_back(announcement);
    run.windows().queue.push_back(announcement);
    startFirstPuzzle(run);
    EXPECT_TRUE(announcement->pending.empty());
    run.close();
}

// Item 15: an unreadable players.xml is told in a window of the game over the title, in the
// player's language and wrapped, and the game goes on meanwhile.
TEST(RulesScenario, AnUnreadablePlayersFileIsToldInAWindowOfTheGame) {
    for (const char* language : {"en", "ru"}) {
        SCOPED_TRACE(language);
        kit::TempRoot user;
        writePlayers(user, "<Players current=\"Rin\"><player name=\"Rin\"");
        DataRoot data;
        GameRun run(data.root(), user.path(), {{"lang", language}});
        ASSERT_TRUE(run.ok());
        ASSERT_TRUE(run.atRest("Notice_Players_Unreadable"));
        EXPECT_NE(run.windows().findShown("Title"), nullptr);
        const std::string text = labelOf(run.windows().find("Notice_Players_Unreadable"), 2);
        EXPECT_NE(text.find("players.broken-"), std::string::npos) << text;
        EXPECT_NE(text.find('\n'), std::string::npos) << "one long line: " << text;
        EXPECT_EQ(text.find('%'), std::string::npos) << text;
        EXPECT_EQ(text.find("could not be read") != std::string::npos,
                  std::string(language) == "en")
            << text;
        run.windows().find("Notice_Players_Unreadable")->onClick(3);
        ASSERT_TRUE(run.until(
            [&] { return run.windows().findShown("Notice_Players_Unreadable") == nullptr; }));
        run.close();
    }
}

// The real program with the notice up ends at once on SIGTERM (as it does at any moment).
TEST(RulesScenario, TheGameEndsOnSigtermWhileTheNoticeIsUp) {
    kit::TempRoot user;
    writePlayers(user, "this is not xml");
    const std::string binary = std::string(TESSALUNE_BINARY_DIR) + "/tessalune";
    const std::string err = user.path() + "err.txt";
    const std::string line =
        "cd " + kit::shellQuote(TESSALUNE_BINARY_DIR) +
        " && XDG_DATA_HOME=" + kit::shellQuote(user.path()) +
        " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ./tessalune -windowed -nosplash 2>" +
        kit::shellQuote(err) + " & pid=$!; for i in $(seq 1200); do grep -q 'could not be read' " +
        kit::shellQuote(err) +
        " && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done; kill -TERM $pid; wait "
        "$pid; echo \"status $?\"";
    const kit::CommandResult result = kit::runCommand(line);
    EXPECT_NE(result.output.find("status 0"), std::string::npos)
        << result.output << user.read("err.txt");
    EXPECT_NE(user.read("err.txt").find("could not be read"), std::string::npos)
        << user.read("err.txt");
}

}  // namespace
