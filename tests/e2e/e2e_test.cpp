// End to end: the real `tessalune` binary on a private X server (Xvfb), played through X with
// xdotool as a person plays it: a new profile made from the title, the pack list, pack01's
// level list, its first level solved by clicking the picture cells where the level's own layout
// puts them, the quit, the saved profile, and the stars seen in the level list after a restart.
//
// Every click position comes from the shipped data and the game's own layout code (the window
// descriptions, the page grid, the level's grid geometry). After each step an F12 screenshot is
// taken; when the test fails they are kept, with the game's output, under
// build/<preset>/e2e_artifacts/.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/packed_file.h"
#include "engine/gui/pages/page_grid.h"
#include "engine/platform/texture.h"
#include "game/play/grid_view.h"
#include "game/puzzle/grid.h"
#include "game/puzzle/nonogram/level_file.h"
#include "kit/run_command.h"
#include "kit/temp_root.h"
#include "kit/x_display.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kBuild = TESSALUNE_BINARY_DIR;
const std::string kResources = kBuild + "/Resources/";
constexpr const char* kName = "Ada";

struct Point {
    int x = 0;
    int y = 0;
};

// ---- The shipped data ----

// A data file as the game reads it (kezlzo files unpacked).
std::string dataFile(const std::string& relative) {
    KCPackedFile file;
    if (!file.open(kResources + relative)) return {};
    std::string bytes(file.size(), '\0');
    if (!file.read(reinterpret_cast<std::uint8_t*>(bytes.data()))) return {};
    return bytes;
}

pugi::xml_document document(const std::string& relative) {
    pugi::xml_document doc;
    const std::string bytes = dataFile(relative);
    EXPECT_TRUE(doc.load_buffer(bytes.data(), bytes.size())) << relative;
    return doc;
}

std::pair<float, float> pair(const char* text) {
    float a = 0.0f, b = 0.0f;
    std::sscanf(text, "%f %f", &a, &b);
    return {a, b};
}

// The centre of a button of a window centred on the screen (directly in its GUI or in the
// CONTEXT of a panel placed at the window's origin): its label is centred on it.
Point centredWindowButton(const std::string& windowFile, int id) {
    const pugi::xml_document doc = document(windowFile);
    const pugi::xpath_node found =
        doc.select_node(("/window/GUI//*[@ID='" + std::to_string(id) + "']").c_str());
    if (!found) {
        ADD_FAILURE() << "no object " << id << " in " << windowFile;
        return {};
    }
    const pugi::xml_node button = found.node();
    const auto [bx, by] = pair(button.child_value("POSITION"));
    const auto [lx, ly] = pair(button.child("CONTEXT").first_child().child_value("POSITION"));
    return {static_cast<int>(512 + bx + lx), static_cast<int>(384 + by + ly)};
}

// The line under the title's greeting that opens the profile list: one greeting line (the
// heading font's line height) below the greeting's anchor.
Point profileLine() {
    const pugi::xml_document top = document("data/share/main/other/window_title_top.xml");
    const auto [ax, ay] = pair(top.select_node("/window/GUI/IMAGE[@ID='1']").node().child_value("POSITION"));
    const int lineHeight =
        document("data/share/font/heading.xml").select_node("//common").node().attribute("lineHeight").as_int();
    EXPECT_GT(lineHeight, 0);
    return {static_cast<int>(512 + ax), static_cast<int>(384 + ay) + lineHeight};
}

// The centre of item `index` of a page list laid out from `pages` (the page grid file) around
// (x, y), with items of the given size: the engine's own page layout.
Point pageItem(const pugi::xml_node& pages, float x, float y, int width, int height, int index) {
    KEZ::KSPageGrid grid;
    grid.columns = pages.attribute("cols").as_int();
    grid.rows = pages.attribute("rows").as_int();
    grid.intervalX = pages.attribute("interval_x").as_int();
    grid.intervalY = pages.attribute("interval_y").as_int();
    const auto layout = grid.layout(width, height, static_cast<std::size_t>(index) + 1);
    const KS_VECTOR2 at = layout.positions.at(static_cast<std::size_t>(index));
    return {static_cast<int>(std::lround(x + at.x)), static_cast<int>(std::lround(y + at.y))};
}

Point packCard(int index) {
    const pugi::xml_document layout = document("data/share/main/other/pack_pages.xml");
    const pugi::xml_node pages = layout.child("pages");
    const auto [x, y] = pair(pages.attribute("pos").value());
    const auto [w, h] = pair(document("pack01/main/description.xml").child("pack").attribute("size").value());
    return pageItem(pages, x, y, static_cast<int>(w), static_cast<int>(h), index);
}

Point levelButton(const std::string& pack, int index) {
    float x = 0.0f, y = 0.0f;
    const pugi::xml_document window = document("data/share/main/other/window_levels.xml");
    for (pugi::xml_node param : window.child("window").child("settings").children("param")) {
        const std::string key = param.attribute("key").value();
        if (key == "pages_x") x = param.attribute("value").as_float();
        if (key == "pages_y") y = param.attribute("value").as_float();
    }
    const pugi::xml_document layout = document(pack + "/main/pages.xml");
    const pugi::xml_node pages = layout.child("pages");
    const auto [w, h] = pair(pages.child("item").attribute("size").value());
    return pageItem(pages, x, y, static_cast<int>(w), static_cast<int>(h), index);
}

// The first level file of a pack (levels are named NN_title.xml).
std::string firstLevel(const std::string& pack) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kResources + pack)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > 3 && name.rfind("01_", 0) == 0) names.push_back(name);
    }
    EXPECT_EQ(names.size(), 1u) << "pack " << pack << " should have one first level";
    return names.empty() ? std::string() : pack + "/" + names.front();
}

// The screen centres of the level's picture cells, from its own grid settings.
std::vector<Point> pictureCells(const std::string& levelFile) {
    gcLevelFile level;
    GG_PARSE_ERROR error;
    if (!readPlayableLevel(dataFile(levelFile), level, &error)) {
        ADD_FAILURE() << levelFile << ": " << error.message;
        return {};
    }
    GG_GRID grid;
    static_cast<GG_LEVEL_SETTINGS&>(grid) = level.settings;
    GG_GRID_GEOMETRY geometry;
    EXPECT_TRUE(computeGridGeometry(grid, geometry));
    const std::vector<KS_VECTOR2> centres = cellCentres(grid, geometry);
    std::vector<Point> cells;
    for (std::size_t i = 0; i < centres.size() && i < level.types.size(); ++i) {
        if (level.types[i] == 100) cells.push_back({static_cast<int>(centres[i].x), static_cast<int>(centres[i].y)});
    }
    return cells;
}

// ---- The game on the display ----

class Game {
public:
    // Starts the game on the display with a private per-user folder; its output goes to `log`.
    Game(const kit::XDisplay& x, const std::string& user, const std::string& log,
         const std::vector<std::string>& options = {"-timings"}, const char* display = "-windowed")
        : x_(x), log_(log) {
        std::vector<std::string> args = {"tessalune", display, "-nosplash", "-lang", "en"};
        args.insert(args.end(), options.begin(), options.end());
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (out >= 0) {
                dup2(out, STDERR_FILENO);
                dup2(out, STDOUT_FILENO);
            }
            if (chdir(kBuild.c_str()) != 0) _exit(126);
            setenv("DISPLAY", x.name().c_str(), 1);
            setenv("XDG_DATA_HOME", user.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            std::vector<char*> argv;
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv((kBuild + "/tessalune").c_str(), argv.data());
            _exit(127);
        }
    }
    ~Game() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    std::string output() const {
        std::ifstream in(log_);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Waits until the game printed `text` (it prints its timings with -timings).
    bool waitFor(const std::string& text, std::chrono::seconds limit = 120s) const {
        return waitForAny({text}, limit);
    }
    // The same for the first of several lines.
    bool waitForAny(const std::vector<std::string>& texts, std::chrono::seconds limit = 120s) const {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < giveUp) {
            const std::string printed = output();
            for (const std::string& text : texts) {
                if (printed.find(text) != std::string::npos) return true;
            }
            if (waitpid(pid_, nullptr, WNOHANG) != 0) return false;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // The game's X window.
    bool findWindow() {
        const kit::CommandResult found = x_.xdotool("search --sync --onlyvisible --pid " + std::to_string(pid_));
        window_ = found.output.substr(0, found.output.find('\n'));
        return found.exitCode == 0 && !window_.empty();
    }

    // Moves there, lets a frame see the pointer over the target (buttons press only what they
    // hover), then presses and releases the left button.
    void click(Point p) const {
        x_.xdotool("mousemove --window " + window_ + " " + std::to_string(p.x) + " " + std::to_string(p.y));
        std::this_thread::sleep_for(400ms);
        x_.xdotool("mousedown 1");
        std::this_thread::sleep_for(150ms);
        x_.xdotool("mouseup 1");
        std::this_thread::sleep_for(150ms);
    }
    void key(const std::string& name) const { x_.xdotool("key --window " + window_ + " " + name); }
    // Where the game's window stands and how large it is on the display.
    bool geometry(Point& at, Point& size) const {
        const kit::CommandResult r = x_.xdotool("getwindowgeometry --shell " + window_);
        auto value = [&](const char* key) {
            const std::size_t p = r.output.find(std::string("\n") + key + "=");
            return p == std::string::npos ? -1 : std::atoi(r.output.c_str() + p + std::strlen(key) + 2);
        };
        at = {value("X"), value("Y")};
        size = {value("WIDTH"), value("HEIGHT")};
        return r.exitCode == 0 && size.x > 0;
    }
    // Types text as the keyboard does (to the window under the pointer).
    void type(const std::string& text) const {
        x_.xdotool("type --delay 120 " + kit::shellQuote(text));
        std::this_thread::sleep_for(300ms);
    }

    // Asks the game to end as the desktop does at log-out; the exit status, -1 if it had to
    // be killed or died of a signal.
    int quit() {
        kill(pid_, SIGTERM);
        return waitForExit(60s);
    }

    // Waits for the game to end by itself: its exit status, -1 when it died of a signal, -2
    // when it was still running after `limit` (it is then killed by the destructor).
    int waitForExit(std::chrono::seconds limit) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < giveUp) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(100ms);
        }
        return -2;
    }

private:
    const kit::XDisplay& x_;
    std::string log_;
    pid_t pid_ = -1;
    std::string window_;
};

// ---- A window manager ----

// openbox on the display, as on a desktop, until the object goes; ready once it manages the
// screen (it has set the root window's supporting-WM check).
class WindowManager {
public:
    explicit WindowManager(const kit::XDisplay& x) {
        pid_ = fork();
        if (pid_ == 0) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDERR_FILENO);
                dup2(null, STDOUT_FILENO);
            }
            setenv("DISPLAY", x.name().c_str(), 1);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < giveUp && waitpid(pid_, nullptr, WNOHANG) == 0) {
            const kit::CommandResult r =
                kit::runCommand("DISPLAY=" + x.name() + " xprop -root _NET_SUPPORTING_WM_CHECK 2>&1");
            if (r.output.find("window id") != std::string::npos) {
                ready_ = true;
                break;
            }
            std::this_thread::sleep_for(100ms);
        }
    }
    ~WindowManager() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// ---- Screenshots ----

class Shots {
public:
    Shots(Game& game, std::string folder) : game_(game), folder_(std::move(folder)) {}

    // F12, then the new picture once the game wrote it.
    KS_IMAGE take() {
        const std::size_t before = count();
        game_.key("F12");
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        while (count() == before && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(100ms);
        fs::path newest;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (newest.empty() || entry.path().filename() > newest.filename()) newest = entry.path();
        }
        EXPECT_FALSE(newest.empty()) << "no screenshot was saved";
        // The name is taken before the picture is written: read it once it is whole.
        KS_IMAGE image;
        while (!newest.empty() && !KEZ::decodeImageFile(newest.c_str(), image) &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(200ms);
        }
        EXPECT_GT(image.width, 0) << newest << " could not be read";
        return image;
    }

private:
    std::size_t count() const {
        std::error_code ec;
        if (!fs::is_directory(folder_, ec)) return 0;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }
    Game& game_;
    std::string folder_;
};

// How many pixels differ in the square of side 2r around `at`.
int differingPixels(const KS_IMAGE& a, const KS_IMAGE& b, Point at, int r) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return -1;
    int differing = 0;
    for (int y = std::max(0, at.y - r); y < std::min(a.height, at.y + r); ++y) {
        for (int x = std::max(0, at.x - r); x < std::min(a.width, at.x + r); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x)) * 4;
            if (!std::equal(a.rgba.begin() + i, a.rgba.begin() + i + 3, b.rgba.begin() + i)) ++differing;
        }
    }
    return differing;
}

// Takes screenshots until one differs from `before` in more than `pixels` pixels of the square
// of side 2r around `at` (up to a minute); that one, or the last taken.
KS_IMAGE waitForChange(Shots& camera, const KS_IMAGE& before, int pixels, Point at = {512, 384},
                       int r = 512) {
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    KS_IMAGE now = camera.take();
    while (differingPixels(before, now, at, r) <= pixels && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(300ms);
        now = camera.take();
    }
    return now;
}

// Takes screenshots a second apart until two in a row agree (fades, slides and window effects
// over, however loaded the machine); the last one. A still screen is no proof that nothing
// is coming: a step that waits for a window first waits for the game's line about it.
KS_IMAGE waitUntilStill(Shots& camera) {
    KS_IMAGE settled = camera.take();
    const auto stillBy = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < stillBy) {
        std::this_thread::sleep_for(1000ms);
        KS_IMAGE again = camera.take();
        const bool still = differingPixels(settled, again, {512, 384}, 512) < 200;
        settled = std::move(again);
        if (still) break;
    }
    return settled;
}

// Clicks `p`, waits until the screen shows something else than `before`, then until it holds
// still (a level's start window still closing takes no clicks); the screen after that.
KS_IMAGE clickAndWaitForChange(Game& game, Shots& camera, const KS_IMAGE& before, Point p) {
    game.click(p);
    waitForChange(camera, before, 20000);
    return waitUntilStill(camera);
}

// Starts the game and waits until its first screen is up and holds still.
KS_IMAGE startAndSettle(Game& game, Shots& camera) {
    EXPECT_TRUE(game.waitFor("timing first-window")) << game.output();
    EXPECT_TRUE(game.findWindow());
    return waitUntilStill(camera);
}

// Keeps the screenshots and the game's output of a failed run when it goes out of scope, so a
// test that stops at a failed assertion keeps them too.
class ArtifactKeeper {
public:
    ArtifactKeeper(const kit::TempRoot& user, const kit::TempRoot& logs) : user_(user.path()), logs_(logs.path()) {}
    ArtifactKeeper(const ArtifactKeeper&) = delete;
    ArtifactKeeper& operator=(const ArtifactKeeper&) = delete;
    ~ArtifactKeeper() {
        if (!::testing::Test::HasFailure()) return;
        const fs::path kept = fs::path(kBuild) / "e2e_artifacts" /
                              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::error_code ec;
        fs::remove_all(kept, ec);
        fs::create_directories(kept, ec);
        fs::copy(user_ + "Lumigrove/Tessalune", kept / "user", fs::copy_options::recursive, ec);
        fs::copy(logs_, kept / "logs", fs::copy_options::recursive, ec);
        std::fprintf(stderr, "e2e: screenshots and output kept in %s\n", kept.c_str());
    }

private:
    std::string user_;
    std::string logs_;
};

TEST(EndToEnd, ANewPlayerSolvesTheFirstLevelQuitsAndFindsTheStarsAgain) {
    kit::XDisplay x;
    ASSERT_TRUE(x.ready()) << x.problem();
    kit::TempRoot user;
    kit::TempRoot logs;
    ArtifactKeeper keeper(user, logs);
    const std::string shots = user / "Lumigrove/Tessalune/screenshots";

    const Point play = centredWindowButton("data/share/main/other/window_title.xml", 1);
    const Point create = centredWindowButton("data/share/main/other/window_players.xml", 5);
    const Point select = centredWindowButton("data/share/main/other/window_players.xml", 8);
    const Point ok = centredWindowButton("data/share/main/other/window_players_editbox.xml", 3);
    const Point start = centredWindowButton("data/share/main/other/window_gp_start.xml", 1);
    const Point noTutorial = centredWindowButton("data/share/main/other/window_gp_tutorial_question.xml", 4);
    const Point pack01 = packCard(0);
    const Point level1 = levelButton("pack01", 0);
    const std::string levelFile = firstLevel("pack01");
    const std::vector<Point> cells = pictureCells(levelFile);
    ASSERT_FALSE(cells.empty());

    KS_IMAGE listBefore;
    {
        Game game(x, user.path(), logs / "first.log", {"-timings", "-trace-windows"});
        Shots camera(game, shots);
        // A profile of one's own: the profile list, "Create", the name, OK, then "Select".
        const KS_IMAGE title = startAndSettle(game, camera);
        ASSERT_FALSE(HasFailure());
        const KS_IMAGE list = clickAndWaitForChange(game, camera, title, profileLine());
        const KS_IMAGE entry = clickAndWaitForChange(game, camera, list, create);
        game.type(kName);
        const KS_IMAGE named = clickAndWaitForChange(game, camera, entry, ok);
        const KS_IMAGE greeted = clickAndWaitForChange(game, camera, named, select);
        const KS_IMAGE packs = clickAndWaitForChange(game, camera, greeted, play);
        listBefore = clickAndWaitForChange(game, camera, packs, pack01);  // none won yet
        // A new player is offered the tutorial first ("No" plays the level); the level then
        // opens behind its start window, whose button lets it begin.
        // Each step waits until the game says the window it needs is up (or gone), then for a
        // still screen: on a loaded machine a window can take seconds to come or go, and a
        // click before then would be lost.
        game.click(level1);
        ASSERT_TRUE(game.waitFor("window open.GP_Tutorial_Question")) << game.output();
        waitUntilStill(camera);
        game.click(noTutorial);
        ASSERT_TRUE(game.waitFor("window open.GP_Start")) << game.output();
        waitUntilStill(camera);
        game.click(start);
        ASSERT_TRUE(game.waitFor("window close.GP_Start")) << game.output();
        const KS_IMAGE level = waitUntilStill(camera);
        for (const Point& cell : cells) game.click(cell);
        const KS_IMAGE solved = waitForChange(camera, level, 200);
        EXPECT_GT(differingPixels(level, solved, {512, 384}, 512), 200) << "the clicks opened no cells";
        // The win sweep runs over the grid, a pause leaves the finished picture to be seen,
        // then the finish window comes over the level (after a trophy's announcement when one
        // was earned).
        ASSERT_TRUE(game.waitForAny({"window open.GP_Finish", "window open.Trophy_Get"})) << game.output();
        const KS_IMAGE finish = waitUntilStill(camera);
        EXPECT_GT(differingPixels(solved, finish, {512, 384}, 300), 20000) << "no finish window came";
        EXPECT_EQ(game.quit(), 0) << game.output();
    }
    const std::string saved = user.read("Lumigrove/Tessalune/players.xml");
    pugi::xml_document players;
    ASSERT_TRUE(players.load_string(saved.c_str())) << saved;
    const std::string levelName = "pack01." + fs::path(levelFile).stem().string();
    EXPECT_EQ(std::string(players.child("Players").attribute("current").value()), kName) << saved;
    const pugi::xml_node player =
        players.select_node(("/Players/player[@name='" + std::string(kName) + "']").c_str()).node();
    ASSERT_TRUE(player) << kName << " was not saved:\n" << saved;
    int stars = -1;
    for (pugi::xml_node level : player.child("levels").children("level")) {
        if (levelName != level.attribute("name").value()) continue;
        for (pugi::xml_node param : level.children("param")) {
            if (std::string(param.attribute("key").value()) == "stars") stars = param.attribute("value").as_int();
        }
    }
    EXPECT_EQ(stars, 3) << levelName << " in\n" << saved;

    {
        Game game(x, user.path(), logs / "second.log");
        Shots camera(game, shots);
        const KS_IMAGE title = startAndSettle(game, camera);
        ASSERT_FALSE(HasFailure());
        const KS_IMAGE packs = clickAndWaitForChange(game, camera, title, play);
        const KS_IMAGE listAfter = clickAndWaitForChange(game, camera, packs, pack01);
        // The first level's button now carries its stars.
        EXPECT_GT(differingPixels(listBefore, listAfter, level1, 70), 200);
        EXPECT_EQ(game.quit(), 0) << game.output();
    }
}

// Demo mode, the quickest way for a visitor to see the game: started with -demo, the real
// binary walks from the title through the profile list, the packs and the levels on its own,
// wins three levels and quits by itself with status 0. The wins belong to "Demo"; the player
// the first start made stays the current one.
TEST(EndToEnd, DemoModePlaysThreeLevelsThroughTheMenusAndQuits) {
    kit::XDisplay x;
    ASSERT_TRUE(x.ready()) << x.problem();
    kit::TempRoot user;
    kit::TempRoot logs;
    ArtifactKeeper keeper(user, logs);
    Game game(x, user.path(), logs / "demo.log", {"-demo", "-quit-after", "3"});
    const int status = game.waitForExit(600s);
    EXPECT_NE(status, -2) << "the demo did not end by itself in 10 minutes:\n" << game.output();
    EXPECT_EQ(status, 0) << game.output();
    const std::string output = game.output();
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("demo: nothing to do"), std::string::npos) << "the demo stalled:\n" << output;

    pugi::xml_document players;
    ASSERT_TRUE(players.load_file((user / "Lumigrove/Tessalune/players.xml").c_str())) << output;
    int won = 0;
    bool demoFound = false;
    for (pugi::xml_node player : players.child("Players").children("player")) {
        if (std::string(player.attribute("name").value()) != "Demo") continue;
        demoFound = true;
        for (const pugi::xpath_node& level : player.select_nodes(".//level/param[@key='stars']")) {
            if (level.node().attribute("value").as_int() > 0) ++won;
        }
    }
    EXPECT_TRUE(demoFound) << output;
    EXPECT_EQ(won, 3) << output;
    EXPECT_STRNE(players.child("Players").attribute("current").value(), "Demo");
}

// Under a window manager, as on a desktop, the title's buttons answer the first click: the
// options open (once they did not, in run after run).
TEST(EndToEnd, UnderAWindowManagerTheTitleOpensTheOptions) {
    kit::XDisplay x;
    ASSERT_TRUE(x.ready()) << x.problem();
    WindowManager wm(x);
    ASSERT_TRUE(wm.ready()) << "openbox did not start (scripts/setup-deps installs it)";
    kit::TempRoot user;
    kit::TempRoot logs;
    ArtifactKeeper keeper(user, logs);
    const Point options = centredWindowButton("data/share/main/other/window_title.xml", 2);
    Game game(x, user.path(), logs / "wm.log");
    Shots camera(game, user / "Lumigrove/Tessalune/screenshots");
    const KS_IMAGE title = startAndSettle(game, camera);
    const KS_IMAGE after = clickAndWaitForChange(game, camera, title, options);
    // The options panel covers the middle of the screen.
    EXPECT_GT(differingPixels(title, after, {512, 384}, 150), 20000) << game.output();
    EXPECT_EQ(game.quit(), 0) << game.output();
}

// Full screen covers the whole display with a window manager and without one, and the
// buttons are where the picture shows them: the title's Exit, then Yes, end the game.
TEST(EndToEnd, FullScreenCoversTheDisplayWithAndWithoutAWindowManager) {
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "with openbox" : "without a window manager");
        kit::XDisplay x(1280, 1024);
        ASSERT_TRUE(x.ready()) << x.problem();
        std::unique_ptr<WindowManager> wm;
        if (managed) {
            wm = std::make_unique<WindowManager>(x);
            ASSERT_TRUE(wm->ready()) << "openbox did not start (scripts/setup-deps installs it)";
        }
        kit::TempRoot user;
        kit::TempRoot logs;
        ArtifactKeeper keeper(user, logs);
        Game game(x, user.path(), logs / "full.log", {"-timings"}, "-fullscreen");
        Shots camera(game, user / "Lumigrove/Tessalune/screenshots");
        const KS_IMAGE title = startAndSettle(game, camera);
        Point at, size;
        ASSERT_TRUE(game.geometry(at, size));
        EXPECT_EQ(at.x, 0);
        EXPECT_EQ(at.y, 0);
        EXPECT_EQ(size.x, 1280);
        EXPECT_EQ(size.y, 1024);
        // 1024 x 768 scaled by 1.25 fills the width; 32 pixels of bars above and below.
        auto onDisplay = [](Point p) { return Point{p.x * 5 / 4, 32 + p.y * 5 / 4}; };
        const KS_IMAGE asked = clickAndWaitForChange(
            game, camera, title, onDisplay(centredWindowButton("data/share/main/other/window_title.xml", 3)));
        (void)asked;
        game.click(onDisplay(centredWindowButton("data/share/main/other/window_confirm_exit.xml", 3)));
        EXPECT_EQ(game.waitForExit(60s), 0) << "the game did not end: its buttons are not where they show\n"
                                            << game.output();
        }
}

}  // namespace
