#include "tools/levels/commands.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "game/puzzle/nonogram/level_file.h"
#include "game/puzzle/nonogram/non_file.h"
#include "game/puzzle/nonogram/solver.h"
#include "tools/levels/level_builder.h"
#include "tools/levels/png_import.h"
#include "tools/levels/puzzle_source.h"

namespace levels_tool {
namespace {

// "no answer", "several answers", ... for messages.
std::string answersPhrase(GESolveVerdict verdict) {
    switch (verdict) {
        case GESolveVerdict::None: return "no answer";
        case GESolveVerdict::Unique: return "one answer";
        case GESolveVerdict::Multiple: return "several answers";
        case GESolveVerdict::Undecided: break;
    }
    return "too many possibilities to decide";
}

struct GG_TIMED_RESULT {
    GG_SOLVE_RESULT result;
    double milliseconds = 0.0;
};

GG_TIMED_RESULT timedSolve(const gcClues& clues, long maxBranches) {
    const auto start = std::chrono::steady_clock::now();
    GG_SOLVE_LIMITS limits;
    limits.maxBranches = maxBranches;
    GG_TIMED_RESULT timed{gcSolver(clues).solve(limits), 0.0};
    timed.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return timed;
}

const char* logicName(const GG_SOLVE_RESULT& result) {
    if (result.lineSolvable) {
        return "line-solvable";
    }
    if (result.verdict != GESolveVerdict::Unique) {
        return "not-line-solvable";
    }
    return result.branches > 0 ? "needs-search" : "needs-probing";
}

// One line per puzzle: name, size, verdict, logic, difficulty figures, time.
void printCheckLine(const GG_PUZZLE_SOURCE& source, const GG_TIMED_RESULT& timed) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", timed.milliseconds);
    std::cout << source.path;
    if (!source.title.empty()) {
        std::cout << " \"" << source.title << "\"";
    }
    std::cout << " " << source.clues.width() << "x" << source.clues.height() << " " << verdictName(timed.result.verdict)
              << " " << logicName(timed.result) << " sweeps=" << timed.result.sweeps
              << " probed=" << timed.result.probedCells << " branches=" << timed.result.branches << " time=" << time
              << "ms\n";
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << path << ": cannot write the file\n";
        return false;
    }
    return true;
}

// Builds a level from text art and writes it; reports errors itself.
int writeLevel(const std::string& sourcePath, const gcTextArt& art, const GG_OPTIONS& options) {
    gcLevelFile templateLevel;
    const bool haveTemplate = !options.templatePath.empty();
    if (haveTemplate) {
        std::string text;
        GG_PARSE_ERROR error;
        if (!readWholeFile(options.templatePath, text)) {
            reportError(options.templatePath, {0, "cannot read the file"});
            return kExitBadInput;
        }
        if (!templateLevel.parseTemplate(text, &error)) {
            reportError(options.templatePath, error);
            return kExitBadInput;
        }
    }
    gcLevelFile level;
    GG_PARSE_ERROR error;
    std::vector<std::string> warnings;
    if (!buildLevel(art, haveTemplate ? &templateLevel : nullptr, level, &error, warnings)) {
        reportError(sourcePath, error);
        return kExitBadInput;
    }
    for (const std::string& warning : warnings) {
        std::cerr << sourcePath << ": warning: " << warning << "\n";
    }
    return writeText(options.output, level.toXml()) ? kExitOk : kExitBadInput;
}

// Whether a puzzle passes the content rules; prints why not.
bool acceptable(const GG_PUZZLE_SOURCE& source, const GG_SOLVE_RESULT& result, bool requireLineSolvable) {
    if (result.verdict != GESolveVerdict::Unique) {
        std::cerr << source.path << ": puzzle is not unique (" << verdictName(result.verdict) << ")\n";
        return false;
    }
    if (requireLineSolvable && !result.lineSolvable) {
        std::cerr << source.path << ": puzzle is not line-solvable (" << result.probedCells
                  << " cells need probing, " << result.branches << " guesses)\n";
        return false;
    }
    return true;
}

}  // namespace

int compile(const GG_OPTIONS& options) {
    if (options.files.size() != 1 || options.output.empty()) {
        std::cerr << "usage: tessalune-levels compile SRC -o OUT.xml [--template TEMPLATE.xml]\n";
        return kExitBadInput;
    }
    const std::string& path = options.files.front();
    GG_PUZZLE_SOURCE source;
    if (hasExtension(path, ".xml") || hasExtension(path, ".non")) {
        std::cerr << path << ": compile takes text art; use import for .non files\n";
        return kExitBadInput;
    }
    if (!loadPuzzle(path, source)) {
        return kExitBadInput;
    }
    if (!options.skipCheck) {
        const GG_TIMED_RESULT timed = timedSolve(source.clues, options.maxBranches);
        if (!acceptable(source, timed.result, options.requireLineSolvable)) {
            return kExitRejected;
        }
    }
    return writeLevel(path, source.textArt, options);
}

int check(const GG_OPTIONS& options) {
    if (options.files.empty()) {
        std::cerr << "usage: tessalune-levels check [--require-line-solvable] FILE...\n";
        return kExitBadInput;
    }
    int status = kExitOk;
    for (const std::string& path : options.files) {
        GG_PUZZLE_SOURCE source;
        if (!loadPuzzle(path, source)) {
            status = kExitBadInput;
            continue;
        }
        const GG_TIMED_RESULT timed = timedSolve(source.clues, options.maxBranches);
        printCheckLine(source, timed);
        // A unique answer must be the drawn picture; anything else is a solver fault.
        if (timed.result.verdict == GESolveVerdict::Unique && source.picture &&
            !(timed.result.solutions.front() == *source.picture)) {
            std::cerr << path << ": internal error: the solver's answer differs from the drawn picture\n";
            status = kExitBadInput;
            continue;
        }
        if (!acceptable(source, timed.result, options.requireLineSolvable) && status == kExitOk) {
            status = kExitRejected;
        }
    }
    return status;
}

int solve(const GG_OPTIONS& options) {
    if (options.files.size() != 1) {
        std::cerr << "usage: tessalune-levels solve FILE\n";
        return kExitBadInput;
    }
    GG_PUZZLE_SOURCE source;
    if (!loadPuzzle(options.files.front(), source)) {
        return kExitBadInput;
    }
    const GG_SOLVE_RESULT result = timedSolve(source.clues, options.maxBranches).result;
    switch (result.verdict) {
        case GESolveVerdict::Unique:
            std::cout << result.solutions.front().toText();
            return kExitOk;
        case GESolveVerdict::None:
            std::cout << "no solution\n";
            return kExitRejected;
        case GESolveVerdict::Multiple:
            std::cout << "several solutions; two of them:\n"
                      << result.solutions[0].toText() << "\n"
                      << result.solutions[1].toText();
            return kExitRejected;
        case GESolveVerdict::Undecided:
            break;
    }
    std::cout << "undecided: gave up after " << result.branches << " guesses\n";
    return kExitRejected;
}

int import(const GG_OPTIONS& options) {
    if (options.files.size() != 1 || options.output.empty()) {
        std::cerr << "usage: tessalune-levels import FILE.non|FILE.png -o OUT.txt|OUT.xml [--threshold N]"
                     " [--template TEMPLATE.xml]\n";
        return kExitBadInput;
    }
    const std::string& path = options.files.front();
    gcTextArt art;
    if (hasExtension(path, ".png")) {
        GG_PARSE_ERROR error;
        if (!importImage(path, options.threshold, art.picture, &error)) {
            reportError(path, error);
            return kExitBadInput;
        }
        const GG_SOLVE_RESULT result = timedSolve(gcClues::fromPicture(art.picture), options.maxBranches).result;
        if (result.verdict != GESolveVerdict::Unique) {
            std::cerr << path << ": warning: the imported picture is not a unique puzzle ("
                      << verdictName(result.verdict) << ")\n";
        }
    } else if (hasExtension(path, ".non")) {
        GG_PUZZLE_SOURCE source;
        if (!loadPuzzle(path, source)) {
            return kExitBadInput;
        }
        const GG_SOLVE_RESULT result = timedSolve(source.clues, options.maxBranches).result;
        if (result.verdict == GESolveVerdict::Unique) {
            art.picture = result.solutions.front();
        } else if (source.picture) {
            std::cerr << path << ": warning: the clues have " << answersPhrase(result.verdict)
                      << "; importing the goal picture\n";
            art.picture = *source.picture;
        } else {
            std::cerr << path << ": cannot import: the clues have " << answersPhrase(result.verdict)
                      << " and the file gives no goal\n";
            return kExitRejected;
        }
        auto add = [&](const char* key, const std::string& value) {
            if (!value.empty()) {
                art.header.push_back({key, value, 0});
            }
        };
        add("title", source.title);
        add("author", source.author);
        add("license", source.license);
    } else {
        std::cerr << path << ": import takes a .non or .png file\n";
        return kExitBadInput;
    }
    if (hasExtension(options.output, ".xml")) {
        return writeLevel(path, art, options);
    }
    return writeText(options.output, art.toText()) ? kExitOk : kExitBadInput;
}

}  // namespace levels_tool
