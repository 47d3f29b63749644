// The tool's sub-commands. Each returns the process exit code:
// 0 success, 1 a puzzle failed the check (or has no single answer), 2 bad input or usage.
#pragma once

#include <string>
#include <vector>

namespace levels_tool {

constexpr int kExitOk = 0;
constexpr int kExitRejected = 1;
constexpr int kExitBadInput = 2;

struct GG_OPTIONS {
    std::vector<std::string> files;
    std::string output;
    std::string templatePath;
    bool requireLineSolvable = false;
    bool skipCheck = false;
    int threshold = 128;
    long maxBranches = 1'000'000;
};

int compile(const GG_OPTIONS& options);
int check(const GG_OPTIONS& options);
int solve(const GG_OPTIONS& options);
int import(const GG_OPTIONS& options);

}  // namespace levels_tool
