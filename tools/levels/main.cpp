// tessalune-levels: compile, check, solve and import nonogram puzzles for Tessalune.
//
// Exit status: 0 success, 1 a puzzle is not unique (or not line-solvable when that is
// required, or a pack's difficulty curve falls), 2 bad input or usage. Errors are one line, "FILE:LINE: message".
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "game/puzzle/nonogram/text_lines.h"
#include "tools/levels/commands.h"

namespace {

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
    "  probing 5 + 25 x the share of cells only trial and error decides; guesses 10 x log2(1 + guesses).\n"
    "  Small line-solvable pictures score about 10-20, large ones 25-40; above 40 needs probing.\n";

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
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return levels_tool::kExitOk;
    }
    levels_tool::GG_OPTIONS options;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "-o" || argument == "--template" || argument == "--threshold" || argument == "--max-work" ||
            argument == "--allow-drop") {
            if (!hasValue) {
                std::cerr << "tessalune-levels: " << argument << " needs a value\n";
                return levels_tool::kExitBadInput;
            }
            const std::string value = argv[++i];
            auto bad = [&]() {
                std::cerr << "tessalune-levels: bad value \"" << value << "\" for " << argument << "\n";
                return levels_tool::kExitBadInput;
            };
            if (argument == "-o") {
                options.output = value;
            } else if (argument == "--template") {
                options.templatePath = value;
            } else if (argument == "--allow-drop") {
                char* end = nullptr;
                const double drop = std::strtod(value.c_str(), &end);
                if (value.empty() || *end != '\0' || !(drop >= 0.0 && drop <= 1000.0)) {
                    return bad();
                }
                options.allowedDrop = drop;
            } else {
                const std::optional<long> number = nonogram_text::parseInteger(value);
                const bool threshold = argument == "--threshold";
                if (!number || *number < (threshold ? 0 : 1) || *number > (threshold ? 256 : 1'000'000)) {
                    return bad();
                }
                if (threshold) {
                    options.threshold = static_cast<int>(*number);
                } else {
                    options.maxWorkMillions = *number;
                }
            }
        } else if (argument == "--require-line-solvable") {
            options.requireLineSolvable = true;
        } else if (argument == "--score") {
            options.score = true;
        } else if (argument == "--no-check") {
            options.skipCheck = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            std::cerr << "tessalune-levels: unknown option " << argument << "\n";
            return levels_tool::kExitBadInput;
        } else {
            options.files.push_back(argument);
        }
    }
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
    std::cerr << "tessalune-levels: unknown command \"" << command << "\"\n";
    return usage();
}
