/*
 * Exercises the worker thread registry and the loader screen built on it. A worker is created from
 * a function and an argument, and its exit code reads kStillActive until the function returns. It
 * can be terminated with a chosen code and is removed with forgetWorker, or by a loader's
 * destructor. Long-running test functions end by polling workerStopRequested. The shared atomics
 * gStarted and gRelease let a test wait for a worker, or release it, at a known point. The loader
 * tests point gLoaderScreen at a local loader and clear it before that loader is destroyed.
 */
#include "engine/core/thread_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/callbacks.h"
#include "engine/core/loader.h"

namespace {

using namespace std::chrono_literals;

// Runs until told to stop, reporting that it has started.
std::atomic<bool> gStarted{false};
// gStarted is set before the loop so the test knows the thread is running. The 5 is seen only if
// the worker ends without being terminated.
std::int32_t waitForStop(std::uintptr_t) {
    gStarted = true;
    while (!KEZ::workerStopRequested()) std::this_thread::sleep_for(1ms);
    return 5;
}

// The exit code equals the argument, so the code read back shows which argument the worker
// received.
std::int32_t returnArgument(std::uintptr_t argument) { return static_cast<std::int32_t>(argument); }

void waitUntil(const std::atomic<bool>& flag) {
    while (!flag) std::this_thread::sleep_for(1ms);
}

// Polls every millisecond until the code leaves kStillActive or workerExitCode reports failure, so
// a record whose code cannot be read does not hang the test.
std::int32_t waitForExit(const KS_THREAD_RECORD* record) {
    std::int32_t code = KEZ::kStillActive;
    while (KEZ::workerExitCode(record, code) && code == KEZ::kStillActive) {
        std::this_thread::sleep_for(1ms);
    }
    return code;
}

TEST(ThreadRegistry, WorkerReturnsItsExitCodeAndIsForgotten) {
    // Counts are compared with the value on entry rather than with zero, so workers left by
    // earlier tests do not affect the check.
    const std::size_t before = KEZ::workerCount();
    KS_THREAD_RECORD* record = KEZ::createWorker(returnArgument, 42);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->handle, nullptr);
    EXPECT_NE(record->threadId, 0u);
    EXPECT_EQ(record->argument, 42u);
    EXPECT_EQ(KEZ::workerCount(), before + 1);
    EXPECT_EQ(waitForExit(record), 42);
    // Terminating a finished worker succeeds but keeps its own code.
    EXPECT_TRUE(KEZ::terminateWorker(record, KCResult::kTerminated));
    std::int32_t code = 0;
    ASSERT_TRUE(KEZ::workerExitCode(record, code));
    EXPECT_EQ(code, 42);
    // After the first forgetWorker the same pointer is passed again only as a lookup key, and the
    // unchanged count shows the second call had no effect.
    KEZ::forgetWorker(record);
    EXPECT_EQ(KEZ::workerCount(), before);
    KEZ::forgetWorker(record);  // unknown now: ignored
    EXPECT_EQ(KEZ::workerCount(), before);
}

TEST(ThreadRegistry, TerminatedWorkerReportsMinus113) {
    // Reset here because gStarted is shared with the other tests that start workers.
    gStarted = false;
    KS_THREAD_RECORD* record = KEZ::createWorker(waitForStop, 0);
    waitUntil(gStarted);
    std::int32_t code = 0;
    ASSERT_TRUE(KEZ::workerExitCode(record, code));
    EXPECT_EQ(code, KEZ::kStillActive);
    EXPECT_FALSE(KEZ::workerStopRequested());  // not a worker thread
    // The worker is stopped from outside while it is still in its loop, so its exit code becomes
    // the code passed here.
    EXPECT_TRUE(KEZ::terminateWorker(record, KCResult::kTerminated));
    ASSERT_TRUE(KEZ::workerExitCode(record, code));
    EXPECT_EQ(code, KCResult::kTerminated);  // not the 5 the function returned
    KEZ::forgetWorker(record);
}

TEST(ThreadRegistry, RecordWithoutThreadCannotBeAskedOrStopped) {
    const std::size_t before = KEZ::workerCount();
    // A null function gives a record with no handle and thread id 0, yet such records are still
    // counted and can be forgotten.
    KS_THREAD_RECORD* first = KEZ::createWorker(nullptr, 1);
    KS_THREAD_RECORD* second = KEZ::createWorker(nullptr, 2);
    EXPECT_EQ(first->handle, nullptr);
    EXPECT_EQ(first->threadId, 0u);
    std::int32_t code = 0;
    EXPECT_FALSE(KEZ::workerExitCode(first, code));
    EXPECT_FALSE(KEZ::terminateWorker(first, KCResult::kTerminated));
    // Both have thread id 0; forgetting one must not take the other.
    KEZ::forgetWorker(second);
    EXPECT_EQ(KEZ::workerCount(), before + 1);
    EXPECT_EQ(first->argument, 1u);
    KEZ::forgetWorker(first);
    EXPECT_EQ(KEZ::workerCount(), before);
}

// Two threads add to a plain counter under the shared lock; any lost update shows a fault.
int gCounter = 0;
// Each iteration reads the counter, sometimes yields, and writes it back, all between lockShared
// and unlockShared. The returned 1 serves only as an exit code to wait for.
std::int32_t addUnderLock(std::uintptr_t times) {
    for (std::uintptr_t i = 0; i < times; ++i) {
        KEZ::lockShared();
        int value = gCounter;
        if (i % 64 == 0) std::this_thread::yield();  // widen the window for a lost update
        gCounter = value + 1;
        KEZ::unlockShared();
    }
    return 1;
}

TEST(ThreadRegistry, SharedLockSerialisesTwoThreads) {
    gCounter = 0;
    constexpr std::uintptr_t kTimes = 20000;
    KS_THREAD_RECORD* worker = KEZ::createWorker(addUnderLock, kTimes);
    // The test thread runs the same loop while the worker runs, so both compete for the lock. The
    // total reaches 2 * 20000 = 40000 only if no increment is lost.
    addUnderLock(kTimes);
    EXPECT_EQ(waitForExit(worker), 1);
    EXPECT_EQ(gCounter, static_cast<int>(2 * kTimes));
    KEZ::forgetWorker(worker);
}

// ---- Loader screens -----------------------------------------------------------------------------

class TestLoader : public KEZ::KC_LOADER {
public:
    // The tests hand the worker body in through threadFunction. draw and update do nothing, so
    // only the thread and progress logic are exercised.
    explicit TestLoader(std::int32_t (*function)(KC_LOADER*)) { threadFunction = function; }
    // The last loader test relies on this stopThread call to terminate and forget a thread that is
    // still running.
    ~TestLoader() override { stopThread(); }
    void draw() override {}
    void update() override {}
    void setProgress(std::int32_t value) { progress = value; }
    // Installs a record directly, without start, so a test can model a thread that was never
    // created.
    void adopt(KS_THREAD_RECORD* record) { thread = record; }
};

std::atomic<bool> gRelease{false};
// Waits for gRelease or a stop request, so the test can observe kStillActive first and
// kLoaderFailed afterwards.
std::int32_t loadThenFail(KEZ::KC_LOADER*) {
    while (!gRelease && !KEZ::workerStopRequested()) std::this_thread::sleep_for(1ms);
    return KCResult::kLoaderFailed;
}
std::int32_t loadForever(KEZ::KC_LOADER*) {
    gStarted = true;
    while (!KEZ::workerStopRequested()) std::this_thread::sleep_for(1ms);
    return 1;
}

TEST(Loader, ExitCodesThroughTheLoaderScreen) {
    EXPECT_EQ(KEZ::loaderExitCode(), 0);  // no loader screen

    gRelease = false;
    KS_THREAD_RECORD* record = nullptr;
    {
        TestLoader loader(loadThenFail);
        KEZ::gLoaderScreen = &loader;
        EXPECT_EQ(KEZ::loaderExitCode(), 0);  // not started: no thread
        EXPECT_FALSE(loader.isFinished());

        loader.start();
        record = loader.threadRecord();
        EXPECT_EQ(KEZ::loaderExitCode(), KEZ::kStillActive);
        gRelease = true;
        EXPECT_EQ(waitForExit(record), KCResult::kLoaderFailed);
        EXPECT_EQ(KEZ::loaderExitCode(), KCResult::kLoaderFailed);
        // isFinished becomes true only once the progress is 100 and the thread has returned.
        loader.setProgress(100);
        EXPECT_TRUE(loader.isFinished());
        // Cleared inside the block so the global never points at a destroyed loader.
        KEZ::gLoaderScreen = nullptr;
    }
    // A loader whose thread had finished leaves the record to its owner.
    std::int32_t code = 0;
    // Reading the record after the loader's scope has ended shows that the record was kept.
    ASSERT_TRUE(KEZ::workerExitCode(record, code));
    EXPECT_EQ(code, KCResult::kLoaderFailed);
    KEZ::forgetWorker(record);
}

// The worker reports 100 and only then finds its last step failed: until it has returned, the
// loader is not finished, so the failure cannot be read as success in between.
std::int32_t reachHundredThenFail(KEZ::KC_LOADER* loader) {
    // Progress is set before gStarted, so by the time the test sees gStarted the progress is
    // already 100, and only the running thread keeps the loader unfinished.
    static_cast<TestLoader*>(loader)->setProgress(100);
    gStarted = true;
    while (!gRelease && !KEZ::workerStopRequested()) std::this_thread::sleep_for(1ms);
    return KCResult::kLoaderFailed;
}

TEST(Loader, NotFinishedUntilTheThreadHasReturnedItsCode) {
    gRelease = false;
    gStarted = false;
    KS_THREAD_RECORD* record = nullptr;
    {
        TestLoader loader(reachHundredThenFail);
        KEZ::gLoaderScreen = &loader;
        loader.start();
        record = loader.threadRecord();
        waitUntil(gStarted);
        EXPECT_FALSE(loader.isFinished());
        EXPECT_EQ(KEZ::loaderExitCode(), KEZ::kStillActive);
        gRelease = true;
        EXPECT_EQ(waitForExit(record), KCResult::kLoaderFailed);
        EXPECT_TRUE(loader.isFinished());
        EXPECT_EQ(KEZ::loaderExitCode(), KCResult::kLoaderFailed);
        KEZ::gLoaderScreen = nullptr;
    }
    KEZ::forgetWorker(record);
}

TEST(Loader, ThreadThatCouldNotBeCreatedReadsAsFailure) {
    // A record without a handle stands for a thread the system refused to create.
    KS_THREAD_RECORD* refused = KEZ::createWorker(nullptr, 0);
    {
        // With a null function and no start call, loaderExitCode reads the adopted handle-less
        // record and gives kFailure rather than 0 or kStillActive.
        TestLoader loader(nullptr);
        loader.adopt(refused);
        KEZ::gLoaderScreen = &loader;
        EXPECT_EQ(KEZ::loaderExitCode(), KCResult::kFailure);
        KEZ::gLoaderScreen = nullptr;
    }
    KEZ::forgetWorker(refused);
}

TEST(Loader, DestroyingARunningLoaderTerminatesAndForgetsItsThread) {
    const std::size_t before = KEZ::workerCount();
    gStarted = false;
    {
        TestLoader loader(loadForever);
        loader.start();
        waitUntil(gStarted);
        EXPECT_EQ(KEZ::workerCount(), before + 1);
    }
    // No forgetWorker call is made in this test, so the count returns to before only through the
    // loader's destructor.
    EXPECT_EQ(KEZ::workerCount(), before);
}

}  // namespace
