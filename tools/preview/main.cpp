// morvane-preview: renders content the way the game draws it, without a display, for content
// authors and tests. Each subcommand draws one 1024 x 768 frame offscreen and writes it as PNG.
// New subcommands go into the table below.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/repository.h"
#include "tools/preview/preview_commands.h"

namespace preview {

// Returns `status` unchanged so callers can print and leave in one statement.
int report(const std::string& message, int status) {
    std::fprintf(stderr, "morvane-preview: %s\n", message.c_str());
    return status;
}

// On success the caller holds one reference and must give it back with gRepository->release, as
// runParticles does.
pugi::xml_document* acquireXmlOrReport(const std::string& name) {
    pugi::xml_document* document = gRepository->acquireXml(name);
    // report's return value is dropped here; the caller turns the null result into its own
    // kFailed.
    if (document == nullptr) report(name + ": not found or not well-formed XML", kFailed);
    return document;
}

// Stops at the first missing option in the order given. For example, particles called without
// --seconds and --out reports only --seconds. Names are given without "--", which the message adds
// back.
int requireOptions(const PreviewArgs& args, const char* command, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (!args.has(name)) return report(std::string(command) + ": --" + name + " is required", kBadCommandLine);
    }
    return kOk;
}

int readColour(const PreviewArgs& args, const char* command, const char* name, std::uint32_t& argb) {
    // An absent option leaves `argb` untouched, so the caller's default (such as FF000000) is
    // kept; only a given but malformed colour is an error.
    if (args.has(name) && !parseColour(args.value(name), argb)) {
        return report(std::string(command) + ": --" + name + " takes AARRGGBB", kBadCommandLine);
    }
    return kOk;
}

namespace {

// Both the usage listing and the lookup in main go through this table in order, and a subcommand
// runs only when its name equals parsed.command exactly.
const Subcommand kSubcommands[] = {
    {"sprite", runSprite,
     "sprite --root DIR [--mount PATH]... --file NAME --out OUT.png [--clear AARRGGBB]\n"
     "    the first element of the XML resource NAME, as an animation when it has an ANIMATION\n"
     "    child, else as a sprite; background FF000000 unless --clear says otherwise"},
    {"text", runText,
     "text --root DIR [--mount PATH]... --font NAME --texture NAME --text TEXT --at X,Y\n"
     "     [--align 0-8] [--color AARRGGBB] [--clear AARRGGBB] --out OUT.png\n"
     "    TEXT printed with the BMFont description NAME and its texture; align is a hot-spot\n"
     "    code (0 upper left ... 4 centre ... 8 lower right), default 4"},
    {"window", runWindow,
     "window --root DIR [--mount PATH]... [--fonts NAME] --file NAME [--pointer X,Y]\n"
     "       [--seconds S] --out OUT.png\n"
     "    the window described by NAME, shown through a window manager (labels keep their\n"
     "    keys; game window kinds are shown as plain windows), after S seconds of frames or\n"
     "    once its show effect has ended, with the pointer at X,Y when given"},
    {"particles", runParticles,
     "particles --root DIR [--mount PATH]... --file NAME --seconds S --out OUT.png\n"
     "          [--clear AARRGGBB]\n"
     "    the particle description NAME after S seconds (0-600) of emission at 60 frames a\n"
     "    second from an empty system"},
};

int usage(int status) {
    // Requested help goes to stdout with status 0; usage shown after an error goes to stderr with
    // the error's status.
    std::FILE* to = status == kOk ? stdout : stderr;
    std::fprintf(to, "usage: morvane-preview SUBCOMMAND OPTIONS\n");
    for (const Subcommand& command : kSubcommands) std::fprintf(to, "  morvane-preview %s\n", command.usage);
    std::fprintf(to, "Repository names are plain file names or \"<mount> <file>\". Exit status: 0 written,\n"
                     "1 missing resource or failed drawing, 2 bad command line.\n");
    return status;
}

}  // namespace

}  // namespace preview

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help words are checked before parsing, and only as the first argument; anything after them
    // is ignored.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        return preview::usage(preview::kOk);
    }
    preview::PreviewArgs parsed;
    std::string error;
    // A parse error is printed first, then the full usage, and the process exits with 2.
    if (!preview::parseArgs(args, parsed, error)) {
        preview::report(error, preview::kBadCommandLine);
        return preview::usage(preview::kBadCommandLine);
    }
    for (const preview::Subcommand& command : preview::kSubcommands) {
        // The subcommand's return value becomes the exit status directly: 0 written, 1 failed, 2
        // bad command line.
        if (parsed.command == command.name) return command.run(parsed);
    }
    // Reached only when the subcommand word matches no table entry; parseArgs does not check
    // names.
    preview::report("unknown subcommand \"" + parsed.command + "\"", preview::kBadCommandLine);
    return preview::usage(preview::kBadCommandLine);
}
