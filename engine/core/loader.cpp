/*
 * Runs a loader's work on a registry worker thread and answers whether that work has finished.
 */
#include "engine/core/loader.h"

#include "engine/core/callbacks.h"

namespace KEZ {

KC_LOADER* gLoaderScreen = nullptr;

KC_LOADER::~KC_LOADER() { stopThread(); }

void KC_LOADER::stopThread() {
    std::int32_t code = 0;
    // Only a thread that the registry still reports as running is terminated; a finished one is
    // just dropped.
    if (thread != nullptr && workerExitCode(thread, code) && code == kStillActive) {
        if (terminateWorker(thread, KCResult::kTerminated)) forgetWorker(thread);
    }
    thread = nullptr;
}

bool KC_LOADER::isFinished() {
    if (progress.load() < 100) return false;
    std::int32_t code = 0;
    // The worker reports 100 before it returns; a failure found after that must not be read
    // as success in between.
    return !workerExitCode(thread, code) || code != kStillActive;
}

void KC_LOADER::start() {
    // The loader's address travels as the worker's word argument, and runThread turns it back into
    // the loader.
    thread = createWorker(&KC_LOADER::runThread, reinterpret_cast<std::uintptr_t>(this));
}

std::int32_t KC_LOADER::runThread(std::uintptr_t self) {
    auto* loader = reinterpret_cast<KC_LOADER*>(self);
    if (loader->threadFunction == nullptr) return KCResult::kNothing;
    return loader->threadFunction(loader);
}

std::int32_t loaderExitCode() {
    if (gLoaderScreen == nullptr || gLoaderScreen->threadRecord() == nullptr) return 0;
    std::int32_t code = 0;
    if (!workerExitCode(gLoaderScreen->threadRecord(), code)) return KCResult::kFailure;
    return code;
}

}  // namespace KEZ
