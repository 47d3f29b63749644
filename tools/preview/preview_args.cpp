/*
 * Turns morvane-preview's arguments into PreviewArgs and converts option text into values.
 * parseArgs uses the shared tool_args reader with a fixed list of options that take a value. It
 * requires the subcommand as the first word and files each option under its name without the
 * leading "--", keeping repeats in order. The parse helpers write their output only on success, so
 * a caller's default survives bad input.
 */
#include "tools/preview/preview_args.h"

#include <optional>

#include "engine/core/text/text_reading.h"
#include "tools/common/tool_args.h"

namespace preview {

std::string PreviewArgs::value(const std::string& name, const std::string& fallback) const {
    const auto found = options.find(name);
    // The last value wins, so "--out a.png --out b.png" gives "b.png".
    return found != options.end() ? found->second.back() : fallback;
}

std::vector<std::string> PreviewArgs::values(const std::string& name) const {
    const auto found = options.find(name);
    return found != options.end() ? found->second : std::vector<std::string>{};
}

bool parseArgs(const std::vector<std::string>& args, PreviewArgs& out, std::string& error) {
    tool_args::Args parsed;
    const bool ok = tool_args::parse(args,
                                     {{"--root"}, {"--mount"}, {"--file"}, {"--out"}, {"--clear"}, {"--font"},
                                      {"--texture"}, {"--text"}, {"--at"}, {"--align"}, {"--color"}, {"--fonts"},
                                      {"--pointer"}, {"--seconds"}},
                                     parsed, error);
    if (!ok) return false;
    // Requiring args[0] to be the first positional word rejects a subcommand placed after options,
    // such as "--out x.png sprite".
    if (parsed.positional.empty() || args.empty() || args[0] != parsed.positional[0]) {
        error = "missing subcommand";
        return false;
    }
    // A subcommand takes no operands, so any second positional word is an error.
    if (parsed.positional.size() > 1) {
        error = "unexpected argument \"" + parsed.positional[1] + "\"";
        return false;
    }
    out.command = parsed.positional[0];
    // substr(2) drops the "--", so has("root") and value("root") find "--root"; each occurrence is
    // appended, keeping the order for --mount.
    for (const auto& [name, value] : parsed.options) out.options[name.substr(2)].push_back(value);
    return true;
}

bool parseColour(const std::string& text, std::uint32_t& argb) {
    // Exactly eight characters: "FFF" or ten digits are refused before parseHex checks the digits
    // themselves.
    if (text.size() != 8) return false;
    const std::optional<std::uint64_t> value = KEZ::text::parseHex(text);
    if (!value) return false;
    // Eight hexadecimal digits fit in 32 bits, so the cast loses nothing; "FF000000" becomes
    // 0xFF000000.
    argb = static_cast<std::uint32_t>(*value);
    return true;
}

bool parsePoint(const std::string& text, float& x, float& y) {
    const std::vector<std::string> parts = KEZ::text::split(text, ',');
    // "10,20" gives two parts; "10" or "10,20,30" is refused.
    if (parts.size() != 2) return false;
    const std::optional<double> px = KEZ::text::parseFloat(parts[0], -kMostCoordinate, kMostCoordinate);
    const std::optional<double> py = KEZ::text::parseFloat(parts[1], -kMostCoordinate, kMostCoordinate);
    if (!px || !py) return false;
    x = static_cast<float>(*px);
    y = static_cast<float>(*py);
    return true;
}

bool parseSeconds(const std::string& text, float& seconds) {
    // The range check is left to parseFloat, so "601" or "-1" fails and `seconds` keeps its old
    // value.
    const std::optional<double> value = KEZ::text::parseFloat(text, 0.0, kMostSeconds);
    if (!value) return false;
    seconds = static_cast<float>(*value);
    return true;
}

}  // namespace preview
