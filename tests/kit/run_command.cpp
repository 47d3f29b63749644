/*
 * Shell helpers for tests. runCommand runs a command line through popen, reads its standard output
 * to end of file and takes the exit code from pclose. runTestInChild builds such a line to rerun
 * one test of the current executable, and shellQuote turns text into single-quoted shell words for
 * those lines.
 */
#include "kit/run_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace kit {

CommandResult runCommand(const std::string& commandLine) {
    CommandResult result;
    std::FILE* pipe = popen(commandLine.c_str(), "r");
    // The result keeps exitCode -1 and empty output.
    if (!pipe) {
        return result;
    }
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        result.output.append(chunk, got);
    }
    const int status = pclose(pipe);
    // A child killed by a signal is not WIFEXITED, so exitCode stays -1.
    if (status != -1 && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

CommandResult runTestInChild(const std::string& testName, const std::string& environment) {
    // On Linux, /proc/<pid>/exe names the running binary, whatever path it was started from.
    const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
    return runCommand(environment + " " + shellQuote(self) +
                      " --gtest_also_run_disabled_tests --gtest_filter=" + shellQuote(testName) +
                      " 2>&1");
}

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            // Nothing escapes inside single quotes, so a quote ends the string, an escaped quote
            // follows, and a new quoted string begins: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace kit
