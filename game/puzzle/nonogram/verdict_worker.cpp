/*
 * Runs `checkDrawing` on one background thread for the newest drawing handed over. `submit` stores
 * the drawing, raises `submitted_` and resets `status_` under the mutex; `run` copies the newest
 * pending drawing, checks it with the lock released, and its callbacks write progress and verdicts
 * into `status_` only while that status still carries the same ticket. A newer submission makes
 * `cancelled` return true so the old check can stop early, and the loop then takes whatever is
 * newest, skipping drawings handed over in between.
 */
#include "game/puzzle/nonogram/verdict_worker.h"

gcVerdictWorker::gcVerdictWorker(const GG_VERDICT_OPTIONS& options) : options_(options), thread_([this] { run(); }) {}

gcVerdictWorker::~gcVerdictWorker() {
    {
        std::lock_guard lock(mutex_);
        // Setting `stopping_` under the lock lets the thread see it both in its wait and through
        // `cancelled`, so a running check is asked to stop before `join`.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

std::uint64_t gcVerdictWorker::submit(const gcPicture& drawing) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        pending_ = drawing;
        ticket = ++submitted_;
        // Resetting here keeps `latest` from showing the previous drawing's verdict under the new
        // ticket.
        status_ = GG_VERDICT_STATUS{};
        status_.ticket = ticket;
    }
    changed_.notify_all();
    return ticket;
}

GG_VERDICT_STATUS gcVerdictWorker::latest() const {
    std::lock_guard lock(mutex_);
    return status_;
}

GG_VERDICT_STATUS gcVerdictWorker::waitFor(std::uint64_t ticket) const {
    std::unique_lock lock(mutex_);
    // Waking on a newer ticket keeps a waiter from blocking forever on a drawing that was replaced
    // before its check finished.
    changed_.wait(lock, [&] { return submitted_ > ticket || (status_.ticket == ticket && status_.final); });
    return status_;
}

void gcVerdictWorker::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        // Comparing with `started_` keeps notifications from `verdictKnown` or `submit` for an
        // already taken ticket from starting the same check twice.
        changed_.wait(lock, [&] { return stopping_ || submitted_ > started_; });
        if (stopping_) {
            return;
        }
        const gcPicture drawing = pending_;
        const std::uint64_t ticket = submitted_;
        started_ = ticket;
        // The check runs unlocked so `submit` and `latest` are never held up by it; the callbacks
        // take the lock only briefly.
        lock.unlock();

        // Every callback runs on this thread; the lock guards what the game's thread reads.
        GG_VERDICT_CONTROL control;
        control.cancelled = [&] {
            std::lock_guard guard(mutex_);
            return stopping_ || submitted_ != ticket;
        };
        control.progress = [&](const GG_VERDICT_PROGRESS& progress) {
            std::lock_guard guard(mutex_);
            if (status_.ticket == ticket) {
                status_.progress = progress;
            }
        };
        control.verdictKnown = [&](const GG_DRAWING_VERDICT& verdict) {
            {
                std::lock_guard guard(mutex_);
                if (status_.ticket == ticket) {
                    status_.verdict = verdict;
                    status_.known = true;
                }
            }
            changed_.notify_all();
        };
        GG_DRAWING_VERDICT verdict = checkDrawing(drawing, options_, control);

        lock.lock();
        // A cancelled or replaced check writes nothing, so the status reset by a newer `submit` is
        // left intact.
        if (status_.ticket == ticket && verdict.verdict != GEDrawingVerdict::Cancelled) {
            status_.verdict = std::move(verdict);
            status_.known = true;
            status_.final = true;
            changed_.notify_all();
        }
    }
}
