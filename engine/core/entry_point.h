// The body of the program entry point and the command-line parser.
//
// `main` itself lives in engine/core/main/ and is linked only into programs that let the
// engine own their entry (the game); tests and tools bring their own.
#pragma once

#include <cstdint>

#include "engine/core/property_map.h"

namespace KEZ {

// Fills `options` from the command line: "-a x" stores the text x under a, a "-b" followed by
// another option or by nothing stores true, anything else (the program path included when it
// does not start with a dash) is ignored. A repeated name replaces the earlier value.
void parseCommandLine(int argc, const char* const* argv, KCPropertyMap& options);

// Creates `appOptions`, parses the command line, sets the application defaults (first call
// only) and returns onMain's result, or KCResult::kNoCallback when onMain has no function.
std::int32_t entryPoint(int argc, const char* const* argv);

// The process exit status for entryPoint's result: 0 after a normal run (KCResult::kRunOk, or
// success), 1 for every failure. The engine's codes do not fit the 0..255 of an exit status
// (100500 would come out as 148), so they stay inside and are mapped only here.
int processExitStatus(std::int32_t result);

// The whole program: entryPoint, then its exit status (processExitStatus). When a worker still
// runs (the window was closed while the loader thread was loading) the process ends at once
// with that status instead of returning into the static destructors the worker may still use.
int programMain(int argc, const char* const* argv);

}  // namespace KEZ
