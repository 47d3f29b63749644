/*
 * Keeps the base path and data root in one shared record that initializePaths fills and that
 * basePath() and dataRoot() set up on first use. Set-up normalizes slashes, falls back to the
 * installed folder beside the program when the working folder has no "Resources", then creates the
 * data root if missing and changes into it.
 */
#include "engine/core/paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/callbacks.h"
#include "engine/core/directory.h"
#include "engine/core/last_error.h"

namespace KEZ {
namespace {

struct Paths {
    bool ready = false;
    std::string base;
    std::string root;
    std::string installed;  // relative to the installation prefix; empty: none
};

Paths& paths() {
    static Paths p;
    return p;
}

// Turns backslashes into slashes and strips trailing slashes but keeps a lone "/": "C:\games\"
// becomes "C:/games", while "/" stays "/".
std::string withSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

void setInstalledDataFolder(const std::string& relativeToPrefix) {
    paths().installed = relativeToPrefix;
}

std::string installedDataFolder() {
    const std::string& relative = paths().installed;
    if (relative.empty()) return {};
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // The prefix is two levels above the program: "/opt/x/bin/game" with "share/game" gives
    // "/opt/x/share/game".
    const std::filesystem::path folder = program.parent_path().parent_path() / relative;
    if (!isDirectory((folder / "Resources").string())) return {};
    return withSlashes(folder.lexically_normal().string());
}

bool initializePaths(const std::string& startDirectory) {
    Paths& p = paths();
    std::string start = startDirectory;
    if (start.empty()) {
        std::error_code ec;
        start = std::filesystem::current_path(ec).string();
        // Only the current directory falls back to the installed folder; an explicit
        // startDirectory is taken as is.
        if (!isDirectory(withSlashes(start) + "/Resources")) {
            const std::string installed = installedDataFolder();
            if (!installed.empty()) start = installed;
        }
    }
    start = withSlashes(start);
    // Avoids "//" when starting at the filesystem root.
    p.base = (start == "/") ? start : start + "/";
    p.root = p.base + "Resources/";
    // Set before the folder checks, so basePath() and dataRoot() never retry set-up, even when
    // creation fails below.
    p.ready = true;

    if (!isDirectory(p.root)) {
        if (!makeDirectories(p.root)) {
            setLastError("Cant create \"Resources\"directory");
            return false;
        }
        if (gApp.onResourcesDirCreated.registered()) {
            gApp.onResourcesDirCreated.call();
        }
    }
    std::error_code ec;
    std::filesystem::current_path(p.root, ec);
    return !ec;
}

const std::string& basePath() {
    if (!paths().ready) {
        initializePaths();
    }
    return paths().base;
}

const std::string& dataRoot() {
    if (!paths().ready) {
        initializePaths();
    }
    return paths().root;
}

}  // namespace KEZ
