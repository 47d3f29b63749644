// tessalune-levels: compile, check, solve, import and generate nonogram puzzles for Tessalune.
//
// Exit status: 0 success, 1 a puzzle is not unique (or not line-solvable when that is
// required, or a pack's difficulty curve falls), 2 bad input or usage. Errors are one line, "FILE:LINE: message".
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "tools/common/tool_args.h"
#include "tools/levels/commands.h"

namespace {

// Built during static initialisation from the two default constants; the allowed drop is printed
// cut to a whole number.
const std::string kUsage = std::string() +
    "usage: tessalune-levels COMMAND ...\n"
    "  compile SRC.txt -o OUT.xml [--template TEMPLATE.xml] [--require-line-solvable] [--no-check]\n"
    "      text art to a level file; refuses a puzzle without a unique answer\n"
    "  check [--require-line-solvable] [--score] [--template TEMPLATE.xml] FILE...\n"
    "      one line per puzzle (level .xml, .non or text art), checked as compile checks it;\n"
    "      exit 1 if any has no answer, more than one (both are printed) or the search gave up\n"
    "  solve FILE\n"
    "      print the answer as text art, or say there is none or more than one\n"
    "  import FILE.non|FILE.png -o OUT.txt|OUT.xml [--threshold 0-256] [--template TEMPLATE.xml] [--no-check]\n"
    "      a level (.xml) is refused unless its answer is unique, as compile does\n"
    "  curve [--allow-drop N] PACK_DIR...\n"
    "      scores every puzzle of each pack folder (in name order) and checks the difficulty curve:\n"
    "      no level falls more than N points below the one before it (default " +
    std::to_string(static_cast<int>(levels_tool::kDefaultAllowedDrop)) + "), each pack ends\n"
    "      harder than it starts, and each pack's mean is above the pack before it\n"
    "common option: --max-work N, the one limit on the search: N million line-solver steps\n"
    "  (default " + std::to_string(levels_tool::kDefaultMaxWorkMillions) +
    ", about ten seconds); beyond it the verdict is \"gave up\", with how far it got\n"
    "difficulty score (--score, curve): the solver's own work, in points that add up:\n"
    "  size 2 x log2(cells); start 10 x the share the first pass leaves open; passes 1.5 per pass\n"
    "  after the first; lines 15 x the share of line deductions that need more than simple overlap;\n"
    "  probing 5 + 25 x the share of cells only trial and error decides; guesses 10 x log2(1 + guesses\n"
    "  + dead ends of the satisfiability search that takes over from guessing on hard puzzles).\n"
    "  Small line-solvable pictures score about 10-20, large ones 25-40; above 40 needs probing.\n";

// Used for usage errors, so it writes to stderr and exits 2, unlike help, which writes to stdout
// and exits 0.
int usage() {
    std::cerr << kUsage;
    return levels_tool::kExitBadInput;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string command = argv[1];
    // Help is recognised only as the first word.
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return levels_tool::kExitOk;
    }
    levels_tool::GG_OPTIONS options;
    tool_args::Args args;
    std::string error;
    // Skips the program name and the command word.
    const std::vector<std::string> words(argv + 2, argv + argc);
    // The entries marked false are the switches read with has() below; the rest carry values read
    // with value().
    const bool parsed = tool_args::parse(words,
                                         {{"-o"},
                                          {"--template"},
                                          {"--threshold"},
                                          {"--max-work"},
                                          {"--allow-drop"},
                                          {"--size"},
                                          {"--level"},
                                          {"--seed"},
                                          {"--require-line-solvable", false},
                                          {"--score", false},
                                          {"--no-check", false}},
                                         args, error);
    // The threshold is read through a long long, because integerOption fills one, then narrowed
    // after the 0-256 check, so the cast cannot lose data.
    long long threshold = options.threshold;
    // The checks short-circuit, so `error` holds the first failure, starting with the parse
    // itself. --max-work is in millions of steps, from 1 to 1,000,000.
    if (!parsed || !tool_args::integerOption(args, "--threshold", 0, 256, threshold, error) ||
        !tool_args::integerOption(args, "--max-work", 1, 1'000'000, options.maxWorkMillions, error) ||
        !tool_args::numberOption(args, "--allow-drop", 0.0, 1000.0, options.allowedDrop, error) ||
        !tool_args::integerOption(args, "--seed", 0, std::numeric_limits<long long>::max(), options.seed, error)) {
        std::cerr << "tessalune-levels: " << error << "\n";
        return levels_tool::kExitBadInput;
    }
    // Every option is read whatever the command, and options are checked before the command is, so
    // a bad option on an unknown command reports the option error. --size and --level are passed
    // on as raw text.
    options.output = args.value("-o");
    options.templatePath = args.value("--template");
    options.threshold = static_cast<int>(threshold);
    options.requireLineSolvable = args.has("--require-line-solvable");
    options.score = args.has("--score");
    options.skipCheck = args.has("--no-check");
    options.files = args.positional;
    options.size = args.value("--size");
    options.level = args.value("--level");
    // Each command returns its own exit code, which becomes the process status.
    if (command == "compile") {
        return levels_tool::compile(options);
    }
    if (command == "check") {
        return levels_tool::check(options);
    }
    if (command == "solve") {
        return levels_tool::solve(options);
    }
    if (command == "import") {
        return levels_tool::import(options);
    }
    if (command == "curve") {
        return levels_tool::curve(options);
    }
    if (command == "generate") {
        return levels_tool::generate(options);
    }
    // An unknown command prints its name and then the usage, and exits 2.
    std::cerr << "tessalune-levels: unknown command \"" << command << "\"\n";
    return usage();
}
