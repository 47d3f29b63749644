// Command line of morvane-preview: a subcommand followed by "--name value" options (an option
// may repeat, e.g. --mount), read by the tools' shared reader. Each subcommand checks the
// options it needs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace preview {

struct PreviewArgs {
    std::string command;
    std::map<std::string, std::vector<std::string>> options;

    bool has(const std::string& name) const { return options.count(name) != 0; }
    // The last value given for `name`, or `fallback`.
    std::string value(const std::string& name, const std::string& fallback = "") const;
    // Every value given for `name`, in order.
    std::vector<std::string> values(const std::string& name) const;
};

// False with `error` set for a missing subcommand, a word that is not an option, or an option
// without a value.
bool parseArgs(const std::vector<std::string>& args, PreviewArgs& out, std::string& error);

// "AARRGGBB" (exactly eight hexadecimal digits).
bool parseColour(const std::string& text, std::uint32_t& argb);
// "X,Y" with two decimal numbers, each within +-kMostCoordinate.
constexpr double kMostCoordinate = 100000.0;
bool parsePoint(const std::string& text, float& x, float& y);

// Seconds of frames to run, 0 to kMostSeconds: every preview ends in bounded time.
constexpr double kMostSeconds = 600.0;
bool parseSeconds(const std::string& text, float& seconds);

}  // namespace preview
