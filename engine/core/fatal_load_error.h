// The one reaction to a required data file that is missing or cannot be parsed: a message box
// naming the file, then the process ends with exit code -1. Callers decide which files are
// required; optional files just leave their feature empty.
#pragma once

#include <string>

namespace KEZ {

// The message box text for `name` (UTF-8).
std::string fatalLoadErrorText(const std::string& name);

[[noreturn]] void fatalLoadError(const std::string& name);

}  // namespace KEZ
