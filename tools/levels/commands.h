// The tool's sub-commands. Each returns the process exit code:
// 0 success, 1 a puzzle failed the check (no single answer, a picture the game refuses, a
// difficulty curve that falls), 2 bad input or usage.
#pragma once

#include <string>
#include <vector>

#include "game/puzzle/nonogram/solver.h"

namespace levels_tool {

constexpr int kExitOk = 0;
constexpr int kExitRejected = 1;
constexpr int kExitBadInput = 2;

// The default work limit, in millions of line-solver steps: the solver's own default.
constexpr long long kDefaultMaxWorkMillions = GG_SOLVE_LIMITS::kDefaultMaxWork / 1'000'000;
// How far a level's score may fall below the level before it in a pack.
constexpr double kDefaultAllowedDrop = 3.0;

struct GG_OPTIONS {
    std::vector<std::string> files;
    std::string output;
    std::string templatePath;
    bool requireLineSolvable = false;
    bool skipCheck = false;
    bool score = false;
    int threshold = 128;
    long long maxWorkMillions = kDefaultMaxWorkMillions;
    double allowedDrop = kDefaultAllowedDrop;
    std::string size;   // generate: "WxH" or one number for a square
    std::string level;  // generate: easy, medium or hard
    long long seed = 0;
};

int compile(const GG_OPTIONS& options);
int check(const GG_OPTIONS& options);
int solve(const GG_OPTIONS& options);
int import(const GG_OPTIONS& options);
int curve(const GG_OPTIONS& options);
int generate(const GG_OPTIONS& options);

}  // namespace levels_tool
