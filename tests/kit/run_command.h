// Runs a shell command line from a test and collects its standard output and exit code.
// Only for commands the test builds itself from its own temporary paths.
#pragma once

#include <string>

namespace kit {

struct CommandResult {
    int exitCode = -1;   // -1 when the command could not be run or was killed
    std::string output;  // everything written to stdout
};

CommandResult runCommand(const std::string& commandLine);

// Wraps a path in single quotes for the shell.
std::string shellQuote(const std::string& text);

}  // namespace kit
