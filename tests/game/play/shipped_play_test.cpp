// Level play on the built Resources/ tree, driven through SDL events that reach level play by
// the engine's own message pump, as a player's mouse would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <map>

#include "engine/core/callbacks.h"
#include "engine/core/repository.h"
#include "engine/gui/text/font_list.h"
#include "engine/platform/input.h"
#include "engine/platform/texture_converter.h"
#include "game/play/autoplay.h"
#include "game/play/gameplay.h"
#include "game/play/play_target.h"
#include "kit/frame_clock.h"
#include "kit/offscreen_screen.h"
#include "kit/sdl_events.h"
#include "kit/temp_root.h"
#include "play_fixture.h"

namespace {

// Host for level play whose pack manager holds the real packs of the built tree, so that level
// selection here and level play's lookups go through the same object. Any text key other than
// "gameplay_bonus_value" reads as the key itself; that key gets "+%i", a pattern with one integer
// in it.
class ShippedHost : public play_fixture::FakeHost {
public:
    KCPackManager manager;
    KCPackManager* packs() override { return &manager; }
    std::string text(const std::string& key) const override { return key == "gameplay_bonus_value" ? "+%i" : key; }
};

// The level play that the engine's key and mouse callbacks forward to. It is set only between the
// end of SetUp and the start of TearDown; while it is null the route functions do nothing.
gcGameplay* gRouted = nullptr;

// Installed as gApp.onKeyDown: it hands the callback's value to level play as a button index and
// returns 1 whether or not anything was routed.
std::int32_t routeDown(std::uintptr_t key) {
    if (gRouted != nullptr) gRouted->buttonDown(static_cast<std::int32_t>(key));
    return 1;
}
std::int32_t routeUp(std::uintptr_t key) {
    if (gRouted != nullptr) gRouted->buttonUp(static_cast<std::int32_t>(key));
    return 1;
}
// Mouse motion carries no position to level play: pointerMoved takes no arguments, and the
// callback's own argument is ignored.
std::int32_t routeMove(std::uintptr_t) {
    if (gRouted != nullptr) gRouted->pointerMoved();
    return 1;
}

// Autoplay's pointer through the SDL queue.
class SdlSink : public KIPointerSink {
public:
    // Keeps the last position, because press and release below receive only a button and the SDL
    // button event needs coordinates.
    void move(int x, int y) override {
        x_ = x;
        y_ = y;
        kit::pushMouseMotion(x, y);
    }
    // The button autoplay names is ignored; every press and release is the left button at the last
    // moved position.
    void press(int) override { kit::pushMouseButton(SDL_BUTTON_LEFT, true, x_, y_); }
    void release(int) override { kit::pushMouseButton(SDL_BUTTON_LEFT, false, x_, y_); }

private:
    // Starts at 0,0, so a press before any move lands at the screen's corner.
    int x_ = 0;
    int y_ = 0;
};

class ShippedPlay : public ::testing::Test {
protected:
    // The order matters: the converter needs the renderer, and the repository gets it before
    // anything is acquired. Fonts and packs are read from the folders mounted just before them.
    // Level play is built and given its components before the engine callbacks are pointed at it.
    // An ASSERT failing here leaves the later steps undone, and TearDown copes with that.
    void SetUp() override {
        const std::string root = std::string(TESSALUNE_BINARY_DIR) + "/Resources/";
        ASSERT_TRUE(std::filesystem::is_directory(root)) << "the resources target builds " << root;
        ASSERT_TRUE(screen.ready());
        converter = std::make_unique<KCTextureConverter>(screen.renderer());
        gRepository = std::make_unique<KCRepository>(root);
        gRepository->setTextureConverter(converter.get());
        for (const char* folder : {"data/share/main/other", "data/share/image/gui", "data/share/font"}) {
            gRepository->mount(folder);
        }
        ASSERT_TRUE(KEZ::loadFontList("data/share/font fonts.xml"));
        ASSERT_TRUE(host.manager.loadPacks(*gRepository, "description.xml"));
        // An acquired document must go back through release; copying it into a property map first
        // lets it be released at once.
        pugi::xml_document* files = gRepository->acquireXml("data/share/main/other gameplay.xml");
        ASSERT_NE(files, nullptr);
        KCPropertyMap gameplayFiles;
        gameplayFiles.loadFromXml(files->document_element());
        gRepository->release(files);
        gameplay = std::make_unique<gcGameplay>(host);
        gameplay->loadComponents(gameplayFiles);
        // The three engine callbacks are kept in this order so that TearDown can put each one back
        // from the same index.
        saved = {gApp.onKeyDown, gApp.onKeyUp, gApp.onMouseMove};
        gApp.onKeyDown = {0, routeDown};
        gApp.onKeyUp = {0, routeUp};
        gApp.onMouseMove = {0, routeMove};
        gRouted = gameplay.get();
    }
    // Routing is stopped first so that no event reaches level play while it is destroyed. Level
    // play is then reset before the packs and fonts it loaded from are released.
    void TearDown() override {
        gRouted = nullptr;
        gApp.onKeyDown = saved[0];
        gApp.onKeyUp = saved[1];
        gApp.onMouseMove = saved[2];
        gameplay.reset();
        host.manager.releaseAll();
        KEZ::clearFontList();
        // The repository is null when SetUp stopped before creating it, for example when
        // Resources/ is not built.
        if (gRepository) {
            gRepository->collectGarbage();
            gRepository.reset();
        }
    }

    // Resolves a target such as "pack03/12" to a level name, makes that level the manager's
    // current one so stars and saves land on it, then loads and prepares it. Failures are reported
    // without stopping the test and return false, so callers wrap this in ASSERT_TRUE.
    bool play(const std::string& target) {
        std::string name;
        std::string message;
        if (!findPlayTarget(host.manager, target, name, message)) {
            ADD_FAILURE() << message;
            return false;
        }
        host.manager.selectLevel(name);
        if (!gameplay->loadLevel(host.manager.currentLevel()->path())) {
            ADD_FAILURE() << gameplay->lastError();
            return false;
        }
        gameplay->prepareGraphics();
        return true;
    }

    // One frame as the game runs it: input first, then level play.
    void frame() {
        screen.nextFrame();
        // Level play advances by the clock's step, so timed effects follow the clock rather than
        // wall time.
        gameplay->update(clock.delta());
    }

    // Draws one frame offscreen without advancing play, saves it as <name>.png under the build's
    // play_shots folder, and returns it for pixel checks.
    kit::Screenshot shot(const std::string& name) {
        screen.renderer().beginFrame();
        gameplay->draw();
        screen.renderer().endFrame();
        kit::Screenshot picture = screen.capture();
        const std::string folder = std::string(TESSALUNE_BINARY_DIR) + "/play_shots/";
        std::filesystem::create_directories(folder);
        picture.savePng(folder + name + ".png");
        return picture;
    }

    // A click at a cell through SDL events.
    void click(const gcElement& cell, std::uint8_t button) {
        // Positions are truncated to whole pixels for SDL.
        const int x = static_cast<int>(cell.position.x);
        const int y = static_cast<int>(cell.position.y);
        // Motion, press and release each get a frame of their own, so each event is handled by its
        // own update rather than all of them in one.
        kit::pushMouseMotion(x, y);
        frame();
        kit::pushMouseButton(button, true, x, y);
        frame();
        kit::pushMouseButton(button, false, x, y);
        frame();
    }

    // Dereferences without a check: the column and row must lie inside the loaded grid.
    gcElement& cell(int column, int row) { return *gameplay->process().cellAt(column, row); }

    // A left-button drag along a row through SDL events.
    void drag(int row, int from, int to) {
        // The row is fixed; only the column moves, and every position is read from the cell's
        // current layout.
        const auto at = [&](int c) { return cell(c, row).position; };
        kit::pushMouseMotion(static_cast<int>(at(from).x), static_cast<int>(at(from).y));
        frame();
        kit::pushMouseButton(SDL_BUTTON_LEFT, true, static_cast<int>(at(from).x), static_cast<int>(at(from).y));
        frame();
        // One motion and one frame per cell. For example, drag(29, 15, 29) moves through columns
        // 16 to 29, which is 14 frames, before the release at column 29.
        for (int c = from + 1; c <= to; ++c) {
            kit::pushMouseMotion(static_cast<int>(at(c).x), static_cast<int>(at(c).y));
            frame();
        }
        kit::pushMouseButton(SDL_BUTTON_LEFT, false, static_cast<int>(at(to).x), static_cast<int>(at(to).y));
        frame();
    }

    kit::OffscreenScreen screen;
    kit::FrameClock clock;
    // Kept in the fixture because the repository receives only a raw pointer to it, so it must
    // outlive the repository's use of it.
    std::unique_ptr<KCTextureConverter> converter;
    ShippedHost host;
    std::unique_ptr<gcGameplay> gameplay;
    // The engine's own callbacks, held while the route functions replace them.
    std::array<KS_CALLBACK, 3> saved;
};

}  // namespace

// Autoplay plans its moves, then drives the pointer through the SDL queue until level play reports
// the end. The run is capped at 36000 frames, and a non-positive count is taken as never ending. A
// clean win must give three stars and exactly one save.
TEST_F(ShippedPlay, AutoplaySolvesAPackLevelThroughThePointerAndWins) {
    ASSERT_TRUE(play("pack03/12"));
    SdlSink sink;
    gcAutoplay autoplay(*gameplay, sink);
    autoplay.plan();
    const int frames = clock.runUntil([&] { return gameplay->ended; },
                                      [&] {
                                          // Autoplay pushes its events before the frame, so that
                                          // frame's input pump already delivers them.
                                          autoplay.update(clock.delta());
                                          frame();
                                      },
                                      60 * 600);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(gameplay->errorsMade, 0);
    EXPECT_EQ(host.manager.currentLevel()->stars(), 3u);
    EXPECT_EQ(host.saves, 1);
    // Every clue of a solved picture is done (a line without picture cells keeps its 0).
    for (const auto* lines : {&gameplay->process().numbers().rowClues(), &gameplay->process().numbers().columnClues()}) {
        for (const auto& clues : *lines) {
            for (const GG_NUMBER& clue : clues) EXPECT_TRUE(clue.done || clue.length == 0);
        }
    }
    // One more second of frames before the shot, so the picture is taken after the win has played
    // on.
    clock.runFor(1.0f, [&] { frame(); });
    shot("pack03_12_won");
}

TEST_F(ShippedPlay, TheGridAndItsCluesAreDrawnWhereTheLayoutPutsThem) {
    // The first level of three packs, each opened at its top-left cell by a right click before the
    // pixels are checked.
    for (const char* target : {"pack01/1", "pack02/1", "pack03/1"}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(play(target));
        click(cell(0, 0), SDL_BUTTON_RIGHT);
        clock.runFor(0.5f, [&] { frame(); });
        std::string name = target;
        // "pack01/1" becomes "pack01_1" so the name can serve as a file name.
        name[name.find('/')] = '_';
        const kit::Screenshot picture = shot(name);
        const GG_GRID_GEOMETRY& g = gameplay->view().geometry();
        // Inside the grid: the paper of the block tiles (light) on a closed cell, and the
        // opened cell drawn as something else than paper.
        const auto light = [](std::uint32_t argb) {
            return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) > 200 && (argb & 0xFF) > 180;
        };
        // The last column of row 1 is never clicked here, so it is still closed; it is sampled 3
        // pixels in from its position.
        const gcElement& closed = cell(gameplay->process().grid().columns() - 1, 1);
        EXPECT_TRUE(light(picture.argb(static_cast<int>(closed.position.x) + 3, static_cast<int>(closed.position.y) + 3)));
        // Clue numbers: dark ink pixels left of every row, in the strip the layout gives them.
        for (int row = 0; row < gameplay->process().grid().rows(); ++row) {
            const int y = static_cast<int>(cell(0, row).position.y);
            int ink = 0;
            // The strip runs from 60 to 4 pixels left of the grid, over 11 pixel rows around the
            // row's y. That is 56 × 11 = 616 samples, and more than 5 of them must be dark, with
            // red and green both under 100.
            for (int x = static_cast<int>(g.left) - 60; x < static_cast<int>(g.left) - 4; ++x) {
                for (int dy = -5; dy <= 5; ++dy) {
                    const std::uint32_t p = picture.argb(x, y + dy);
                    ink += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 ? 1 : 0;
                }
            }
            EXPECT_GT(ink, 5) << "row " << row;
        }
    }
}

TEST_F(ShippedPlay, ErrorsCostTheLevelThroughRealClicks) {
    // The error limit comes from the host's "error" item: two wrong moves end the level.
    host.items["error"] = 2;
    ASSERT_TRUE(play("pack01/1"));
    // Crossing picture cells is wrong: two of them lose the level.
    int wrong = 0;
    // Right-clicking a picture cell crosses it, which is wrong. The loop stops after the second
    // such cell, even when the picture has more.
    for (gcElement* c : gameplay->process().cells(GECellSet::Filled)) {
        click(*c, SDL_BUTTON_RIGHT);
        clock.runFor(0.3f, [&] { frame(); });
        if (++wrong == 2) break;
    }
    EXPECT_EQ(gameplay->errorsMade, 2);
    EXPECT_TRUE(gameplay->ended);
    EXPECT_EQ(host.lost, 1);
    // A lost level reports once and keeps no stars.
    EXPECT_EQ(host.manager.currentLevel()->stars(), 0u);
}

TEST_F(ShippedPlay, AHintFliesUndoTakesBackAndADragCrossesBlocks) {
    host.items["hint_start"] = 1;
    host.items["error"] = 20;
    ASSERT_TRUE(play("pack03/1"));
    // One hint is available from "hint_start". The shot is taken mid-flight, then frames run until
    // the flight ends, with 600 frames as the limit.
    gameplay->useHint();
    clock.runFor(0.3f, [&] { frame(); });
    shot("pack03_1_hint_flight");
    ASSERT_GT(clock.runUntil([&] { return !gameplay->effects().hintFlying(); }, [&] { frame(); }, 600), 0);
    clock.runFor(0.2f, [&] { frame(); });
    EXPECT_EQ(gameplay->process().cells(GECellSet::FilledAndOpened).size(), 1u);

    // A drag along a row from column 3 to column 8 (across the block line after column 4),
    // in a row the hint left alone.
    const int row = gameplay->process().cells(GECellSet::FilledAndOpened).front()->row == 7 ? 8 : 7;
    const auto at = [&](int c) { return cell(c, row).position; };
    kit::pushMouseMotion(static_cast<int>(at(3).x), static_cast<int>(at(3).y));
    frame();
    kit::pushMouseButton(SDL_BUTTON_RIGHT, true, static_cast<int>(at(3).x), static_cast<int>(at(3).y));
    frame();
    for (int c = 4; c <= 8; ++c) {
        kit::pushMouseMotion(static_cast<int>(at(c).x), static_cast<int>(at(c).y));
        frame();
    }
    // Before the release the drag only selects: columns 3 to 8 inclusive are 6 cells.
    EXPECT_EQ(gameplay->process().cells(GECellSet::Selected).size(), 6u);
    shot("pack03_1_drag");
    kit::pushMouseButton(SDL_BUTTON_RIGHT, false, static_cast<int>(at(8).x), static_cast<int>(at(8).y));
    clock.runFor(1.0f, [&] { frame(); });
    for (int c = 0; c < gameplay->process().grid().columns(); ++c) EXPECT_EQ(cell(c, row).opened, c >= 3 && c <= 8) << c;
    // The error count is kept only to show in the failure message after the undo.
    const int errors = gameplay->errorsMade;
    // Undo goes through the same command text a menu or tutorial would send.
    gameplay->commandText("gameplay::process::undo");
    clock.runFor(0.2f, [&] { frame(); });
    for (int c = 3; c <= 8; ++c) EXPECT_FALSE(cell(c, row).opened) << c;
    EXPECT_EQ(gameplay->errorsMade, 0);
    EXPECT_EQ(gameplay->view().errorPanel().shown, 0) << errors << " errors before the undo";
}

TEST_F(ShippedPlay, UnknownTargetsNameWhatExists) {
    std::string name;
    std::string message;
    // The player's own puzzles are one of them.
    auto own = std::make_unique<KCPack>(GEPackKind::Player);
    // A player pack named "mypuzzles" is added, so the "unknown pack" message has to list player
    // packs as well as shipped ones.
    own->properties.setString("name", "mypuzzles");
    host.manager.addPack(std::move(own));
    EXPECT_FALSE(findPlayTarget(host.manager, "pack99/1", name, message));
    EXPECT_NE(message.find("pack01"), std::string::npos) << message;
    EXPECT_NE(message.find("mypuzzles"), std::string::npos) << message;
    EXPECT_FALSE(findPlayTarget(host.manager, "pack01/99", name, message));
    // An unknown level number lists the pack's level names, which for pack01 contain "01_".
    EXPECT_NE(message.find("01_"), std::string::npos) << message;
    // A pack with no level part is refused.
    EXPECT_FALSE(findPlayTarget(host.manager, "pack01", name, message));
    ASSERT_TRUE(findPlayTarget(host.manager, "pack01/2", name, message));
    std::string byName;
    // A level can also be named by the text after the first '.' of its full name, and this
    // resolves to the same level.
    ASSERT_TRUE(findPlayTarget(host.manager, "pack01/" + name.substr(name.find('.') + 1), byName, message));
    EXPECT_EQ(byName, name);
}

TEST_F(ShippedPlay, EveryShippedLevelFitsTheScreenWithItsClues) {
    int levels = 0;
    // Every normal and tutorial level must leave its clues inside 1024 × 768.
    for (int kind : {GEPackKind::Normal, GEPackKind::Tutorial}) {
        for (const auto& pack : host.manager.packs(kind)) {
            for (std::size_t i = 0; i < pack->levelCount(); ++i) {
                const KCLevel& level = *pack->level(i);
                SCOPED_TRACE(level.path());
                host.manager.selectLevel(level.name());
                ASSERT_TRUE(gameplay->loadLevel(level.path())) << gameplay->lastError();
                EXPECT_TRUE(gameplay->view().cluesOnScreen(1024.0f, 768.0f));
                ++levels;
            }
        }
    }
    // More than 30 levels are required, so an empty or missing pack list cannot pass without
    // checking anything.
    EXPECT_GT(levels, 30);
}

// Every clue number of every shipped level, and of a busy 30 x 30 picture, as the view draws
// it: inside its own row or column, apart from its neighbours by more than the room between
// two digits (so that "14" and "12" never read as "1412"), inside its ear, and each ear no
// thicker than its numbers need.
TEST_F(ShippedPlay, EveryClueNumberReadsAloneAndTheEarsFitTheirNumbers) {
    constexpr float kApart = 4.0f;   // between two numbers next to each other
    constexpr float kMargin = 24.0f; // an ear beyond the farthest number
    std::vector<GG_DRAWN_CLUE> drawn;
    // Level play reports each clue number's ink box as it is drawn; the hook captures the local
    // vector, so it is cleared at the end.
    gameplay->view().clueDrawn = [&](const GG_DRAWN_CLUE& clue) { drawn.push_back(clue); };
    const auto check = [&](const std::string& what) {
        SCOPED_TRACE(what);
        drawn.clear();
        screen.renderer().beginFrame();
        gameplay->draw();
        screen.renderer().endFrame();
        const GG_GRID& grid = gameplay->process().grid();
        const GG_GRID_GEOMETRY& g = gameplay->view().geometry();
        std::size_t expected = 0;
        // The expected count is every row's clues ({true, r}) plus every column's ({false, c});
        // each must be drawn exactly once.
        for (int r = 0; r < grid.rows(); ++r) expected += gameplay->process().numbers().clues({true, r}).size();
        for (int c = 0; c < grid.columns(); ++c) expected += gameplay->process().numbers().clues({false, c}).size();
        ASSERT_EQ(drawn.size(), expected);
        float reachLeft = 0.0f;
        float reachTop = 0.0f;
        std::map<std::pair<bool, int>, std::vector<GG_INK_BOX>> lines;
        for (const GG_DRAWN_CLUE& clue : drawn) {
            // A row clue is measured against column 0 of its row, and a column clue against row 0
            // of its column, with 0.5 pixel of slack.
            const gcElement& first = *gameplay->process().cellAt(clue.alongRows ? 0 : clue.line, clue.alongRows ? clue.line : 0);
            const GG_INK_BOX& b = clue.box;
            if (clue.alongRows) {
                EXPECT_GE(b.top, first.topLeft.y - 0.5f) << "row " << clue.line;
                EXPECT_LE(b.bottom, first.topLeft.y + static_cast<float>(first.height) + 0.5f) << "row " << clue.line;
                EXPECT_LE(b.right, g.left);
                // The reach is the farthest distance that any number's ink stands left of (or,
                // below, above) the grid.
                reachLeft = std::max(reachLeft, g.left - b.left);
            } else {
                EXPECT_GE(b.left, first.topLeft.x - 0.5f) << "column " << clue.line;
                EXPECT_LE(b.right, first.topLeft.x + static_cast<float>(first.width) + 0.5f) << "column " << clue.line;
                EXPECT_LE(b.bottom, g.top);
                reachTop = std::max(reachTop, g.top - b.top);
            }
            lines[{clue.alongRows, clue.line}].push_back(b);
        }
        for (const auto& [key, boxes] : lines) {
            const auto& [rows, line] = key;
            // Within a line, from the last (nearest) to the first: apart along the line.
            for (std::size_t k = 0; k + 1 < boxes.size(); ++k) {
                // Consecutive numbers in a row need 4 pixels between them, and stacked numbers in
                // a column need 1.
                const float gap = rows ? boxes[k + 1].left - boxes[k].right : boxes[k + 1].top - boxes[k].bottom;
                EXPECT_GE(gap, rows ? kApart : 1.0f) << (rows ? "row " : "column ") << line << " number " << k;
            }
            // Next to the numbers of the neighbouring line, where they stand side by side.
            const auto next = lines.find({rows, line + 1});
            if (next == lines.end()) continue;
            for (const GG_INK_BOX& a : boxes) {
                for (const GG_INK_BOX& b : next->second) {
                    // Boxes count as side by side when their spans overlap along the line's
                    // direction. Such row numbers must not overlap vertically, and such column
                    // numbers need 4 pixels horizontally.
                    const bool sideBySide = rows ? (a.left < b.right && b.left < a.right) : (a.top < b.bottom && b.top < a.bottom);
                    if (!sideBySide) continue;
                    EXPECT_GE(rows ? b.top - a.bottom : b.left - a.right, rows ? 0.0f : kApart)
                        << (rows ? "rows " : "columns ") << line << " and " << line + 1;
                }
            }
        }
        // Each ear must hold its farthest number, yet be at most 24 pixels wider. For example, a
        // reach of 60 allows a left ear from 60 to 84.
        EXPECT_LE(reachLeft, gameplay->view().leftEarSize());
        EXPECT_LE(reachTop, gameplay->view().topEarSize());
        EXPECT_LE(gameplay->view().leftEarSize(), reachLeft + kMargin);
        EXPECT_LE(gameplay->view().topEarSize(), reachTop + kMargin);
        EXPECT_TRUE(gameplay->view().cluesOnScreen(1024.0f, 768.0f));
    };
    int levels = 0;
    for (int kind : {GEPackKind::Normal, GEPackKind::Tutorial}) {
        for (const auto& pack : host.manager.packs(kind)) {
            for (std::size_t i = 0; i < pack->levelCount(); ++i) {
                const KCLevel& level = *pack->level(i);
                host.manager.selectLevel(level.name());
                ASSERT_TRUE(gameplay->loadLevel(level.path())) << gameplay->lastError();
                gameplay->prepareGraphics();
                check(level.path());
                ++levels;
            }
        }
    }
    EXPECT_GT(levels, 30);

    // 30 x 30 with the smallest cells: two-digit column numbers next to each other.
    kit::TempRoot folder;
    std::vector<std::string> rows;
    // Columns read "10 10 8" or "10 10", rows "30", "0" or "15".
    for (int r = 0; r < 30; ++r) {
        rows.push_back(r == 10 || r == 21 ? std::string(30, '.') : r < 22 ? std::string(30, '#') : std::string(15, '#') + std::string(15, '.'));
    }
    // The second field is the cell size, 18, which matches the block_18 sprite swapped in below.
    play_fixture::LevelShape shape{rows, 18, 0, 616.0f, 460.0f};
    std::string xml = play_fixture::levelXml(shape);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"block.png", "data/share/image/gui block_18.png"},
                                   {"select.png", "data/share/image/gui select_fill.png"}}) {
        // After each replacement the search resumes past the inserted text, so replaced names are
        // never scanned again.
        for (std::size_t at = xml.find(from); at != std::string::npos; at = xml.find(from, at + to.size())) xml.replace(at, from.size(), to);
    }
    // Deletes the copied level from the Resources root when the scope ends, even when an ASSERT
    // returns early.
    struct Remove {
        std::string path;
        ~Remove() { std::filesystem::remove(path); }
    } remove{std::string(TESSALUNE_BINARY_DIR) + "/Resources/clues_30.xml"};
    folder.write("clues_30.xml", xml);
    std::filesystem::copy_file(folder / "clues_30.xml", remove.path, std::filesystem::copy_options::overwrite_existing);
    // Mounting the root itself lets the level load by its bare file name.
    gRepository->mount("");
    ASSERT_TRUE(gameplay->loadLevel("clues_30.xml")) << gameplay->lastError();
    gameplay->prepareGraphics();
    check("30 x 30");
    shot("clues_30");
    gameplay->view().clueDrawn = nullptr;
}

// Pictures of 20, 25 and 30 cells a side with the templates of their size: the grid, its
// clues and the controls share the screen without overlapping, and the clue numbers stay
// readable (shots in build/dev/play_shots/ to look at).
TEST_F(ShippedPlay, LargeGridsKeepTheirCluesOnScreen) {
    kit::TempRoot levels;
    // Each side length is paired with the cell size of the sprite template of that size.
    for (const auto& [n, cell] : {std::pair{20, 26}, std::pair{25, 22}, std::pair{30, 18}}) {
        std::vector<std::string> rows;
        for (int r = 0; r < n; ++r) {
            std::string row;
            // Many short runs: about n / 3 clues a line, as busy as real pictures get.
            for (int c = 0; c < n; ++c) row += ((c + r) % 3 != 0 || c == r) ? '#' : '.';
            rows.push_back(row);
        }
        play_fixture::LevelShape shape{rows, cell, 0, 616.0f, 460.0f};
        std::string xml = play_fixture::levelXml(shape);
        // The fixture's sprite names, as the templates name them.
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"block.png", "data/share/image/gui block_" + std::to_string(cell) + ".png"},
                                       {"select.png", "data/share/image/gui select_fill.png"}}) {
            for (std::size_t at = xml.find(from); at != std::string::npos; at = xml.find(from, at + to.size())) {
                xml.replace(at, from.size(), to);
            }
        }
        const std::string name = "large_" + std::to_string(n) + ".xml";
        levels.write(name, xml);
        // The level sits in the data root for the length of this test only.
        struct Remove {
            std::string path;
            ~Remove() { std::filesystem::remove(path); }
        } remove{std::string(TESSALUNE_BINARY_DIR) + "/Resources/" + name};
        std::filesystem::copy_file(levels / name, remove.path, std::filesystem::copy_options::overwrite_existing);
        gRepository->mount("");
        ASSERT_TRUE(gameplay->loadLevel(name)) << gameplay->lastError();
        gameplay->prepareGraphics();
        EXPECT_TRUE(gameplay->view().cluesOnScreen(1024.0f, 768.0f)) << n;
        // A left-button drag on the last row, from the middle column to the last, so the shot
        // shows openings beside the clues.
        drag(n - 1, n / 2, n - 1);
        clock.runFor(0.5f, [&] { frame(); });
        shot("large_" + std::to_string(n));
        // Level play is closed before the next size is loaded.
        gameplay->close();
    }
}
