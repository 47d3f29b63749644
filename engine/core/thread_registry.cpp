#include "engine/core/thread_registry.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// State shared by a worker thread and its handle; the thread keeps its own reference.
namespace {
struct WorkerState {
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> finished{false};
    std::atomic<std::int32_t> exitCode{KEZ::kStillActive};
};

thread_local WorkerState* tCurrentWorker = nullptr;
}  // namespace

class KCWorkerHandle {
public:
    std::shared_ptr<WorkerState> state = std::make_shared<WorkerState>();
    std::thread thread;

    ~KCWorkerHandle() {
        if (!thread.joinable()) return;
        // A finished thread is joined at once; one still running (process exit with a worker
        // left behind) is let go, and keeps its state alive by its own reference.
        if (state->finished.load()) {
            thread.join();
        } else {
            state->stopRequested.store(true);
            thread.detach();
        }
    }
};

KS_THREAD_RECORD::KS_THREAD_RECORD() = default;
KS_THREAD_RECORD::~KS_THREAD_RECORD() = default;

namespace KEZ {
namespace {

// Constant-initialised, so usable before main and from static initialisers.
std::mutex gShared;
std::mutex gRegistryLock;
std::uint64_t gNextThreadId = 1;

std::vector<std::unique_ptr<KS_THREAD_RECORD>>& registry() {
    static auto* records = new std::vector<std::unique_ptr<KS_THREAD_RECORD>>();
    return *records;  // never destroyed: workers may outlive static destruction
}

void runWorker(std::shared_ptr<WorkerState> state, KS_WORKER_FUNCTION function,
               std::uintptr_t argument) {
    tCurrentWorker = state.get();
    const std::int32_t code = function(argument);
    tCurrentWorker = nullptr;
    // A requested stop reports its forced code; the first store wins.
    std::int32_t expected = kStillActive;
    state->exitCode.compare_exchange_strong(expected, code);
    state->finished.store(true);
}

}  // namespace

KS_THREAD_RECORD* createWorker(KS_WORKER_FUNCTION function, std::uintptr_t argument) {
    auto record = std::make_unique<KS_THREAD_RECORD>();
    record->function = function;
    record->argument = argument;
    KS_THREAD_RECORD* raw = record.get();
    {
        std::lock_guard<std::mutex> guard(gRegistryLock);
        registry().push_back(std::move(record));
    }
    if (function == nullptr) return raw;  // nothing to run: a record without a thread

    auto handle = std::make_unique<KCWorkerHandle>();
    try {
        handle->thread = std::thread(runWorker, handle->state, function, argument);
    } catch (const std::system_error&) {
        return raw;  // the system refused a thread: keep the record, without a handle
    }
    // Priority is left at the default: raising it needs privileges on Linux, and the two
    // workers sleep most of the time.
    std::lock_guard<std::mutex> guard(gRegistryLock);
    raw->threadId = gNextThreadId++;
    raw->handle = std::move(handle);
    return raw;
}

void forgetWorker(KS_THREAD_RECORD* record) {
    if (record == nullptr) return;
    std::unique_ptr<KS_THREAD_RECORD> doomed;
    {
        // Matched by identity: records of threads that were never created share threadId 0.
        std::lock_guard<std::mutex> guard(gRegistryLock);
        auto& records = registry();
        auto found = std::find_if(records.begin(), records.end(),
                                  [record](const auto& r) { return r.get() == record; });
        if (found == records.end()) return;
        doomed = std::move(*found);
        records.erase(found);
    }
}

std::size_t workerCount() {
    std::lock_guard<std::mutex> guard(gRegistryLock);
    return registry().size();
}

bool anyWorkerRunning() {
    std::lock_guard<std::mutex> guard(gRegistryLock);
    return std::any_of(registry().begin(), registry().end(), [](const auto& record) {
        return record->handle && !record->handle->state->finished.load();
    });
}

bool workerExitCode(const KS_THREAD_RECORD* record, std::int32_t& code) {
    if (record == nullptr || !record->handle) return false;
    code = record->handle->state->exitCode.load();
    return true;
}

bool terminateWorker(KS_THREAD_RECORD* record, std::int32_t exitCode) {
    if (record == nullptr || !record->handle) return false;
    KCWorkerHandle& handle = *record->handle;
    std::int32_t expected = kStillActive;
    handle.state->exitCode.compare_exchange_strong(expected, exitCode);
    handle.state->stopRequested.store(true);
    if (handle.thread.joinable()) {
        if (handle.thread.get_id() == std::this_thread::get_id()) return false;
        handle.thread.join();
    }
    return true;
}

bool workerStopRequested() {
    return tCurrentWorker != nullptr && tCurrentWorker->stopRequested.load();
}

void lockShared() {
    if (gShared.try_lock()) return;
    gShared.lock();
}

void unlockShared() { gShared.unlock(); }

}  // namespace KEZ
