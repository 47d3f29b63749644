/*
 * Turns argv into the application's option map, runs the game's onMain and maps its result to a
 * process exit status.
 */
#include "engine/core/entry_point.h"

#include <string>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/process_end.h"
#include "engine/core/thread_registry.h"

namespace KEZ {

void parseCommandLine(int argc, const char* const* argv, KCPropertyMap& options) {
    int i = 0;
    while (i < argc) {
        // A null argv entry is treated as empty and skipped.
        const std::string argument = argv[i] != nullptr ? argv[i] : "";
        ++i;
        if (argument.empty() || argument[0] != '-') continue;  // neither a name nor its value
        const std::string name = argument.substr(1);
        // Example: "-w 800 -f" stores w="800" and f=true. A value that starts with a dash, such as
        // a negative number, is read as the next option instead.
        if (i < argc && argv[i] != nullptr && argv[i][0] != '-') {
            options.setString(name, argv[i]);
            ++i;
        } else {
            options.setBool(name, true);
        }
    }
}

std::int32_t entryPoint(int argc, const char* const* argv) {
    appOptions = std::make_unique<KCPropertyMap>();
    parseCommandLine(argc, argv, *appOptions);

    // The defaults are set once per process, so a second entryPoint call keeps any settings
    // changed since then.
    static bool defaultsSet = false;
    if (!defaultsSet) {
        gApplication.resetDefaults();
        defaultsSet = true;
    }

    if (!gApp.onMain.registered()) return KCResult::kNoCallback;
    return gApp.onMain.call();
}

int processExitStatus(std::int32_t result) {
    return result == KCResult::kRunOk || result == KCResult::kSuccess ? 0 : 1;
}

int programMain(int argc, const char* const* argv) {
    const int status = processExitStatus(entryPoint(argc, argv));
    if (anyWorkerRunning()) endProcessNow(status);
    return status;
}

}  // namespace KEZ
