// Drawing checks on a thread of their own, newest drawing first.
//
// The workshop hands over the drawing after every change and reads the latest verdict when
// it draws a frame; the check never runs in a frame. A drawing handed over while an older
// one is still being checked cancels that check: only the newest drawing's verdict matters.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "game/puzzle/nonogram/drawing_verdict.h"

struct GG_VERDICT_STATUS {
    std::uint64_t ticket = 0;  // the drawing this is about (0: none handed over yet)
    bool known = false;        // `verdict` holds its verdict (a suggestion may still follow)
    bool final = false;        // the check is over, suggestion search included
    GG_DRAWING_VERDICT verdict;
    GG_VERDICT_PROGRESS progress;
};

class gcVerdictWorker {
public:
    explicit gcVerdictWorker(const GG_VERDICT_OPTIONS& options = {});
    ~gcVerdictWorker();  // cancels the running check and waits for the thread

    gcVerdictWorker(const gcVerdictWorker&) = delete;
    gcVerdictWorker& operator=(const gcVerdictWorker&) = delete;

    // Queues `drawing` for a check and returns its ticket (1, 2, ...); the check of an older
    // drawing still running is cancelled.
    std::uint64_t submit(const gcPicture& drawing);

    // The newest drawing's state as far as the check has got; never waits for the check.
    GG_VERDICT_STATUS latest() const;

    // Waits until the check of `ticket` is over, or a newer drawing has replaced it; for
    // tools and tests (the game polls `latest`).
    GG_VERDICT_STATUS waitFor(std::uint64_t ticket) const;

private:
    void run();

    GG_VERDICT_OPTIONS options_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    gcPicture pending_;
    std::uint64_t submitted_ = 0;  // newest ticket handed over
    std::uint64_t started_ = 0;    // newest ticket the thread has taken
    bool stopping_ = false;
    GG_VERDICT_STATUS status_;
    std::thread thread_;  // last: starts once everything above is set up
};
