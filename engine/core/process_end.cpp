/*
 * Flushes every C output stream, then _Exit skips all destructors and atexit handlers.
 */
#include "engine/core/process_end.h"

#include <cstdio>
#include <cstdlib>

namespace KEZ {

void endProcessNow(int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace KEZ
