/*
 * Saves the current back buffer as a PNG under the user folder. take makes the "screenshots/"
 * folder, reserveName claims a fresh time-stamped file by creating it exclusively, the renderer
 * writes into that file, and the camera effect plays on success. Every failure returns empty and
 * writes a line to stderr.
 */
#include "game/shell/start/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/core/directory.h"
#include "engine/platform/renderer.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"

namespace gcScreenshot {

std::string reserveName(const std::string& folder, std::time_t now) {
    std::tm local{};
    // Without a local time there is no stamp, so no name is reserved.
    if (localtime_r(&now, &local) == nullptr) return {};
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    // Tries suffixes up to 999 within one second; once those are used up the result is empty.
    for (int n = 1; n < 1000; ++n) {
        const std::string path = folder + "tessalune-" + stamp +
                                 (n == 1 ? std::string() : "-" + std::to_string(n)) + ".png";
        // O_EXCL makes the creation fail with EEXIST when the name already exists, so two
        // screenshots in the same second get "-2" and so on instead of overwriting each other.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Any other error, such as a missing permission or folder, would repeat for every suffix,
        // so the loop gives up at once.
        if (errno != EEXIST) return {};
    }
    return {};
}

std::string take(const std::string& userFolder) {
    const std::string folder = userFolder + "screenshots/";
    if (!KEZ::makeDirectories(folder)) {
        std::fprintf(stderr, "tessalune: cannot make the screenshot folder %s\n", folder.c_str());
        return {};
    }
    const std::string path = reserveName(folder, std::time(nullptr));
    if (path.empty() || gRenderer == nullptr || !gRenderer->saveScreenshot(path)) {
        std::fprintf(stderr, "tessalune: cannot save a screenshot in %s\n", folder.c_str());
        // Removes the reserved empty file, so a failed save leaves no zero-byte picture behind.
        if (!path.empty()) ::unlink(path.c_str());
        return {};
    }
    // The sound plays only when a context exists; the saved path is returned either way.
    if (gConfig().context) gConfig().context->soundManager.playEffect("camera");
    return path;
}

}  // namespace gcScreenshot
