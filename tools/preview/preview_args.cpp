#include "tools/preview/preview_args.h"

#include <cctype>
#include <cstdlib>

namespace preview {

std::string PreviewArgs::value(const std::string& name, const std::string& fallback) const {
    const auto found = options.find(name);
    return found != options.end() ? found->second.back() : fallback;
}

std::vector<std::string> PreviewArgs::values(const std::string& name) const {
    const auto found = options.find(name);
    return found != options.end() ? found->second : std::vector<std::string>{};
}

bool parseArgs(const std::vector<std::string>& args, PreviewArgs& out, std::string& error) {
    if (args.empty() || args[0].rfind("--", 0) == 0) {
        error = "missing subcommand";
        return false;
    }
    out.command = args[0];
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (name.size() <= 2 || name.rfind("--", 0) != 0) {
            error = "unexpected argument \"" + name + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        out.options[name.substr(2)].push_back(args[i + 1]);
    }
    return true;
}

bool parseColour(const std::string& text, std::uint32_t& argb) {
    if (text.size() != 8) return false;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
    }
    argb = static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
    return true;
}

bool parsePoint(const std::string& text, float& x, float& y) {
    const char* start = text.c_str();
    char* end = nullptr;
    x = std::strtof(start, &end);
    if (end == start || *end != ',') return false;
    start = end + 1;
    y = std::strtof(start, &end);
    return end != start && *end == '\0';
}

}  // namespace preview
