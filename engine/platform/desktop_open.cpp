// Opening a file or an address with the desktop's program for it.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/platform/platform.h"

extern char** environ;

namespace KEZ {

bool openWithDesktop(const std::string& target, std::string& error) {
    if (target.empty()) {
        error = "nothing to open";
        return false;
    }
    // An argument vector, never a shell command line: the target cannot become a command.
    std::string program = "xdg-open";
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (failed != 0) {
        error = "cannot start xdg-open to open \"" + target + "\": " +
                (failed == ENOENT ? std::string("it is not installed") : std::string(std::strerror(failed)));
        return false;
    }
    // xdg-open may stay until the program it starts ends; collect it without waiting here.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace KEZ
