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

// Runs one test of the running test program in a fresh process (stderr folded into the output),
// with `environment` ("NAME=value ..." assignments, already quoted) set for it. For code whose
// libraries read their settings once per process. Disabled tests may be named: the child runs
// them, so a test that only makes sense as a child is written as DISABLED_ and run from here.
CommandResult runTestInChild(const std::string& testName, const std::string& environment);

// Wraps a path in single quotes for the shell.
std::string shellQuote(const std::string& text);

}  // namespace kit
