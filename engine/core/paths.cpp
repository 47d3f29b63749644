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
};

Paths& paths() {
    static Paths p;
    return p;
}

std::string withSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

bool initializePaths(const std::string& startDirectory) {
    Paths& p = paths();
    std::string start = startDirectory;
    if (start.empty()) {
        std::error_code ec;
        start = std::filesystem::current_path(ec).string();
    }
    start = withSlashes(start);
    p.base = (start == "/") ? start : start + "/";
    p.root = p.base + "Resources/";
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
