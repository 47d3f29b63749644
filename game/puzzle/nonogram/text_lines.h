// Small text helpers shared by the puzzle readers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text/text_reading.h"

namespace nonogram_text {

// Splits at '\n' and drops a trailing '\r' from each line.
std::vector<std::string_view> splitLines(std::string_view text);

using KEZ::text::trim;

std::string toLower(std::string_view text);

// A whole decimal integer with an optional sign, nothing else; empty on anything else
// (including overflow).
using KEZ::text::parseInteger;

// Removes one pair of surrounding double quotes, if present.
std::string_view unquote(std::string_view text);

}  // namespace nonogram_text
