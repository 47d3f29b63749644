// The one reaction to a required data file that is missing or cannot be parsed: a message box
// naming the file (and the same text on stderr), then the process ends with exit code -1 at
// once, from whichever thread found the fault (see process_end.h). Callers decide which files are
// required; optional files just leave their feature empty.
#pragma once

#include <string>

namespace KEZ {

// The message box text for `name` (UTF-8).
std::string fatalLoadErrorText(const std::string& name);

[[noreturn]] void fatalLoadError(const std::string& name);

}  // namespace KEZ
