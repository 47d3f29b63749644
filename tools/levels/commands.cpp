/*
 * Implements the level tool's commands: compile, check, solve, import, curve and generate. Every
 * command loads or builds a puzzle, runs it through `timedSolve` under the --max-work limit, and
 * judges the result against the content rules in `acceptable`: one answer, and line-solvable when
 * that is required. Levels are built and given the game's playable test by `buildChecked`, and
 * every file goes to disk through `writeText`, which writes a temporary file and then renames it.
 * `check` and `curve` keep going past failing files and return the numerically largest exit code
 * seen.
 */
#include "tools/levels/commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "game/puzzle/nonogram/difficulty.h"
#include "game/puzzle/nonogram/generator.h"
#include "game/puzzle/nonogram/level_file.h"
#include "game/puzzle/nonogram/non_file.h"
#include "game/puzzle/nonogram/sat/sat_search.h"
#include "game/puzzle/nonogram/solver.h"
#include "tools/levels/level_builder.h"
#include "tools/levels/png_import.h"
#include "tools/levels/puzzle_source.h"

namespace levels_tool {
namespace {

// The solver's result together with the time the solve took.
struct GG_TIMED_RESULT {
    GG_SOLVE_RESULT result;
    double milliseconds = 0.0;
};

// `drawn` is the picture the file draws, when it draws one: if it fits the clues it is one
// answer for certain, and the search only looks for another.
GG_TIMED_RESULT timedSolve(const gcClues& clues, const std::optional<gcPicture>& drawn, const GG_OPTIONS& options) {
    // The clock covers building the solver and the search, not loading the file.
    const auto start = std::chrono::steady_clock::now();
    GG_SOLVE_LIMITS limits;
    // The limit is given in millions of steps: --max-work 50 becomes 50,000,000.
    limits.maxWork = options.maxWorkMillions * 1'000'000;
    // Declared before the solver, so it is destroyed after it and outlives the pointer the solver
    // is handed.
    gcSatSearch residueSearch;
    gcSolver solver(clues);
    solver.useResidueSearch(&residueSearch);
    if (drawn) {
        solver.knowAnswer(*drawn);
    }
    GG_TIMED_RESULT timed{solver.solve(limits), 0.0};
    timed.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return timed;
}

const char* logicName(const GG_SOLVE_RESULT& result) {
    // A line-solvable puzzle takes the first name and a puzzle without a single answer the second;
    // otherwise, with 100 cells and 80 decided before search, the name is "needs-search", and with
    // all 100 decided it is "needs-probing".
    if (result.lineSolvable) {
        return "line-solvable";
    }
    if (result.verdict != GESolveVerdict::Unique) {
        return "not-line-solvable";
    }
    return result.decidedBeforeSearch < result.cells ? "needs-search" : "needs-probing";
}

std::string fixed(double value, int decimals) {
    char text[32];
    // fixed(3.14159, 1) gives "3.1".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// How far the search got when it gave up.
std::string progressText(const GG_SOLVE_RESULT& result, const GG_OPTIONS& options) {
    return "reached the work limit of " + std::to_string(options.maxWorkMillions) +
           " million steps (--max-work) after " + std::to_string(result.branches) + " guesses, " +
           std::to_string(result.depth) + " deep, and " + std::to_string(result.deadEnds) +
           " dead ends of the satisfiability search; " + std::to_string(result.decidedBeforeSearch) + " of " +
           std::to_string(result.cells) + " cells were decided before guessing";
}

// One sentence for a puzzle without a single answer.
std::string verdictText(const GG_SOLVE_RESULT& result, const GG_OPTIONS& options) {
    // Only None gets its reason appended and only Undecided gets the search progress; Multiple is
    // given by its name alone.
    std::string text = verdictName(result.verdict);
    if (result.verdict == GESolveVerdict::None && !result.reason.empty()) {
        text += ": " + result.reason;
    } else if (result.verdict == GESolveVerdict::Undecided) {
        text += ": " + progressText(result, options);
    }
    return text;
}

// One line per puzzle: name, size, verdict, logic, difficulty figures, time.
void printCheckLine(const GG_PUZZLE_SOURCE& source, const GG_TIMED_RESULT& timed, const GG_OPTIONS& options) {
    const GG_SOLVE_RESULT& result = timed.result;
    // Prints the path, the title in quotes when there is one, the size as WxH, the verdict, and
    // for a unique answer the logic name and, with --score, the score, followed by the solver
    // counters and the time.
    std::cout << source.path;
    if (!source.title.empty()) {
        std::cout << " \"" << source.title << "\"";
    }
    std::cout << " " << source.clues.width() << "x" << source.clues.height() << " " << verdictName(result.verdict);
    if (result.verdict == GESolveVerdict::Unique) {
        std::cout << " " << logicName(result);
        if (options.score) {
            std::cout << " score=" << fixed(measureDifficulty(result).score(), 1);
        }
    }
    std::cout << " sweeps=" << result.sweeps << " probed=" << result.probedCells << " branches=" << result.branches
              << " dead_ends=" << result.deadEnds << " time=" << fixed(timed.milliseconds, 3) << "ms\n";
    if (result.verdict == GESolveVerdict::Multiple) {
        // A Multiple verdict is expected to carry at least two solutions; both are printed as
        // text.
        std::cout << "two of the answers:\n" << result.solutions[0].toText() << "\n" << result.solutions[1].toText();
    }
}

// Writes through a temporary file in the same folder, so a failed run never leaves half a
// level behind.
bool writeText(const std::string& path, const std::string& text) {
    // The temporary file sits beside the target, so the rename stays within one folder, and an
    // existing target is left as it was when the write fails.
    const std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    std::error_code ec;
    // The stream is tested after close, so an error while flushing also counts as a failed write.
    if (!out) {
        std::filesystem::remove(temporary, ec);
        std::cerr << path << ": cannot write the file\n";
        return false;
    }
    // std::filesystem::rename replaces an existing target file.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        std::cerr << path << ": cannot write the file\n";
        return false;
    }
    return true;
}

bool readTemplate(const GG_OPTIONS& options, gcLevelFile& templateLevel) {
    // No template given is not an error; the level is built without one.
    if (options.templatePath.empty()) {
        return true;
    }
    std::string text;
    GG_PARSE_ERROR error;
    if (!readWholeFile(options.templatePath, text)) {
        reportError(options.templatePath, {0, "cannot read the file"});
        return false;
    }
    if (!templateLevel.parseTemplate(text, &error)) {
        reportError(options.templatePath, error);
        return false;
    }
    return true;
}

// Builds the level a picture and its header make, as compile writes it, and applies the
// game's own test; reports what is wrong and returns the exit code (kExitOk when fine).
int buildChecked(const std::string& sourcePath, const gcTextArt& art, const GG_OPTIONS& options, gcLevelFile& level) {
    // The template is read again on every call, so each command that builds a level uses the
    // template file as it stands at that moment.
    gcLevelFile templateLevel;
    if (!readTemplate(options, templateLevel)) {
        return kExitBadInput;
    }
    GG_PARSE_ERROR error;
    std::vector<std::string> warnings;
    // A null template tells buildLevel to build without one.
    if (!buildLevel(art, options.templatePath.empty() ? nullptr : &templateLevel, level, &error, warnings)) {
        reportError(sourcePath, error);
        return kExitBadInput;
    }
    // Warnings are printed but never change the exit code.
    for (const std::string& warning : warnings) {
        std::cerr << sourcePath << ": warning: " << warning << "\n";
    }
    // A level that cannot be built is bad input; one that builds but fails the playable test is
    // rejected.
    if (!level.checkPlayable(&error)) {
        reportError(sourcePath, error);
        return kExitRejected;
    }
    return kExitOk;
}

// The level checks for any source: text art is built as compile builds it, a level file
// gets the game's test, and a .non file must draw something.
int checkLevel(const GG_PUZZLE_SOURCE& source, const GG_OPTIONS& options) {
    // A level file is given the game's playable test only.
    if (source.level) {
        GG_PARSE_ERROR error;
        if (!source.level->checkPlayable(&error)) {
            reportError(source.path, error);
            return kExitRejected;
        }
        return kExitOk;
    }
    // With no picture (a .non source), the file must still fill a cell: at least one row clue
    // needs a length above 0. Only rows are looked at.
    if (source.textArt.picture.empty()) {
        const bool drawn = std::any_of(source.clues.rows.begin(), source.clues.rows.end(),
                                       [](const gcClueLine& line) { return gcClues::minimumLength(line) > 0; });
        if (!drawn) {
            reportError(source.path, {0, gcLevelFile::kNoPictureCell});
            return kExitRejected;
        }
        return kExitOk;
    }
    // The built level is only checked here and then thrown away.
    gcLevelFile level;
    return buildChecked(source.path, source.textArt, options, level);
}

// Whether a puzzle passes the content rules; prints why not.
bool acceptable(const GG_PUZZLE_SOURCE& source, const GG_SOLVE_RESULT& result, const GG_OPTIONS& options) {
    // Uniqueness is tested first, so a puzzle with several answers is reported by its verdict even
    // when line-solvability is also required.
    if (result.verdict != GESolveVerdict::Unique) {
        std::cerr << source.path << ": " << verdictText(result, options) << "\n";
        return false;
    }
    if (options.requireLineSolvable && !result.lineSolvable) {
        std::cerr << source.path << ": puzzle is not line-solvable (" << result.probedCells << " cells need probing, "
                  << result.branches << " guesses)\n";
        return false;
    }
    return true;
}

// Builds, checks and writes the level to options.output; sourcePath only names the file in
// messages.
int writeLevel(const std::string& sourcePath, const gcTextArt& art, const GG_OPTIONS& options) {
    gcLevelFile level;
    const int status = buildChecked(sourcePath, art, options, level);
    if (status != kExitOk) {
        return status;
    }
    return writeText(options.output, level.toXml()) ? kExitOk : kExitBadInput;
}

}  // namespace

int compile(const GG_OPTIONS& options) {
    // compile needs exactly one source and an output path.
    if (options.files.size() != 1 || options.output.empty()) {
        std::cerr << "usage: tessalune-levels compile SRC -o OUT.xml [--template TEMPLATE.xml]\n";
        return kExitBadInput;
    }
    const std::string& path = options.files.front();
    GG_PUZZLE_SOURCE source;
    // .xml and .non sources are refused here: compile works only from text art.
    if (hasExtension(path, ".xml") || hasExtension(path, ".non")) {
        std::cerr << path << ": compile takes text art; use import for .non files\n";
        return kExitBadInput;
    }
    if (!loadPuzzle(path, source)) {
        return kExitBadInput;
    }
    gcLevelFile level;
    const int status = buildChecked(path, source.textArt, options, level);
    if (status != kExitOk) {
        return status;
    }
    // The level is built and tested before solving, so a broken header fails without paying for a
    // search; --skip-check skips only the solver, not the build or the playable test.
    if (!options.skipCheck && !acceptable(source, timedSolve(source.clues, source.picture, options).result, options)) {
        return kExitRejected;
    }
    // The file is written only after both the build and the solver checks pass.
    return writeText(options.output, level.toXml()) ? kExitOk : kExitBadInput;
}

int check(const GG_OPTIONS& options) {
    if (options.files.empty()) {
        std::cerr << "usage: tessalune-levels check [--require-line-solvable] [--score] FILE...\n";
        return kExitBadInput;
    }
    int status = kExitOk;
    // Keeps the numerically largest code, so one bad file decides the exit status even when later
    // files pass.
    auto worsen = [&](int code) { status = std::max(status, code); };
    for (const std::string& path : options.files) {
        GG_PUZZLE_SOURCE source;
        if (!loadPuzzle(path, source)) {
            worsen(kExitBadInput);
            continue;
        }
        // A file that fails its level check is not solved and prints no check line.
        const int levelStatus = checkLevel(source, options);
        if (levelStatus != kExitOk) {
            worsen(levelStatus);
            continue;
        }
        // Every file that passes its level checks is solved and printed, even when it fails the
        // content rules later.
        const GG_TIMED_RESULT timed = timedSolve(source.clues, source.picture, options);
        printCheckLine(source, timed, options);
        // A unique answer must be the drawn picture; anything else is a solver fault.
        if (timed.result.verdict == GESolveVerdict::Unique && source.picture &&
            !(timed.result.solutions.front() == *source.picture)) {
            std::cerr << path << ": internal error: the solver's answer differs from the drawn picture\n";
            worsen(kExitBadInput);
            continue;
        }
        if (!acceptable(source, timed.result, options)) {
            worsen(kExitRejected);
        }
    }
    return status;
}

int solve(const GG_OPTIONS& options) {
    // Exits 0 only for a unique answer, which is printed as text; several answers print two of
    // them and exit rejected.
    if (options.files.size() != 1) {
        std::cerr << "usage: tessalune-levels solve FILE\n";
        return kExitBadInput;
    }
    GG_PUZZLE_SOURCE source;
    if (!loadPuzzle(options.files.front(), source)) {
        return kExitBadInput;
    }
    const GG_SOLVE_RESULT result = timedSolve(source.clues, source.picture, options).result;
    // None and Undecided break out of the switch to the shared message below.
    switch (result.verdict) {
        case GESolveVerdict::Unique:
            std::cout << result.solutions.front().toText();
            return kExitOk;
        case GESolveVerdict::Multiple:
            std::cout << "more than one answer; two of them:\n"
                      << result.solutions[0].toText() << "\n"
                      << result.solutions[1].toText();
            return kExitRejected;
        case GESolveVerdict::None:
        case GESolveVerdict::Undecided:
            break;
    }
    std::cout << verdictText(result, options) << "\n";
    return kExitRejected;
}

int import(const GG_OPTIONS& options) {
    if (options.files.size() != 1 || options.output.empty()) {
        std::cerr << "usage: tessalune-levels import FILE.non|FILE.png -o OUT.txt|OUT.xml [--threshold 0-256]"
                     " [--template TEMPLATE.xml]\n";
        return kExitBadInput;
    }
    const std::string& path = options.files.front();
    // A level is held to the rules compile applies; text art is a draft and only warned about.
    const bool toLevel = hasExtension(options.output, ".xml");
    // Rules are enforced only when writing an .xml level without --skip-check; text-art output
    // only warns.
    const bool enforce = toLevel && !options.skipCheck;
    gcTextArt art;
    if (hasExtension(path, ".png")) {
        GG_PARSE_ERROR error;
        // A PNG is reduced to cells by comparing each pixel with --threshold.
        if (!importImage(path, options.threshold, art.picture, &error)) {
            reportError(path, error);
            return kExitBadInput;
        }
        if (art.picture.filledCount() == 0) {
            std::cerr << path << ": warning: no pixel is darker than the threshold " << options.threshold
                      << ", so the picture is empty\n";
        }
        // The picture itself is both the clue source and the known answer, so the search only
        // looks for a second answer.
        const GG_SOLVE_RESULT result = timedSolve(gcClues::fromPicture(art.picture), art.picture, options).result;
        // An empty picture skips the uniqueness verdict; it was already warned about above.
        if (result.verdict != GESolveVerdict::Unique && art.picture.filledCount() > 0) {
            if (enforce) {
                std::cerr << path << ": the imported picture has " << verdictText(result, options) << "\n";
                return kExitRejected;
            }
            std::cerr << path << ": warning: the imported picture has " << verdictText(result, options) << "\n";
        }
        if (enforce && options.requireLineSolvable && !result.lineSolvable) {
            std::cerr << path << ": puzzle is not line-solvable\n";
            return kExitRejected;
        }
    } else if (hasExtension(path, ".non")) {
        GG_PUZZLE_SOURCE source;
        if (!loadPuzzle(path, source)) {
            return kExitBadInput;
        }
        const GG_SOLVE_RESULT result = timedSolve(source.clues, source.picture, options).result;
        // A unique answer is imported even when the file gives a different goal.
        if (result.verdict == GESolveVerdict::Unique) {
            art.picture = result.solutions.front();
            if (enforce && options.requireLineSolvable && !result.lineSolvable) {
                std::cerr << path << ": puzzle is not line-solvable\n";
                return kExitRejected;
            }
        } else if (enforce) {
            std::cerr << path << ": " << verdictText(result, options) << "\n";
            return kExitRejected;
        } else if (source.picture) {
            std::cerr << path << ": warning: " << verdictText(result, options) << "; importing the goal picture\n";
            art.picture = *source.picture;
        } else {
            std::cerr << path << ": cannot import: " << verdictText(result, options) << ", and the file gives no goal\n";
            return kExitRejected;
        }
        // Only non-empty title, author and license values become header lines, in that order.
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
    // An .xml output goes through writeLevel, which rebuilds the level with the template and gives
    // it the playable test even with --skip-check.
    if (toLevel) {
        return writeLevel(path, art, options);
    }
    return writeText(options.output, art.toText()) ? kExitOk : kExitBadInput;
}

namespace {

// One level of a pack with its difficulty score.
struct GG_PACK_LEVEL {
    std::string path;
    double score = 0;
};

// The puzzle files directly in a pack folder, in name order (the order levels are played).
std::vector<std::string> puzzleFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // The error-code form gives an unreadable folder no files instead of throwing, and curve then
    // reports the folder as holding no puzzles.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file(ec) && (hasExtension(path, ".txt") || hasExtension(path, ".non"))) {
            files.push_back(path);
        }
    }
    // Sorted as plain strings, so "10.txt" comes before "2.txt"; file names need equal-width
    // numbers to keep the play order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int curve(const GG_OPTIONS& options) {
    if (options.files.empty()) {
        std::cerr << "usage: tessalune-levels curve [--allow-drop N] PACK_DIR...\n";
        return kExitBadInput;
    }
    int status = kExitOk;
    auto worsen = [&](int code) { status = std::max(status, code); };
    // A value of -1 marks that no pack has been measured yet, so the first pack is compared with
    // nothing.
    double previousMean = -1.0;
    std::string previousPack;
    for (const std::string& folder : options.files) {
        // A path that is not a folder leaves previousMean unchanged, so the next pack is compared
        // with the last one measured.
        if (!std::filesystem::is_directory(folder)) {
            std::cerr << folder << ": not a folder\n";
            worsen(kExitBadInput);
            continue;
        }
        std::vector<GG_PACK_LEVEL> levels;
        for (const std::string& path : puzzleFiles(folder)) {
            GG_PUZZLE_SOURCE source;
            if (!loadPuzzle(path, source)) {
                worsen(kExitBadInput);
                continue;
            }
            const GG_SOLVE_RESULT result = timedSolve(source.clues, source.picture, options).result;
            // A level without a single answer is reported and left out of both the curve and the
            // mean.
            if (result.verdict != GESolveVerdict::Unique) {
                std::cerr << path << ": " << verdictText(result, options) << "\n";
                worsen(kExitRejected);
                continue;
            }
            levels.push_back({path, measureDifficulty(result).score()});
            std::cout << path << " score=" << fixed(levels.back().score, 1) << "\n";
        }
        if (levels.empty()) {
            std::cerr << folder << ": no puzzles (.txt or .non) in the folder\n";
            worsen(kExitBadInput);
            continue;
        }
        double sum = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            sum += levels[i].score;
            // With the level before at 5.0 and --allow-drop 1.0, a score of 4.0 passes and 3.9 is
            // rejected.
            if (i > 0 && levels[i].score < levels[i - 1].score - options.allowedDrop) {
                std::cerr << levels[i].path << ": score " << fixed(levels[i].score, 1) << " falls more than "
                          << fixed(options.allowedDrop, 1) << " below the level before it ("
                          << fixed(levels[i - 1].score, 1) << ")\n";
                worsen(kExitRejected);
            }
        }
        // The last level must score strictly above the first; a pack of one level skips this test.
        if (levels.size() > 1 && levels.back().score <= levels.front().score) {
            std::cerr << folder << ": the last level (" << fixed(levels.back().score, 1)
                      << ") is not harder than the first (" << fixed(levels.front().score, 1) << ")\n";
            worsen(kExitRejected);
        }
        // The mean covers only the levels that had a single answer.
        const double mean = sum / static_cast<double>(levels.size());
        std::cout << folder << ": " << levels.size() << " levels, mean score " << fixed(mean, 1) << "\n";
        // Pack means must rise strictly in the order the folders were given: 4.0 followed by 4.0
        // is rejected.
        if (previousMean >= 0 && mean <= previousMean) {
            std::cerr << folder << ": mean score " << fixed(mean, 1) << " is not above the pack before it ("
                      << previousPack << ", " << fixed(previousMean, 1) << ")\n";
            worsen(kExitRejected);
        }
        // Updated even after a rejection, so each pack is compared with the pack just before it.
        previousMean = mean;
        previousPack = folder;
    }
    return status;
}

namespace {

// "WxH" or a single number for a square; false for anything else.
bool parseSize(const std::string& text, int& width, int& height) {
    // "12x8" gives 12 and 8, and "10" gives 10 and 10; "x5", "12X8" and "12x8x3" fail. At most six
    // digits are accepted, so stoi cannot overflow an int.
    const std::size_t cross = text.find('x');
    const std::string first = text.substr(0, cross);
    const std::string second = cross == std::string::npos ? first : text.substr(cross + 1);
    auto number = [](const std::string& part, int& out) {
        if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        out = std::stoi(part);
        return true;
    };
    return number(first, width) && number(second, height);
}

// The community format the tool reads back: sizes, clue lines and the goal.
std::string nonText(const std::string& title, const gcPicture& picture) {
    // The clue lines come from the picture itself, so the file always agrees with its goal.
    const gcClues clues = gcClues::fromPicture(picture);
    std::ostringstream out;
    out << "title \"" << title << "\"\nwidth " << picture.width() << "\nheight " << picture.height() << "\n\nrows\n";
    auto lines = [&](const std::vector<gcClueLine>& list) {
        for (const gcClueLine& line : list) {
            for (std::size_t i = 0; i < line.size(); ++i) {
                // Numbers within one clue line are separated by commas, one line per row or
                // column.
                out << (i > 0 ? "," : "") << line[i];
            }
            out << "\n";
        }
    };
    lines(clues.rows);
    out << "\ncolumns\n";
    lines(clues.columns);
    out << "\ngoal \"";
    // The goal is the picture row by row as 1 for filled and 0 for empty: a 2x2 picture with only
    // its top-left cell filled gives "1000".
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            out << (picture.filled(x, y) ? '1' : '0');
        }
    }
    out << "\"\n";
    return out.str();
}

}  // namespace

int generate(const GG_OPTIONS& options) {
    const char* const usageLine =
        "usage: tessalune-levels generate --size WxH --level easy|medium|hard --seed N [-o FILE]\n";
    // generate takes no source files, and both --size and --level are required.
    if (!options.files.empty() || options.size.empty() || options.level.empty()) {
        std::cerr << usageLine;
        return kExitBadInput;
    }
    GG_GENERATE_REQUEST request;
    // Both sides must lie within kMinSide..kMaxSide inclusive.
    if (!parseSize(options.size, request.width, request.height) || request.width < GG_GENERATE_REQUEST::kMinSide ||
        request.width > GG_GENERATE_REQUEST::kMaxSide || request.height < GG_GENERATE_REQUEST::kMinSide ||
        request.height > GG_GENERATE_REQUEST::kMaxSide) {
        std::cerr << "tessalune-levels: --size must be WxH with sides from " << GG_GENERATE_REQUEST::kMinSide << " to "
                  << GG_GENERATE_REQUEST::kMaxSide << ", not \"" << options.size << "\"\n";
        return kExitBadInput;
    }
    if (!parseBand(options.level, request.band)) {
        std::cerr << "tessalune-levels: --level must be easy, medium or hard, not \"" << options.level << "\"\n";
        return kExitBadInput;
    }
    request.seed = static_cast<std::uint64_t>(options.seed);
    request.maxWork = options.maxWorkMillions * 1'000'000;
    // Any status other than Done exits with bad input, printing the generator's message.
    const GG_GENERATED_PUZZLE puzzle = generatePuzzle(request);
    if (puzzle.status != GEGenerateStatus::Done) {
        std::cerr << "tessalune-levels: " << puzzle.message << "\n";
        return kExitBadInput;
    }
    const std::string size = std::to_string(request.width) + "x" + std::to_string(request.height);
    gcTextArt art;
    art.picture = puzzle.picture;
    // The title is the size, the band name and "#" with the seed, so 15x10 with seed 42 ends in
    // "#42".
    art.header.push_back({"title", size + " " + bandName(request.band) + " #" + std::to_string(options.seed), 0});
    // Without -o the text art goes to stdout and no summary line is printed.
    if (options.output.empty()) {
        std::cout << art.toText();
        return kExitOk;
    }
    int status = kExitOk;
    if (hasExtension(options.output, ".xml")) {
        // An .xml output goes through writeLevel, so the template and the playable test apply; the
        // output path also names the file in its messages.
        status = writeLevel(options.output, art, options);
    } else if (hasExtension(options.output, ".non")) {
        // The .non title is taken from the header pushed just above.
        status = writeText(options.output, nonText(art.header.front().value, art.picture)) ? kExitOk : kExitBadInput;
    } else {
        status = writeText(options.output, art.toText()) ? kExitOk : kExitBadInput;
    }
    // The summary line is printed only when the file was written.
    if (status == kExitOk) {
        std::cout << options.output << " " << size << " " << bandName(request.band) << " seed=" << options.seed
                  << " score=" << fixed(puzzle.score, 1) << " attempts=" << puzzle.attempts
                  << " repaired=" << puzzle.repairedCells << "\n";
    }
    return status;
}

}  // namespace levels_tool
