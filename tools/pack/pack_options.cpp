#include "tools/pack/pack_options.h"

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
    options = PackOptions{};
    if (args.empty()) {
        error = "no command given";
        return false;
    }
    options.command = args[0];
    if (options.command == "pack") {
        if (args.size() != 3) {
            error = "pack needs exactly IN and OUT";
            return false;
        }
        options.input = args[1];
        options.output = args[2];
        return true;
    }
    if (options.command != "cat" && options.command != "ls") {
        error = "unknown command \"" + options.command + "\"";
        return false;
    }

    std::vector<std::string> positional;
    bool hasRoot = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--root" || arg == "--mount" || arg == "--password";
        if (takesValue && i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        if (arg == "--root") {
            options.root = args[++i];
            hasRoot = true;
        } else if (arg == "--mount") {
            options.mounts.push_back(args[++i]);
        } else if (arg == "--password") {
            options.password = args[++i];
            options.hasPassword = true;
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            error = "unknown option " + arg;
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (!hasRoot || options.root.empty()) {
        error = options.command + " needs --root DIR";
        return false;
    }
    const std::size_t wanted = options.command == "cat" ? 1 : 0;
    if (positional.size() != wanted) {
        error = options.command == "cat" ? "cat needs exactly one NAME"
                                         : "ls takes no file names";
        return false;
    }
    if (wanted == 1) {
        options.name = positional[0];
    }
    return true;
}

}  // namespace pack
