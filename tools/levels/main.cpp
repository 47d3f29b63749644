// tessalune-levels: compile, check, solve and import nonogram puzzles for Tessalune.
//
// Exit status: 0 success, 1 a puzzle is not unique (or not line-solvable when that is
// required), 2 bad input or usage. Errors are one line, "FILE:LINE: message".
#include <cstring>
#include <iostream>
#include <string>

#include "game/puzzle/nonogram/text_lines.h"
#include "tools/levels/commands.h"

namespace {

const char* const kUsage =
    "usage: tessalune-levels COMMAND ...\n"
    "  compile SRC.txt -o OUT.xml [--template TEMPLATE.xml] [--require-line-solvable] [--no-check]\n"
    "      text art to a level file; refuses a puzzle without a unique answer\n"
    "  check [--require-line-solvable] FILE...\n"
    "      one line per puzzle (level .xml, .non or text art); exit 1 if any is not unique\n"
    "  solve FILE\n"
    "      print the answer as text art, or say there is none or several\n"
    "  import FILE.non|FILE.png -o OUT.txt|OUT.xml [--threshold 0-255] [--template TEMPLATE.xml]\n"
    "common option: --max-branches N (guesses before the search gives up as undecided, default 100000)\n";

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
        if (argument == "-o" || argument == "--template" || argument == "--threshold" || argument == "--max-branches") {
            if (!hasValue) {
                std::cerr << "tessalune-levels: " << argument << " needs a value\n";
                return levels_tool::kExitBadInput;
            }
            const std::string value = argv[++i];
            if (argument == "-o") {
                options.output = value;
            } else if (argument == "--template") {
                options.templatePath = value;
            } else {
                const std::optional<long> number = nonogram_text::parseInteger(value);
                const bool threshold = argument == "--threshold";
                if (!number || *number < (threshold ? 0 : 1) || (threshold && *number > 256)) {
                    std::cerr << "tessalune-levels: bad value \"" << value << "\" for " << argument << "\n";
                    return levels_tool::kExitBadInput;
                }
                if (threshold) {
                    options.threshold = static_cast<int>(*number);
                } else {
                    options.maxBranches = *number;
                }
            }
        } else if (argument == "--require-line-solvable") {
            options.requireLineSolvable = true;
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
    std::cerr << "tessalune-levels: unknown command \"" << command << "\"\n";
    return usage();
}
