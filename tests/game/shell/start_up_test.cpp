// The real game on the real data root: it boots offscreen to its first window, draws nothing
// while nothing changes, saves on close, comes back with the player's data, and stops with a
// message naming the file when a required data file is missing or broken.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/engine_services.h"
#include "engine/core/packed_file.h"
#include "engine/core/paths.h"
#include "engine/media/sound_audio.h"
#include "engine/platform/platform.h"
#include "engine/platform/texture.h"
#include "game/shell/start/app_settings.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/start_up.h"
#include "kit/frame_steps.h"
#include "kit/current_directory.h"
#include "kit/run_command.h"
#include "kit/sdl_events.h"
#include "kit/temp_root.h"
#include "game_boot.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kBinary = std::string(TESSALUNE_BINARY_DIR) + "/tessalune";
const std::string kResources = std::string(TESSALUNE_BINARY_DIR) + "/Resources";

using kit::stepFrames;
using kit::stepUntil;

KEZ::KCWindowManager& windows() { return gConfig().context->windowManager; }

bool titleAtRest() {
    if (gGamePhase != 1) return false;
    const KEZ::KCWindow* title = windows().findShown("Title");
    return title != nullptr && title->busy == 0 && windows().pending.empty();
}

TEST(StartUp, BootsToTheFirstWindowSkipsIdleFramesAndSavesOnClose) {
    kit::TempRoot user;
    kit::CurrentDirectoryGuard directory;
    ASSERT_TRUE(game_boot::start(user.path()));

    ASSERT_TRUE(stepUntil(titleAtRest)) << "the first window never came to rest";
    // The edition makes a player when there is none, and it is current.
    gcContext& context = *gConfig().context;
    ASSERT_NE(context.playerManager.current, nullptr);
    EXPECT_EQ(context.playerManager.current->name, u"player");
    EXPECT_EQ(context.playerManager.lastLoad, KPlayersFile::kMissing);

    // Nothing moves: frames run but nothing is drawn or presented.
    stepFrames(10);
    const auto drawnAtRest = gcStartUp::frameCounters().drawn;
    const auto skippedAtRest = gcStartUp::frameCounters().skipped;
    EXPECT_TRUE(stepUntil([&] { return gcStartUp::frameCounters().skipped >= skippedAtRest + 30; }, 20s));
    EXPECT_EQ(gcStartUp::frameCounters().drawn, drawnAtRest);

    // Input may change the picture: the next frame is drawn.
    ASSERT_TRUE(kit::pushKey(SDLK_a, true));
    ASSERT_TRUE(kit::pushKey(SDLK_a, false));
    EXPECT_TRUE(stepUntil([&] { return gcStartUp::frameCounters().drawn > drawnAtRest; }, 10s));

    // F12 saves the frame on screen; a second press in the same second keeps the first picture.
    const fs::path shots = fs::path(user.path()) / "Lumigrove/Tessalune/screenshots";
    const auto shotCount = [&] {
        std::error_code ec;
        return fs::is_directory(shots, ec)
                   ? std::distance(fs::directory_iterator(shots), fs::directory_iterator())
                   : 0;
    };
    for (int press = 1; press <= 2; ++press) {
        ASSERT_TRUE(kit::pushKey(SDLK_F12, true));
        ASSERT_TRUE(kit::pushKey(SDLK_F12, false));
        EXPECT_TRUE(stepUntil([&] { return shotCount() == press; }, 10s)) << press;
    }
    for (const auto& shot : fs::directory_iterator(shots)) {
        SCOPED_TRACE(shot.path().string());
        EXPECT_EQ(shot.path().filename().string().rfind("tessalune-", 0), 0u);
        KS_IMAGE image;
        ASSERT_TRUE(KEZ::decodeImageFile(shot.path().c_str(), image));
        EXPECT_EQ(image.width, 1024);
        EXPECT_EQ(image.height, 768);
        // The title is on it, not a cleared buffer of one colour.
        bool varied = false;
        for (std::size_t i = 4; i + 3 < image.rgba.size() && !varied; i += 4) {
            varied = !std::equal(image.rgba.begin() + i, image.rgba.begin() + i + 3, image.rgba.begin());
        }
        EXPECT_TRUE(varied);
    }

    game_boot::stop();
    EXPECT_EQ(gcStartUp::result(), KCResult::kRunOk);

    pugi::xml_document players;
    ASSERT_TRUE(players.load_file((user / "Lumigrove/Tessalune/players.xml").c_str()));
    EXPECT_STREQ(players.child("Players").attribute("current").value(), "player");
    EXPECT_STREQ(players.child("Players").child("player").attribute("name").value(), "player");
    EXPECT_TRUE(fs::exists(user / "Lumigrove/Tessalune/game.xml"));
}

// --- the real binary ---------------------------------------------------------------------

struct GameRun {
    int status = -1;  // exit status, or -1 when killed by a signal
    std::string errors;
};

// Runs the game in `directory` (which holds Resources/) with the per-user folder under
// `user`. When `untilFirstWindow`, it is asked to quit (SIGTERM) once its first window is up
// and finished (the -timings line "first-screen"); otherwise it is expected to stop by itself.
GameRun runGame(const std::string& directory, const std::string& user, bool untilFirstWindow,
            std::vector<std::string> extra = {}, const std::string& binary = kBinary) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (chdir(directory.c_str()) != 0) _exit(126);
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        std::vector<const char*> argv = {"tessalune", "-nosplash", "-timings"};
        for (const std::string& option : extra) argv.push_back(option.c_str());
        argv.push_back(nullptr);
        execv(binary.c_str(), const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(pipeEnds[1]);
    GameRun run;
    char buffer[4096];
    bool asked = false;
    const auto giveUp = std::chrono::steady_clock::now() + 90s;
    while (true) {
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.errors.append(buffer, static_cast<std::size_t>(n));
        if (untilFirstWindow && !asked && run.errors.find("timing first-screen") != std::string::npos) {
            kill(pid, SIGTERM);
            asked = true;
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(pid, SIGKILL);
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(StartUp, ANextStartRestoresThePlayersAndTheSettings) {
    kit::TempRoot user;
    const GameRun first = runGame(TESSALUNE_BINARY_DIR, user.path(), true);
    ASSERT_EQ(first.status, 0) << first.errors;
    for (const char* line :
         {"timing first-frame ", "timing loaded ", "timing first-window ", "timing first-screen "}) {
        EXPECT_NE(first.errors.find(line), std::string::npos) << line << "\n" << first.errors;
    }

    // The player picks another profile and turns full screen on; both must survive a restart.
    const std::string folder = user / "Lumigrove/Tessalune/";
    pugi::xml_document players;
    ASSERT_TRUE(players.load_file((folder + "players.xml").c_str()));
    pugi::xml_node second = players.child("Players").append_copy(players.child("Players").child("player"));
    second.attribute("name") = "Анна";
    second.attribute("sound_volume") = "0.25";
    players.child("Players").attribute("current") = "Анна";
    ASSERT_TRUE(players.save_file((folder + "players.xml").c_str()));
    pugi::xml_document settings;
    ASSERT_TRUE(settings.load_file((folder + "game.xml").c_str()));
    for (pugi::xml_node param : settings.child("game").children("param")) {
        if (std::string(param.attribute("key").value()) == "fullscreen") param.attribute("value") = "true";
        if (std::string(param.attribute("key").value()) == "lang") param.attribute("value") = "xx";
    }
    ASSERT_TRUE(settings.save_file((folder + "game.xml").c_str()));

    const GameRun again = runGame(TESSALUNE_BINARY_DIR, user.path(), true, {"-windowed"});
    ASSERT_EQ(again.status, 0) << again.errors;
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file((folder + "players.xml").c_str()));
    EXPECT_STREQ(saved.child("Players").attribute("current").value(), "Анна");
    int count = 0;
    for (pugi::xml_node player : saved.child("Players").children("player")) {
        ++count;
        if (std::string(player.attribute("name").value()) == "Анна") {
            EXPECT_STREQ(player.attribute("sound_volume").value(), "0.25");
        }
    }
    EXPECT_EQ(count, 2);
    pugi::xml_document savedSettings;
    ASSERT_TRUE(savedSettings.load_file((folder + "game.xml").c_str()));
    for (pugi::xml_node param : savedSettings.child("game").children("param")) {
        const std::string key = param.attribute("key").value();
        // Full screen came back from the copy (-windowed holds for one run only); the copy's
        // language is not taken over.
        if (key == "fullscreen") {
            EXPECT_NE(std::string(param.attribute("value").value()), "false");
        }
        if (key == "lang") {
            EXPECT_STREQ(param.attribute("value").value(), "en");
        }
    }
}

// A data root that is the real one except for one file: everything is linked, the folders on
// the way to the replaced file are real folders.
class BrokenRoot {
public:
    // `content` null (or empty optional): the file is missing.
    BrokenRoot(const std::string& relative, const char* content)
        : BrokenRoot(relative, content != nullptr ? std::optional<std::string>(content) : std::nullopt) {}
    BrokenRoot(const std::string& relative, const std::optional<std::string>& content) {
        const fs::path target = fs::path(root_.path()) / "Resources" / relative;
        mirror(kResources, fs::path(root_.path()) / "Resources", fs::path(relative));
        if (content) {
            std::ofstream(target, std::ios::binary) << *content;
        }
    }
    const std::string& path() const { return root_.path(); }

private:
    static void mirror(const fs::path& from, const fs::path& to, const fs::path& keepOut) {
        fs::create_directories(to);
        const std::string first = keepOut.begin()->string();
        for (const auto& entry : fs::directory_iterator(from)) {
            const std::string name = entry.path().filename().string();
            if (name == first) {
                if (std::next(keepOut.begin()) != keepOut.end()) {
                    mirror(entry.path(), to / name, keepOut.lexically_relative(first));
                }
                continue;
            }
            fs::create_symlink(entry.path(), to / name);
        }
    }
    kit::TempRoot root_;
};

TEST(StartUp, ABrokenRequiredFileStopsTheGameWithItsName) {
    struct Case {
        const char* file;
        const char* content;  // null: the file is missing
        const char* named;    // what the message names
    };
    const Case cases[] = {
        {"game.xml", nullptr, "game.xml"},
        {"game.xml", "<game><param key=\"lang\"", "game.xml"},
        {"data/share/main/other/editions.xml", "not xml", "data/share/main/other editions.xml"},
        {"data/share/main/other/gameplay.xml", nullptr, "data/share/main/other gameplay.xml"},
        {"data/en/strings.xml", "<Workbook><Worksheet>", "strings.xml"},
        {"data/share/main/other/scenes.xml", "<scenes><scene file=\"data/share/main/other nothing.xml\"/></scenes>",
         "data/share/main/other nothing.xml"},
        {"data/share/main/other/window_title.xml", "<window _type=\"GG_WINDOW_UNKNOWN\" _name=\"Title\"/>",
         "data/share/main/other window_title.xml"},
    };
    for (const Case& c : cases) {
        BrokenRoot root(c.file, c.content);
        kit::TempRoot user;
        const GameRun run = runGame(root.path(), user.path(), false, {"-lang", "en"});
        EXPECT_NE(run.status, 0) << c.file << "\n" << run.errors;
        EXPECT_NE(run.status, -1) << c.file << " crashed\n" << run.errors;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << c.file << "\n" << run.errors;
        EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << c.file << "\n" << run.errors;
        EXPECT_FALSE(fs::exists(user / "Lumigrove/Tessalune/players.xml")) << c.file;
    }
}

// ---- Damaged data ----

enum class Damage { kTruncated, kEmpty, kGarbage, kWrongRoot, kLyingSize, kWrongPassword };

// The file's content as the game reads it (a kezlzo file unpacked).
std::string storedContent(const fs::path& file) {
    KCPackedFile packed;
    if (!packed.open(file.string())) return {};
    std::string bytes(packed.size(), '\0');
    if (!packed.read(reinterpret_cast<std::uint8_t*>(bytes.data()))) return {};
    return bytes;
}

// `relative` under the real data root, damaged the given way.
std::string damaged(const std::string& relative, Damage damage) {
    const fs::path original = fs::path(kResources) / relative;
    const std::string content = storedContent(original);
    switch (damage) {
    case Damage::kTruncated: {
        // Cut the bytes as stored (a kezlzo file loses the end of its stream).
        std::ifstream in(original, std::ios::binary);
        std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return stored.substr(0, stored.size() / 2);
    }
    case Damage::kEmpty:
        return {};
    case Damage::kGarbage: {
        std::string bytes(777, '\0');
        std::uint32_t state = 0x2545F491u;
        for (char& c : bytes) {
            state = state * 1664525u + 1013904223u;
            c = static_cast<char>(state >> 24);
        }
        return bytes;
    }
    case Damage::kWrongRoot: {
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(content.c_str())) << relative;
        document.document_element().set_name("unexpected");
        std::ostringstream out;
        document.save(out);
        return out.str();
    }
    case Damage::kLyingSize: {
        // A kezlzo image whose size field claims twice the real size.
        const auto packed = KEZ::packKezlzo(reinterpret_cast<const std::uint8_t*>(content.data()),
                                            content.size());
        std::string bytes(packed.begin(), packed.end());
        const std::uint32_t lie = static_cast<std::uint32_t>(content.size()) * 2;
        for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<char>((lie >> (8 * i)) & 0xFF);
        return bytes;
    }
    case Damage::kWrongPassword: {
        // The same entries, encrypted with another password.
        kit::TempRoot work;
        const std::string unpack = "unzip -q -P " + std::string(gcAppSettings::kApplicationName) +
                                   " " + kit::shellQuote(original.string()) + " -d " +
                                   kit::shellQuote(work / "in");
        EXPECT_EQ(kit::runCommand(unpack).exitCode, 0) << unpack;
        const std::string pack = "cd " + kit::shellQuote(work / "in") + " && zip -q -X -P wrong " +
                                 kit::shellQuote(work / "out.zip") + " *";
        EXPECT_EQ(kit::runCommand(pack).exitCode, 0) << pack;
        return work.read("out.zip");
    }
    }
    return {};
}

const char* damageName(Damage damage) {
    constexpr const char* kNames[] = {"truncated", "empty", "garbage", "wrong root", "lying size",
                                      "wrong password"};
    return kNames[static_cast<int>(damage)];
}

// One file of each kind, damaged in turn.
struct DamageCase {
    const char* file;
    Damage damage;
    const char* named;  // what the fatal message names; null: the game starts normally
};

void startOnDamagedData(const DamageCase& c) {
    SCOPED_TRACE(std::string(c.file) + " " + damageName(c.damage));
    BrokenRoot root(c.file, std::optional<std::string>(damaged(c.file, c.damage)));
    kit::TempRoot user;
    const GameRun run = runGame(root.path(), user.path(), c.named == nullptr, {"-lang", "en"});
    EXPECT_NE(run.status, -1) << "ended by a signal\n" << run.errors;
    EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << run.errors;
    if (c.named != nullptr) {
        EXPECT_NE(run.status, 0) << run.errors;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
    } else {
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.errors.find("timing first-window"), std::string::npos) << run.errors;
    }
}

// A damaged required file stops the game with a message naming it and a non-zero status; never
// a crash, a core dump or a sanitizer report.
TEST(StartUp, DamagedRequiredFilesStopTheGameByName) {
    const DamageCase cases[] = {
        {"game.xml", Damage::kTruncated, "game.xml"},
        {"data/share/main/other/editions.xml", Damage::kEmpty, "data/share/main/other editions.xml"},
        {"data/share/font/fonts.xml", Damage::kWrongRoot, "data/share/font fonts.xml"},
        {"data/share/main/other/trophies.xml", Damage::kTruncated, "data/share/main/other trophies.xml"},
        {"data/share/main/other/player.xml", Damage::kLyingSize, "data/share/main/other player.xml"},
        {"data/en/strings.xml", Damage::kGarbage, "strings.xml"},
        {"data/share/font/body.xml", Damage::kTruncated, "data/share/font body.xml"},
        {"data/share/main/other/window_options.xml", Damage::kGarbage,
         "data/share/main/other window_options.xml"},
        {"pack01/main/pages.xml", Damage::kLyingSize, "pack01/main pages.xml"},
    };
    for (const DamageCase& c : cases) startOnDamagedData(c);
}

// A damaged optional file (a picture, a sound, a pack's image archive, also one locked with
// another password) leaves the game starting normally.
TEST(StartUp, DamagedOptionalFilesLeaveTheGameStarting) {
    const DamageCase cases[] = {
        {"pack01/image", Damage::kWrongPassword, nullptr},
        {"pack02/image", Damage::kTruncated, nullptr},
        {"data/share/sound/buttonclick.ogg", Damage::kGarbage, nullptr},
        {"data/share/image/gui/star.png", Damage::kTruncated, nullptr},
    };
    for (const DamageCase& c : cases) startOnDamagedData(c);
}

// Installed with a prefix and started from a launcher (working folder: the home folder, which
// has no Resources/), the game reads the data installed beside it and creates nothing there.
TEST(StartUp, AnInstalledGameStartedElsewhereFindsItsData) {
    kit::TempRoot prefix;
    const std::string install = "cmake --install " + kit::shellQuote(TESSALUNE_BINARY_DIR) +
                                " --prefix " + kit::shellQuote(prefix.path()) + " >/dev/null";
    ASSERT_EQ(kit::runCommand(install).exitCode, 0) << install;
    for (const char* file : {"bin/tessalune", "share/tessalune/Resources/game.xml",
                             "share/applications/tessalune.desktop",
                             "share/icons/hicolor/256x256/apps/tessalune.png"}) {
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    }
    const std::string entry = prefix.read("share/applications/tessalune.desktop");
    EXPECT_NE(entry.find("Exec=tessalune"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=tessalune"), std::string::npos) << entry;

    kit::TempRoot home;
    const GameRun run = runGame(home.path(), home / "data", true, {}, prefix / "bin/tessalune");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("timing first-window"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(home / "Resources"));
    EXPECT_TRUE(fs::exists(home / "data/Lumigrove/Tessalune/players.xml"));
}

TEST(StartUp, HelpListsTheOptionsAndUnknownOptionsOnlyWarn) {
    const kit::CommandResult help = kit::runCommand(kBinary + " --help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"-lang", "-windowed", "-fullscreen", "-nosplash", "-timings"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option << "\n" << help.output;
    }
    kit::TempRoot user;
    const GameRun run = runGame(TESSALUNE_BINARY_DIR, user.path(), true, {"-frobnicate"});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("unknown option -frobnicate"), std::string::npos) << run.errors;
}

TEST(StartUp, AnUnreadableProfileFileIsKeptAndReportedOnce) {
    kit::TempRoot user;
    user.write("Lumigrove/Tessalune/players.xml", "<Players current=\"Al\"><player name=\"Al\"");
    const GameRun run = runGame(TESSALUNE_BINARY_DIR, user.path(), true);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::size_t reports = 0;
    for (std::size_t at = run.errors.find("could not be read"); at != std::string::npos;
         at = run.errors.find("could not be read", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 1u) << run.errors;
    EXPECT_NE(run.errors.find("players.xml"), std::string::npos) << run.errors;
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(user / "Lumigrove/Tessalune")) {
        if (entry.path().filename().string().rfind("players.broken-", 0) == 0) {
            keptAside = true;
            std::ifstream in(entry.path());
            const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(kept, "<Players current=\"Al\"><player name=\"Al\"");
        }
    }
    EXPECT_TRUE(keptAside);
    pugi::xml_document fresh;
    EXPECT_TRUE(fresh.load_file((user / "Lumigrove/Tessalune/players.xml").c_str()));
}

}  // namespace

// -play opens the level after loading, -autoplay solves it through the pointer and
// -quit-after ends the run once it is won: the win is saved with the player made for the run.
TEST(StartUp, PlayedLevelIsWonByAutoplayAndSaved) {
    kit::TempRoot user;
    const GameRun run =
        runGame(TESSALUNE_BINARY_DIR, user.path(), false, {"-play", "pack01/1", "-autoplay", "-quit-after", "1"});
    ASSERT_EQ(run.status, 0) << run.errors;
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file((user / "Lumigrove/Tessalune/players.xml").c_str()));
    int stars = -1;
    int secondOpen = -1;
    for (const pugi::xpath_node& found : saved.select_nodes("//level")) {
        const std::string name = found.node().attribute("name").value();
        const pugi::xml_node stat = found.node().find_child_by_attribute("param", "key", "stars");
        const pugi::xml_node open = found.node().find_child_by_attribute("param", "key", "is_open");
        if (name.rfind("pack01.01", 0) == 0) stars = stat.attribute("value").as_int(-1);
        if (name.rfind("pack01.02", 0) == 0) secondOpen = open.attribute("value").as_int(-1);
    }
    EXPECT_EQ(stars, 3) << "autoplay makes no errors";
    EXPECT_EQ(secondOpen, 1) << "the win opens the next level";
}

TEST(StartUp, PlayOfAnUnknownPackOrLevelNamesWhatExists) {
    const struct {
        const char* target;
        const char* named;
    } cases[] = {{"pack99/1", "pack01"}, {"pack01/99", "levels 1 to"}};
    for (const auto& c : cases) {
        kit::TempRoot user;
        const GameRun run = runGame(TESSALUNE_BINARY_DIR, user.path(), false, {"-play", c.target});
        EXPECT_EQ(run.status, 2) << c.target << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << c.target << "\n" << run.errors;
    }
}
