/*
 * Implements the shared command-line reader in one pass over the words. parse sorts them into
 * plain arguments and declared options, keeping options in the order given as name and value
 * pairs. The Args lookups then search that list, and value takes the last repeat. integerOption
 * and numberOption build on it: they convert an option's last value with the engine's
 * range-checked parsers and phrase every failure the same way. parse must run before any lookup,
 * and nothing here prints or exits.
 */
#include "tools/common/tool_args.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "engine/core/text/text_reading.h"

namespace tool_args {

bool Args::has(std::string_view name) const {
    return std::any_of(options.begin(), options.end(), [name](const auto& option) { return option.first == name; });
}

std::string Args::value(std::string_view name, std::string_view fallback) const {
    // Walks backwards so that, when an option repeats, the last occurrence wins.
    for (auto it = options.rbegin(); it != options.rend(); ++it) {
        if (it->first == name) return it->second;
    }
    return std::string(fallback);
}

std::vector<std::string> Args::values(std::string_view name) const {
    std::vector<std::string> found;
    for (const auto& [optionName, optionValue] : options) {
        if (optionName == name) found.push_back(optionValue);
    }
    return found;
}

bool parse(const std::vector<std::string>& words, std::initializer_list<Option> known, Args& out,
           std::string& error) {
    // Resetting first keeps arguments from an earlier call out of the result.
    out = Args{};
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A word shorter than two characters, including a lone "-", or one not starting with '-'
        // is a plain argument. After "--", every word is.
        if (optionsEnded || word.size() < 2 || word.front() != '-') {
            out.positional.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = word;
        std::optional<std::string> value;
        // Only words starting with "--" split at '='; for example, "--size=20" gives name "--size"
        // and value "20". "-o=x" is looked up whole.
        if (const std::size_t equals = word.find('='); word.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = word.substr(0, equals);
            value = word.substr(equals + 1);
        }
        const auto option =
            std::find_if(known.begin(), known.end(), [&name](const Option& o) { return o.name == name; });
        if (option == known.end()) {
            error = "unknown option " + name;
            return false;
        }
        if (!option->takesValue) {
            // A switch written with "=value" is rejected rather than the value being dropped.
            if (value) {
                error = name + " takes no value";
                return false;
            }
            out.options.emplace_back(name, std::string());
            continue;
        }
        if (!value) {
            if (i + 1 >= words.size()) {
                error = name + " needs a value";
                return false;
            }
            // The next word is taken as the value even when it starts with '-', so "--seconds -1"
            // yields "-1" for the range check to reject.
            value = words[++i];
        }
        out.options.emplace_back(name, *value);
    }
    return true;
}

namespace {

template <typename T>
std::string text(T number) {
    // A stream prints a double compactly: 600.0 becomes "600", where std::to_string would give
    // "600.000000".
    std::ostringstream out;
    out << number;
    return out.str();
}

}  // namespace

bool integerOption(const Args& args, std::string_view name, long long min, long long max, long long& out,
                   std::string& error) {
    // An absent option leaves out untouched, so the caller's default stands.
    if (!args.has(name)) return true;
    const std::string given = args.value(name);
    const std::optional<long long> value = KEZ::text::parseInteger(given, min, max);
    if (!value) {
        error = std::string(name) + " takes a whole number from " + text(min) + " to " + text(max) + ", not \"" +
                given + "\"";
        return false;
    }
    out = *value;
    return true;
}

bool numberOption(const Args& args, std::string_view name, double min, double max, double& out,
                  std::string& error) {
    if (!args.has(name)) return true;
    const std::string given = args.value(name);
    const std::optional<double> value = KEZ::text::parseFloat(given, min, max);
    if (!value) {
        error = std::string(name) + " takes a number from " + text(min) + " to " + text(max) + ", not \"" + given +
                "\"";
        return false;
    }
    out = *value;
    return true;
}

}  // namespace tool_args
