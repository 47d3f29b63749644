#include "engine/platform/platform.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace KEZ {
namespace {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return {};
}

// The base folder for per-user data. The XDG rules say a relative $XDG_DATA_HOME is invalid
// and must be ignored.
std::string dataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return xdg;
    }
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/.local/share";
}

}  // namespace

std::string userDataFolder(const std::string& company, const std::string& product) {
    std::string base = dataHome();
    if (base.empty()) {
        return {};
    }
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base + "/" + company + "/" + product + "/";
}

}  // namespace KEZ
