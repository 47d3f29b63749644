// The thread registry: every worker thread of the process and one shared critical section.
//
// The engine runs two kinds of worker: the sound streaming worker and the loader thread.
// Workers are std::threads. Ending one early is cooperative: terminateWorker asks it to stop,
// the worker notices through workerStopRequested() at its next safe point and returns, and the
// registry then reports the forced exit code. A worker that never checks is waited for.
#pragma once

#include <cstdint>
#include <memory>

// A worker's body: called with its argument word, returns the thread's exit code.
using KS_WORKER_FUNCTION = std::int32_t (*)(std::uintptr_t argument);

struct KS_WORKER {
    KS_WORKER_FUNCTION function = nullptr;
    std::uintptr_t argument = 0;
};

// The running thread behind a record (private to the registry).
class KCWorkerHandle;

// One worker, owned by the registry from createWorker until forgetWorker.
struct KS_THREAD_RECORD {
    std::uint64_t threadId = 0;              // 0 when the thread could not be created
    std::unique_ptr<KCWorkerHandle> handle;  // null when the thread could not be created
    KS_WORKER_FUNCTION function = nullptr;
    std::uintptr_t argument = 0;

    KS_THREAD_RECORD();
    ~KS_THREAD_RECORD();
};

namespace KEZ {

// The exit code a running thread reports.
constexpr std::int32_t kStillActive = 259;

// Records the worker and starts a thread running function(argument). The record is returned
// even when the thread cannot be created; it then has no handle.
KS_THREAD_RECORD* createWorker(KS_WORKER_FUNCTION function, std::uintptr_t argument);

// Removes the record from the registry and deletes it. A null or unknown record is ignored.
void forgetWorker(KS_THREAD_RECORD* record);

// Number of records in the registry.
std::size_t workerCount();

// Whether any registered worker's thread is still running.
bool anyWorkerRunning();

// Reads the thread's exit code: kStillActive while it runs. False when there is no thread
// to ask (no record or no handle).
bool workerExitCode(const KS_THREAD_RECORD* record, std::int32_t& code);

// Asks a running worker to stop and waits until it has returned; its exit code then reads
// `exitCode` whatever the function returned. A worker that had already finished keeps its
// own code. False when there is no thread to stop.
bool terminateWorker(KS_THREAD_RECORD* record, std::int32_t exitCode);

// True inside a worker whose termination has been requested: return soon, leaving shared
// state consistent. Always false on threads the registry did not start.
bool workerStopRequested();

// The process-wide critical section shared with the sound code. Entering tries without waiting
// first and blocks only if that fails. Not recursive.
void lockShared();
void unlockShared();

}  // namespace KEZ
