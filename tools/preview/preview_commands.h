// The subcommands of morvane-preview. Each returns the process exit status: 0 written, 1 a
// resource is missing or the picture cannot be made, 2 bad command line.
#pragma once

#include <string>

#include "tools/preview/preview_args.h"

namespace preview {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;

// Prints "morvane-preview: <message>" on stderr and returns `status`.
int report(const std::string& message, int status);

struct Subcommand {
    const char* name;
    int (*run)(const PreviewArgs& args);
    const char* usage;
};

int runSprite(const PreviewArgs& args);
int runText(const PreviewArgs& args);
int runWindow(const PreviewArgs& args);
int runParticles(const PreviewArgs& args);

}  // namespace preview
