// Command line of morvane-pack.
#pragma once

#include <string>
#include <vector>

namespace pack {

struct PackOptions {
    std::string command;  // "pack", "cat" or "ls"
    std::string input;    // pack: the file to compress
    std::string output;   // pack: the kezlzo file to write
    std::string root;     // cat, ls: folder mounted as the data root
    std::vector<std::string> mounts;  // cat, ls: mounted after the root, in this order
    std::string password;             // cat, ls: zip password (the game's when not given)
    bool hasPassword = false;
    std::string name;  // cat: repository name of the file to print
};

// Fills `options` from the arguments after the program name. False with `error` set when
// they do not form a valid command.
bool parseOptions(const std::vector<std::string>& args, PackOptions& options, std::string& error);

std::string usageText();

}  // namespace pack
