/*
 * Starts a private Xvfb server in a child process, learns its display name through a pipe and
 * stops the server in the destructor. When anything fails, the constructor leaves name_ empty and
 * sets problem_, and ready() tests name_. xdotool runs that tool with DISPLAY set to this server.
 */
#include "kit/x_display.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kit {

XDisplay::XDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        problem_ = "no pipe";
        return;
    }
    // The default 1280 x 1024 gives the screen spec 1280x1024x24, a depth of 24 bits.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string displayFd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        // Xvfb writes the display number it took to the descriptor, so parallel tests never
        // fight over one.
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only when execlp fails; _exit leaves the copied test process without running its
        // exit handlers, and 127 is the shell's code for a command that was not found.
        _exit(127);
    }
    // The parent closes its write end, so read sees end of file if the child dies without writing.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        problem_ = "cannot fork";
        return;
    }
    std::string number;
    pollfd waitFor{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&waitFor, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        problem_ = "Xvfb did not start (is it installed? scripts/setup-deps installs it)";
        return;
    }
    name_ = ":" + number;
}

XDisplay::~XDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Waiting reaps the child, so it does not stay behind as a zombie.
        waitpid(pid_, &status, 0);
    }
}

CommandResult XDisplay::xdotool(const std::string& arguments) const {
    return runCommand("DISPLAY=" + name_ + " xdotool " + arguments + " 2>&1");
}

}  // namespace kit
