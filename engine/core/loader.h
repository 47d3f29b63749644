// KEZ::KC_LOADER: base of a screen that loads data on a worker thread while the main thread
// keeps drawing. The derived class sets `threadFunction`, which loads, sets `progress` to 100
// and returns 1 (or KCResult::kLoaderFailed). It should check KEZ::workerStopRequested()
// between steps so that destroying the loader early does not have to wait long.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/thread_registry.h"

namespace KEZ {

class KC_LOADER {
public:
    KC_LOADER() = default;
    KC_LOADER(const KC_LOADER&) = delete;
    KC_LOADER& operator=(const KC_LOADER&) = delete;
    // A thread still running is terminated (exit code -113) and forgotten.
    virtual ~KC_LOADER();

    // Starts `threadFunction` on a worker thread.
    virtual void start();
    // True once the work is done: progress has reached 100 and the thread has returned, so its
    // exit code (success or KCResult::kLoaderFailed) can be read. A loader without a thread
    // goes by progress alone.
    virtual bool isFinished();
    virtual void draw() = 0;
    virtual void update() = 0;

    KS_THREAD_RECORD* threadRecord() const { return thread; }

protected:
    // Terminates a still-running thread (exit code -113) and forgets it. A derived class whose
    // thread uses its own members calls this first in its destructor, before they go away.
    void stopThread();

    std::mutex section;                    // for derived classes' own shared state
    std::atomic<std::int32_t> progress{0};  // 0..100, written by the loader thread
    std::vector<void*> items;               // storage the derived class may use (not owned items)
    std::int32_t (*threadFunction)(KC_LOADER* loader) = nullptr;
    KS_THREAD_RECORD* thread = nullptr;     // none until started; owned by the registry

private:
    static std::int32_t runThread(std::uintptr_t self);
};

// The loader screen currently in use (set and cleared by the game; not owned).
extern KC_LOADER* gLoaderScreen;

// The current loader screen's thread exit code: kStillActive (259) while it runs, its return
// value once done, -1 when the thread cannot be asked (never created), 0 without a loader
// screen or thread.
std::int32_t loaderExitCode();

}  // namespace KEZ
