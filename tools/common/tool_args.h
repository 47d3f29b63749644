// The command line of the content tools: one reader so that every tool accepts the same forms
// and reports the same mistakes the same way.
//
//   --name value   --name=value   -o value   an option with a value (the next word is always
//                                             the value, even when it starts with '-')
//   --switch                                  an option without a value
//   --                                        everything after it is a plain argument
//   anything else                             a plain argument, in order ("-" too)
//
// Options may repeat; `value` gives the last, `values` all of them. Reading never prints and
// never exits: a false return carries a one-line message for the tool to print.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tool_args {

struct Option {
    std::string_view name;  // with its dashes: "--size", "-o"
    bool takesValue = true;
};

struct Args {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;  // name with dashes, value

    bool has(std::string_view name) const;
    // The last value given for `name`, or `fallback`.
    std::string value(std::string_view name, std::string_view fallback = {}) const;
    // Every value given for `name`, in order.
    std::vector<std::string> values(std::string_view name) const;
};

// False with `error` set for an unknown option or an option missing its value.
bool parse(const std::vector<std::string>& words, std::initializer_list<Option> known, Args& out,
           std::string& error);

// The option's whole decimal integer within [min, max], else false with `error` naming the
// option, the range and the text given. A missing option leaves `out` alone and is true.
bool integerOption(const Args& args, std::string_view name, long long min, long long max, long long& out,
                   std::string& error);
// The same for a finite decimal number.
bool numberOption(const Args& args, std::string_view name, double min, double max, double& out,
                  std::string& error);

}  // namespace tool_args
