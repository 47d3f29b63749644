// The player's own puzzles in the real game on the real data root: files dropped into the
// puzzles/ folder of the per-user folder are listed as the pack "My puzzles" with their
// verdicts, one is played through the level list and won, and the win is there again after a
// restart. The bad files (garbage, a PNG bomb, a 200 x 200 picture, a link that loops) cost
// neither a crash nor the start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/engine_services.h"
#include "engine/core/paths.h"
#include "engine/core/utf16.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/media/sound_audio.h"
#include "engine/platform/platform.h"
#include "engine/platform/texture.h"
#include "game/play/gameplay.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/game.h"
#include "game/shell/start_up.h"
#include "game/shell/menus/window_help.h"
#include "game/shell/lists/window_pack.h"
#include "game/shell/menus/window_options.h"
#include "kit/current_directory.h"
#include "kit/frame_steps.h"
#include "kit/temp_root.h"
#include "kit/window_clicks.h"
#include "../game_boot.h"

namespace {

using namespace std::chrono_literals;
using kit::stepUntil;

gcContext& context() { return *gConfig().context; }
KEZ::KCWindowManager& windows() { return context().windowManager; }
gcGameplay& play() { return *context().game->gameplay; }

// SetUp writes every puzzle file before the first boot, so the game finds them all on its start-up
// scan; the session object is started and stopped more than once in one test.
class MyPuzzlesScenario : public ::testing::Test {
protected:
    kit::TempRoot user;
    kit::CurrentDirectoryGuard directory;
    game_boot::Session session;

    // The trailing slash lets file names be appended directly, as in the PNG and symlink paths
    // below.
    std::string puzzles() const { return user.path() + "Lumigrove/Tessalune/puzzles/"; }

    void SetUp() override {
        // A 5 x 4 puzzle whose row clues 1,1 / 5 / 3 / 1 add up to the 11 picture cells checked
        // after it starts.
        user.write("Lumigrove/Tessalune/puzzles/heart.non",
                   "title \"A small heart\"\nwidth 5\nheight 4\n\nrows\n1,1\n5\n3\n1\n\ncolumns\n1\n3\n3\n3\n1\n");
        // A non-ASCII file name and title, checked later to be shown on its level button.
        user.write("Lumigrove/Tessalune/puzzles/Ёжик в тумане.txt", "title: Ёжик\n\n#.#\n###\n#.#\n");
        // A 3 x 2 image written as a real PNG, expected to be listed as playable.
        const std::vector<std::uint8_t> face = {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255,
                                                0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
        ASSERT_TRUE(KEZ::writePng((puzzles() + "face.png").c_str(), 3, 2, face.data()));
        // Row and column clues of this 2 x 2 diagonal are all 1, which the other diagonal fits
        // too, so the verdict expected is "Two answers".
        user.write("Lumigrove/Tessalune/puzzles/two answers.txt", "#.\n.#\n");
        std::string huge;
        // 200 rows of 200 characters, full and empty rows in turn, expected to be refused as "Too
        // large".
        for (int row = 0; row < 200; ++row) huge += std::string(200, row % 2 == 0 ? '#' : '.') + "\n";
        user.write("Lumigrove/Tessalune/puzzles/huge.txt", huge);
        // The explicit length of 12 keeps the embedded NUL byte and what follows it in the file.
        user.write("Lumigrove/Tessalune/puzzles/garbage.non", std::string("\x89\x01\xff\0\xfe binary", 12));
        // A PNG header claiming 60000 x 60000 pixels and nothing behind it.
        user.write("Lumigrove/Tessalune/puzzles/bomb.png",
                   std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0\0\0\0\0", 33));
        // loop.non links to the puzzles folder itself and self.txt links to itself; the level
        // count below expects the second to be listed and the first not.
        ASSERT_EQ(symlink(".", (puzzles() + "loop.non").c_str()), 0);
        ASSERT_EQ(symlink("self.txt", (puzzles() + "self.txt").c_str()), 0);
    }

    void boot() {
        ASSERT_TRUE(session.start(user.path(), [](KCPropertyMap& options) { options.setBool("windowed", true); }));
        ASSERT_TRUE(stepUntil([] { return gGamePhase == 1 && kit::windowAtRest(windows(), "Title"); }));
    }

    void quit() { session.stop(); }
    // A test that stops half-way still shuts the game down, so the next one boots cleanly.
    void TearDown() override { quit(); }

    KCPack& myPuzzles() {
        const auto& list = context().packManager.packs(GEPackKind::Player);
        EXPECT_EQ(list.size(), 1u);
        return *list.front();
    }

    // Matches on the level's "file" property; nullptr when no level came from that file.
    KCLevel* level(const std::string& file) {
        KCPack& pack = myPuzzles();
        for (std::size_t i = 0; i < pack.levelCount(); ++i) {
            if (pack.level(i)->properties.find("file").asString == file) return pack.level(i);
        }
        return nullptr;
    }

    // The level's property holds the id of a label inside its button; "<no label>" lets a missing
    // label fail the comparison instead of crashing.
    std::string label(KCLevel& item, const char* key) {
        auto* found = item.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(item.properties.find(key).asInt);
        return found != nullptr ? KEZ::utf16ToUtf8(found->text) : std::string("<no label>");
    }
};

TEST_F(MyPuzzlesScenario, ListedWithVerdictsPlayedWonAndStillWonAfterARestart) {
    boot();
    gcGame& game = *context().game;
    gcPlayer* player = game.createPlayer(u"Ines");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(context().playerManager.setCurrent(player));

    // --- The pack list ends with "My puzzles" --------------------------------------------
    kit::clickWindowObject(windows(), "Title", 1);  // "Play"
    ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Packs"));
    KCPack& pack = myPuzzles();
    EXPECT_EQ(pack.properties.find("number").asUInt, 1u);
    // 8 = heart, face, the non-ASCII file, two answers, huge, bomb, garbage and self.txt.
    ASSERT_EQ(pack.levelCount(), 8u) << "self.txt, the looping link, is listed too; the linked folder is not";

    // --- Its level list: the verdicts, on the buttons ----------------------------------------
    // It shares the last page with the last shipped packs: the player turns there.
    auto* list = dynamic_cast<gcWindow_Pack*>(windows().findShown("Packs"));
    ASSERT_NE(list, nullptr);
    // The last item of the pack pages belongs to the player's pack.
    EXPECT_EQ(gcPackPages::packOf(list->pages->items.back().get()), &pack);
    // Pages are turned one at a time, and each turn waits until the slide has no bots left, so the
    // next one starts from rest.
    while (list->pages->currentPage < list->pages->pageCount - 1) {
        const std::int32_t page = list->pages->currentPage;
        ASSERT_TRUE(list->pages->nextPage());
        ASSERT_TRUE(stepUntil([&] { return list->pages->currentPage == page + 1 && list->pages->slide.bots.empty(); }, 10s));
    }
    kit::clickPageItem(pack);
    ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Levels"));
    EXPECT_EQ(context().packManager.currentPack, &pack);
    const struct {
        const char* file;
        const char* reason;  // shown under a puzzle that cannot be played; empty when playable
    } cases[] = {
        {"heart.non", ""},          {"face.png", ""},
        {"Ёжик в тумане.txt", ""}, {"two answers.txt", "Two answers"},
        {"huge.txt", "Too large"},  {"bomb.png", "Too large"},
        {"garbage.non", "Unreadable"}, {"self.txt", "Unreadable"},
    };
    // A puzzle is open exactly when its reason is empty, and the reason label must show that same
    // text.
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.file);
        KCLevel* item = level(expected.file);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isOpen(), std::string(expected.reason).empty());
        EXPECT_EQ(label(*item, "gui_reason"), expected.reason);
    }
    // rfind with position 0 only tests that the label begins with the name.
    EXPECT_EQ(label(*level("Ёжик в тумане.txt"), "gui_file").rfind("Ёжик в тумане", 0), 0u);

    // A click on a refused puzzle starts nothing.
    kit::clickPageItem(*level("two answers.txt"));
    // Twenty frames give a refused click time to have any effect; play must still not be running
    // and the level list stays shown.
    kit::stepFrames(20);
    EXPECT_FALSE(play().running);
    EXPECT_NE(windows().findShown("Levels"), nullptr);

    // --- The heart, played and won ---------------------------------------------------------
    KCLevel& heart = *level("heart.non");
    kit::clickPageItem(heart);
    ASSERT_TRUE(kit::waitWindowAtRest(windows(), "GP_Start"));
    EXPECT_EQ(context().packManager.currentLevel(), &heart);
    kit::clickWindowObject(windows(), "GP_Start", 1);
    ASSERT_TRUE(stepUntil([] { return play().running && !play().paused && !play().inputBlocked; }, 10s));
    EXPECT_EQ(play().process().grid().columns(), 5);
    std::vector<std::pair<int, int>> picture;
    for (const gcElement* cell : play().process().cells(GECellSet::All)) {
        if (cell->isPicture()) picture.emplace_back(cell->column, cell->row);
    }
    // Coordinates are gathered first and each cell is then clicked at its position; the last click
    // may end the level, hence the wait on ended or opened.
    ASSERT_EQ(picture.size(), 11u);
    for (const auto& [column, row] : picture) {
        const gcElement* cell = play().process().cellAt(column, row);
        ASSERT_NE(cell, nullptr);
        kit::clickPoint(cell->position.x, cell->position.y);
        ASSERT_TRUE(stepUntil([&] { return play().ended || play().process().cellAt(column, row)->opened; }, 5s));
    }
    ASSERT_TRUE(stepUntil([] { return play().ended; }, 10s));
    EXPECT_EQ(play().errorsMade, 0);
    EXPECT_EQ(heart.stars(), 3u);
    // The name is kept so the restart can show that the same file yields the same level.
    const std::string heartName = heart.name();
    quit();

    // --- A restart: the same files, the win is there ----------------------------------------
    boot();
    KCLevel* again = level("heart.non");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name(), heartName);
    EXPECT_EQ(again->stars(), 3u) << "the win survives the restart";
    // face.png was never played, so it stays at zero stars after the restart.
    EXPECT_EQ(level("face.png")->stars(), 0u);
    quit();
}

TEST_F(MyPuzzlesScenario, TheOptionsOpenTheFolderWithTheDesktopAndTheHelpNamesIt) {
    // Removing the folder makes the boot create it, which the next check relies on.
    std::filesystem::remove_all(puzzles());
    std::vector<std::string> opened;
    // The real opener is kept and put back at the end; the replacement only records the folder and
    // reports success.
    const auto saved = gcWindow_Options::folderOpener;
    gcWindow_Options::folderOpener = [&](const std::string& folder, std::string&) {
        opened.push_back(folder);
        return true;
    };
    boot();
    EXPECT_TRUE(std::filesystem::is_directory(puzzles())) << "made at the start, for the player to find";
    EXPECT_TRUE(context().packManager.packs(GEPackKind::Player).empty()) << "no puzzles, no pack";

    context().game->runCommand("windows::open::Options");
    ASSERT_TRUE(kit::waitWindowAtRest(windows(), "Options"));
    // Object 15 of Options is the one that calls folderOpener with the puzzles path.
    kit::clickWindowObject(windows(), "Options", 15);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), puzzles());

    // Nothing to open it with: nothing happens, the game goes on.
    gcWindow_Options::folderOpener = [](const std::string&, std::string& error) {
        // A failing opener with an error text must leave the Options window shown and the game
        // running.
        error = "no desktop";
        return false;
    };
    kit::clickWindowObject(windows(), "Options", 15);
    kit::stepFrames(5);
    EXPECT_NE(windows().findShown("Options"), nullptr);

    // The help's last page names the folder.
    auto* help = dynamic_cast<gcWindow_Help*>(windows().find("Help"));
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->pages, nullptr);
    ASSERT_FALSE(help->pages->items.empty());
    KCPagesItem& last = *help->pages->items.back();
    ASSERT_NE(last.gui, nullptr);
    // Label 1 of the help's last page must contain the full puzzles folder path.
    auto* text = last.gui->root->findChildAs<KEZ::KC_GUI_WLABEL>(1);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(KEZ::utf16ToUtf8(text->text).find(puzzles()), std::string::npos) << KEZ::utf16ToUtf8(text->text);
    quit();
    gcWindow_Options::folderOpener = saved;
}

}  // namespace
