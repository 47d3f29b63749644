// A private X server (Xvfb) for end-to-end tests that drive the real game through X with
// xdotool, as a player's mouse and keyboard would.
//
//   kit::XDisplay x;                    // starts Xvfb on a free display number
//   if (!x.ready()) GTEST_SKIP();
//   x.xdotool("mousemove --window 123 10 20 click 1");
#pragma once

#include <sys/types.h>

#include <string>

#include "kit/run_command.h"

namespace kit {

class XDisplay {
public:
    explicit XDisplay(int width = 1280, int height = 1024);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ready() const { return !name_.empty(); }
    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }
    // Why the server did not start (empty when it did).
    const std::string& problem() const { return problem_; }

    // Runs xdotool with `arguments` (already quoted for the shell) on this display.
    CommandResult xdotool(const std::string& arguments) const;

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string problem_;
};

}  // namespace kit
