#include "kit/run_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace kit {

CommandResult runCommand(const std::string& commandLine) {
    CommandResult result;
    std::FILE* pipe = popen(commandLine.c_str(), "r");
    if (!pipe) {
        return result;
    }
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        result.output.append(chunk, got);
    }
    const int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace kit
