// One run of the real game inside a test program, on a data root that links the real one
// (with one file replaced when a test needs it) and a per-user folder of the test's own.
#pragma once

#include "kit/frame_steps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../game_boot.h"
#include "engine/core/application.h"
#include "engine/gui/windows/window_manager.h"
#include "game/play/gameplay.h"
#include "game/puzzle/pack.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/game.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "kit/current_directory.h"
#include "kit/temp_root.h"

namespace game_run {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline const fs::path kResources = fs::path(TESSALUNE_BINARY_DIR) / "Resources";

// A data root that links every file of the real one, except the replaced files when given.
class DataRoot {
public:
    DataRoot() { fs::create_directory_symlink(kResources, root() / "Resources"); }
    DataRoot(const std::string& relative, const std::string& content) : DataRoot(std::map<std::string, std::string>{{relative, content}}) {}
    // Relative path in the data root -> the content that replaces the real file.
    explicit DataRoot(const std::map<std::string, std::string>& files) {
        std::vector<fs::path> keepOut;
        for (const auto& entry : files) keepOut.emplace_back(entry.first);
        mirror(kResources, root() / "Resources", keepOut);
        for (const auto& [relative, content] : files) {
            std::ofstream(root() / "Resources" / relative, std::ios::binary | std::ios::trunc) << content;
        }
    }
    fs::path root() const { return fs::path(root_.path()); }

private:
    // Links everything in `from` but the first parts of `keepOut`: a folder on the way is
    // mirrored further, a file itself is left for the caller to write.
    static void mirror(const fs::path& from, const fs::path& to, const std::vector<fs::path>& keepOut) {
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from)) {
            const std::string name = entry.path().filename().string();
            std::vector<fs::path> inside;
            bool replaced = false;
            for (const fs::path& path : keepOut) {
                if (path.begin()->string() != name) continue;
                if (std::next(path.begin()) == path.end()) {
                    replaced = true;
                } else {
                    inside.push_back(path.lexically_relative(name));
                }
            }
            if (!inside.empty()) {
                mirror(entry.path(), to / name, inside);
            } else if (!replaced) {
                fs::create_symlink(entry.path(), to / name);
            }
        }
    }
    kit::TempRoot root_;
};

inline std::string realFile(const std::string& relative) {
    std::ifstream in(kResources / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One run of the game in this process: boots on `root` with the per-user folder `user`.
class GameRun {
public:
    GameRun(const fs::path& root, const fs::path& user,
            const std::map<std::string, std::string>& options = {}) {
        fs::current_path(root);
        ok_ = game_boot::start(
            user.string(),
            [&options](KCPropertyMap& given) {
                for (const auto& [key, value] : options) given.setString(key, value);
            },
            root.string());
    }
    ~GameRun() { close(); }
    bool ok() const { return ok_; }

    void close() {
        if (closed_) return;
        closed_ = true;
        game_boot::stop();
    }

    // Steps the loop until `done`, for at most `limit` of game time (see kit::stepUntil).
    bool until(const std::function<bool()>& done, std::chrono::seconds limit = 90s) {
        return kit::stepUntil(done, limit);
    }
    bool atRest(const char* window) {
        return until([&] {
            if (gGamePhase != 1) return false;
            const KEZ::KCWindow* shown = windows().findShown(window);
            return shown != nullptr && shown->busy == 0 && windows().pending.empty();
        });
    }

    gcContext& context() { return *gConfig().context; }
    gcGame& game() { return *context().game; }
    KEZ::KCWindowManager& windows() { return context().windowManager; }
    gcPlayer& player() { return *context().playerManager.current; }

private:
    kit::CurrentDirectoryGuard directory_;
    bool ok_ = false;
    bool closed_ = false;
};

// The real game.xml with the free edition chosen.
inline std::string freeEditionGameXml() {
    std::string xml = realFile("game.xml");
    const std::string from = "<param key=\"edition\" value=\"desktop\"/>";
    const std::size_t at = xml.find(from);
    EXPECT_NE(at, std::string::npos);
    return xml.replace(at, from.size(), "<param key=\"edition\" value=\"desktop_free\"/>");
}

// Starts the first puzzle of the first pack and plays past its start window.
inline void startFirstPuzzle(GameRun& run) {
    KCPack& pack = *run.context().packManager.packs(GEPackKind::Normal).front();
    ASSERT_TRUE(run.game().startLevel(pack.level(0)->name()));
    ASSERT_TRUE(run.until([&] {
        return run.windows().findShown("GP_Start") != nullptr ||
               run.windows().findShown("GP_Tutorial_Question") != nullptr;
    }));
    if (KEZ::KCWindow* question = run.windows().findShown("GP_Tutorial_Question")) {
        ASSERT_TRUE(run.atRest("GP_Tutorial_Question"));
        question->onClick(4);  // no: this puzzle
    }
    ASSERT_TRUE(run.atRest("GP_Start"));
    run.windows().hide("GP_Start");
    run.game().runCommand("gameplay::resume");
    ASSERT_TRUE(run.until([&] {
        return run.windows().findShown("GP_Start") == nullptr && !run.game().gameplay->paused;
    }));
}

// Fills empty cells (mistakes) until the level is lost.
inline void loseTheLevel(GameRun& run) {
    gcGameplay& play = *run.game().gameplay;
    for (gcElement* cell : play.process().cells(GECellSet::All)) {
        if (play.ended) break;
        if (cell->isPicture() || cell->opened) continue;
        const GG_POINTER at{static_cast<int>(cell->position.x), static_cast<int>(cell->position.y),
                            0, 0};
        play.pointerMoved(at);
        play.buttonDown(1, {at.x, at.y, 1, 0});
        play.buttonUp(1, {at.x, at.y, -1, 0});
        ASSERT_TRUE(run.until([&] { return cell->opened || play.ended; }, 10s));
    }
    ASSERT_TRUE(play.ended);
}

}  // namespace game_run
