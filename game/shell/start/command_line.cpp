/*
 * Describes every command-line option the game accepts in one static table and answers questions
 * against the map the engine has already parsed. The help text is built from that table, names the
 * table lacks become warning lines, and hasOption and optionText read single options. Every reader
 * here takes a possibly null map except unknownOptionWarnings, which takes a reference, so its
 * caller must check for null first.
 */
#include "game/shell/start/command_line.h"

const std::vector<GG_OPTION>& knownOptions() {
    // Built on the first call and kept for the process. The order of the entries is the order in
    // which -help prints them.
    static const std::vector<GG_OPTION> options = {
        {"help", nullptr, "print these options and exit"},
        {"lang", "CODE", "use the language CODE (en, ru) for this run"},
        {"windowed", nullptr, "run in a window this time"},
        {"fullscreen", nullptr, "run in full screen this time"},
        {"nosplash", nullptr, "skip the splash screens"},
        {"timings", nullptr, "print start-up timings (ms from process start) to stderr"},
        {"play", "PACK/LEVEL", "start the level at once"},
        {"autoplay", nullptr, "let the game solve the level it plays"},
        {"demo", nullptr, "let the game play itself from the title, as the profile \"Demo\""},
        {"quit-after", "N", "quit after N won levels (with -autoplay or -demo)"},
        {"trace-windows", nullptr, "print each window shown, closed or clicked to stderr"},
    };
    return options;
}

std::string optionsHelp() {
    std::string text = "Usage: tessalune [options]\n\nOptions:\n";
    for (const GG_OPTION& option : knownOptions()) {
        std::string left = std::string("  -") + option.name;
        if (option.argument != nullptr) left += std::string(" ") + option.argument;
        // Pads the name-and-argument column to 22 characters so the help texts line up: "  -play
        // PACK/LEVEL" is 18 characters, so it gets 4 spaces, then one more before its help. A
        // longer left part is kept whole and only pushes its own help to the right.
        if (left.size() < 22) left.resize(22, ' ');
        text += left + " " + option.help + "\n";
    }
    text +=
        "\nKeys in a level:\n"
        "  arrows                move the cell cursor\n"
        "  Space or Z            fill the cell under the cursor, whatever the switch shows\n"
        "  X                     cross the cell under the cursor, whatever the switch shows\n"
        "                        (a cell that shows that mark already is cleared)\n"
        "  Shift + arrows        select a line; releasing Shift opens it in the switch's mode\n"
        "  Ctrl+Z                undo the last step\n"
        "  Ctrl+Y, Ctrl+Shift+Z  redo it\n"
        "  H                     use a hint\n"
        "  Tab                   turn the switch between filling and crossing\n"
        "  Escape                pause\n";
    return text;
}

namespace {

bool known(const std::string& name) {
    // "--help" arrives as "-help".
    if (name == "-help") return true;
    for (const GG_OPTION& option : knownOptions()) {
        if (name == option.name) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> unknownOptionWarnings(const KCPropertyMap& options) {
    std::vector<std::string> warnings;
    // Only the name is checked and never the value, so a known flag that was given a value passes
    // without a warning.
    for (const auto& [name, value] : options) {
        if (!known(name)) {
            // One line per unknown name. The options are not rejected, so the run goes on with
            // them ignored.
            warnings.push_back("tessalune: unknown option -" + name + " (ignored; -help lists the options)");
        }
    }
    return warnings;
}

bool hasOption(const KCPropertyMap* options, const std::string& name) {
    // A null map behaves like a map without the option, so callers may pass appOptions.get()
    // before any options exist.
    return options != nullptr && options->contains(name);
}

std::string optionText(const KCPropertyMap* options, const std::string& name) {
    // Both a null map and a missing name give empty text, so callers can test the result with
    // empty() alone.
    if (!hasOption(options, name)) return {};
    return options->find(name).asString;
}
