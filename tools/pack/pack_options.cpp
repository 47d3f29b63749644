/*
 * Builds the usage text and reads morvane-pack's arguments into PackOptions. parseOptions gives
 * the words to the shared tool_args reader with --root, --mount and --password as options that
 * take a value. It takes the first positional word as the command and the rest as operands, then
 * checks them for that command. pack needs exactly two operands and no options; cat and ls need
 * --root, and cat needs exactly one name while ls takes none.
 */
#include "tools/pack/pack_options.h"

#include "tools/common/tool_args.h"

namespace pack {

std::string usageText() {
    return "usage:\n"
           "  morvane-pack pack IN OUT\n"
           "      compress IN into the kezlzo file OUT (LZO1X-1)\n"
           "  morvane-pack cat --root DIR [--mount PATH]... [--password P] NAME\n"
           "      print the bytes of repository file NAME (\"file\" or \"mount file\")\n"
           "  morvane-pack ls --root DIR [--mount PATH]... [--password P]\n"
           "      list every file as \"mount<TAB>name\" (the data root's mount is empty)\n"
           "DIR is mounted as the data root, then each PATH (relative to DIR) in order.\n"
           "Zip archives are read with the game's password unless --password is given.\n";
}

bool parseOptions(const std::vector<std::string>& args, PackOptions& options, std::string& error) {
    // Starts from defaults, so the fields of commands other than the one given stay empty.
    options = PackOptions{};
    tool_args::Args parsed;
    if (!tool_args::parse(args, {{"--root"}, {"--mount"}, {"--password"}}, parsed, error)) {
        return false;
    }
    if (parsed.positional.empty()) {
        error = "no command given";
        return false;
    }
    options.command = parsed.positional[0];
    const std::vector<std::string> operands(parsed.positional.begin() + 1, parsed.positional.end());
    if (options.command == "pack") {
        // Options are refused for pack, so "pack a b --root x" is an error rather than a silently
        // ignored option.
        if (operands.size() != 2 || !parsed.options.empty()) {
            error = "pack needs exactly IN and OUT";
            return false;
        }
        options.input = operands[0];
        options.output = operands[1];
        return true;
    }
    if (options.command != "cat" && options.command != "ls") {
        error = "unknown command \"" + options.command + "\"";
        return false;
    }
    options.root = parsed.value("--root");
    options.mounts = parsed.values("--mount");
    // Recorded apart from the value so mountAll can choose between the given password and the
    // game's own.
    options.hasPassword = parsed.has("--password");
    options.password = parsed.value("--password");
    if (options.root.empty()) {
        error = options.command + " needs --root DIR";
        return false;
    }
    // The number of operands each command takes: 1 for cat (the NAME) and 0 for ls.
    const std::size_t wanted = options.command == "cat" ? 1 : 0;
    if (operands.size() != wanted) {
        error = options.command == "cat" ? "cat needs exactly one NAME" : "ls takes no file names";
        return false;
    }
    if (wanted == 1) {
        options.name = operands[0];
    }
    return true;
}

}  // namespace pack
