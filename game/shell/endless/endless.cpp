/*
 * Makes generated puzzles and plays them: playEndless and playDaily build a request, start() hands
 * a Job to a worker thread running run(), and update() polls it each frame, showing the progress
 * window after kProgressDelayMs. When the worker exits, finish() retries a given-up endless puzzle
 * or writes the picture as level XML into a memory file and asks the host to play it. onLevelEnded
 * then records a solved generated level into the player's endless results or daily record. job_
 * owns the Job and the worker holds only a raw pointer to it; it is reset only after the worker
 * has exited or been terminated.
 */
#include "game/shell/endless/endless.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/core/callbacks.h"
#include "engine/core/repository.h"
#include "engine/core/thread_registry.h"
#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/windows/window_manager.h"
#include "game/play/gameplay.h"
#include "game/puzzle/nonogram/daily_puzzle.h"
#include "game/puzzle/nonogram/seeded_random.h"
#include "game/puzzle/player_pack.h"
#include "game/services/player.h"
#include "game/shell/endless/daily_clock.h"
#include "game/shell/endless/endless_host.h"
#include "game/shell/level_windows/window_game_finish.h"

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
gcEndless* gInstance = nullptr;

// Puzzles the generator gives up on (it rarely does at these sizes) are tried again with the
// next seed this many times before the player is sent back to the section.
constexpr int kRetries = 4;

}  // namespace

// ---- The worker's job ----

struct gcEndless::Job {
    GG_GENERATE_REQUEST request;
    // Reaches the generator through request.cancel; stopWorker sets it before terminating the
    // thread.
    std::atomic<bool> cancel{false};
    // Progress in thousandths, stored by the progress callback on the worker thread and read by
    // share() on the game thread.
    std::atomic<int> permille{0};
    GG_GENERATED_PUZZLE result;  // written by the worker, read once it has returned
};

std::int32_t gcEndless::run(std::uintptr_t argument) {
    // The argument is the Job pointer start() gave createWorker; the Job lives until finish() or
    // stopWorker() releases job_.
    Job& job = *reinterpret_cast<Job*>(argument);
    job.result = generatePuzzle(job.request);
    return 0;
}

// ---- Life ----

gcEndless::gcEndless(KIEndlessHost& host) : host_(host) {
    gInstance = this;
    host_.events().addListener(this);
    listen(GEEvent::LevelEnded, this, &gcEndless::onLevelEnded);
}

gcEndless::~gcEndless() {
    stopWorker();
    if (gInstance == this) gInstance = nullptr;
}

gcEndless* gcEndless::get() { return gInstance; }

long long gcEndless::today() const { return gcDailyClock::today(); }

// ---- Starting ----

bool gcEndless::playEndless() {
    GG_GENERATE_REQUEST request;
    request.width = side;
    request.height = side;
    request.band = band;
    // Each puzzle its own: the time of the start, mixed with a count of the puzzles made.
    request.seed = gcSeededRandom::mix(static_cast<std::uint64_t>(std::time(nullptr)), ++seedCounter_ + reinterpret_cast<std::uintptr_t>(this));
    retries_ = 0;
    return start(request, GEEndlessMode::Endless);
}

bool gcEndless::playDaily(long long day) {
    // Only days after today are refused; earlier days can still be made.
    if (day > today()) return false;
    const GG_DATE date = dateOfDay(day);
    GG_DAILY_PUZZLE puzzle;
    if (!dailyPuzzle(date.year, date.month, date.day, puzzle)) return false;
    // The size is clamped before the request is built, e.g. a largest side of 20 turns a 25x25 day
    // into 20x20.
    fitDaily(puzzle);
    // Copied into dailyDay_ only in finish(), once the puzzle is ready to play.
    makingDay_ = day;
    retries_ = 0;
    return start(puzzle.request(), GEEndlessMode::Daily);
}

void gcEndless::fitDaily(GG_DAILY_PUZZLE& puzzle) {
    const int largest = gcPlayerPack::largestSide();
    puzzle.width = std::min(puzzle.width, largest);
    puzzle.height = std::min(puzzle.height, largest);
}

bool gcEndless::next() {
    if (mode_ != GEEndlessMode::Endless) return false;
    // Next reuses the last made puzzle's width and band, overriding whatever the section now
    // holds.
    side = lastRequest_.width;
    band = lastRequest_.band;
    return playEndless();
}

bool gcEndless::start(const GG_GENERATE_REQUEST& request, GEEndlessMode mode) {
    // One worker at a time: a second start while one is making returns false and changes nothing.
    if (worker_ != nullptr) return false;
    job_ = std::make_unique<Job>();
    job_->request = request;
    // Both hooks point into the Job, so they stay valid exactly as long as job_ holds it.
    job_->request.cancel = &job_->cancel;
    Job* job = job_.get();
    job_->request.progress = [job](const GG_GENERATION_PROGRESS& progress) {
        job->permille.store(static_cast<int>(progress.share * 1000.0), std::memory_order_relaxed);
    };
    // Keeps the request without the hooks; a retry copies it and start() adds fresh hooks.
    lastRequest_ = request;
    making_ = mode;
    // start() has no time, so startedMs_ is taken at the next update.
    startPending_ = true;
    progressShown_ = false;
    worker_ = KEZ::createWorker(&gcEndless::run, reinterpret_cast<std::uintptr_t>(job));
    if (worker_ == nullptr || worker_->handle == nullptr) {
        KEZ::forgetWorker(worker_);
        worker_ = nullptr;
        job_.reset();
        std::fprintf(stderr, "tessalune: no thread to make a puzzle on\n");
        return false;
    }
    host_.wake();
    return true;
}

double gcEndless::share() const {
    // 0 without a job; a stored 456 reads back as 0.456.
    return job_ ? job_->permille.load(std::memory_order_relaxed) / 1000.0 : 0.0;
}

void gcEndless::cancel() {
    stopWorker();
    if (host_.windows().findShown(kProgressWindow) != nullptr) host_.windows().hide(kProgressWindow);
    progressShown_ = false;
}

void gcEndless::stopWorker() {
    if (worker_ == nullptr) return;
    job_->cancel.store(true);
    KEZ::terminateWorker(worker_, KCResult::kTerminated);
    KEZ::forgetWorker(worker_);
    worker_ = nullptr;
    job_.reset();
}

// ---- Each frame ----

void gcEndless::update(std::uint32_t nowMs) {
    if (worker_ == nullptr) return;
    if (startPending_) {
        startPending_ = false;
        startedMs_ = nowMs;
    }
    std::int32_t code = KEZ::kStillActive;
    // A failed exit-code query is treated as still running.
    if (!KEZ::workerExitCode(worker_, code) || code == KEZ::kStillActive) {
        // Unsigned subtraction keeps this right across a wrap of the millisecond counter; started
        // at 100 and now 260 gives 160, past the 150 ms delay.
        if (!progressShown_ && nowMs - startedMs_ > kProgressDelayMs) {
            progressShown_ = true;
            if (host_.windows().find(kProgressWindow) != nullptr) host_.windows().show(kProgressWindow);
        }
        host_.wake();
        return;
    }
    finish(nowMs);
}

void gcEndless::finish(std::uint32_t nowMs) {
    // The worker has exited, so the Job is taken over here, its result read, and freed when finish
    // returns.
    KEZ::forgetWorker(worker_);
    worker_ = nullptr;
    std::unique_ptr<Job> job = std::move(job_);
    const GG_GENERATED_PUZZLE& made = job->result;
    if (made.status != GEGenerateStatus::Done) {
        std::fprintf(stderr, "tessalune: no %dx%d %s puzzle for seed %llu: %s\n", job->request.width,
                     job->request.height, bandName(job->request.band),
                     static_cast<unsigned long long>(job->request.seed), made.message.c_str());
        // The daily puzzle is the same for everyone: another seed would make it someone else's.
        if (made.status == GEGenerateStatus::GaveUp && making_ == GEEndlessMode::Endless && ++retries_ <= kRetries) {
            GG_GENERATE_REQUEST again = lastRequest_;
            again.seed = gcSeededRandom::mix(again.seed, static_cast<std::uint64_t>(retries_));
            // start() clears progressShown_, so an already shown progress window is remembered;
            // the delay is then counted from this retry.
            const bool shown = progressShown_;
            start(again, GEEndlessMode::Endless);
            progressShown_ = shown;
            startedMs_ = nowMs;
            startPending_ = false;
            return;
        }
        // The worker is already gone, so this only hides the progress window.
        cancel();
        return;
    }
    GG_PLAYER_PUZZLE puzzle;
    puzzle.answer = made.picture;
    std::string xml;
    std::string error;
    // Two names in turn: the one the running level was read from may still be held.
    const std::string path = std::string("endless puzzle_") + std::to_string(fileIndex_ ^= 1) + ".xml";
    bool ok = gRepository && gcPlayerPack::buildLevelXml(*gRepository, puzzle, xml, error);
    if (ok && !gRepository->addMemoryFile(path, std::move(xml))) {
        ok = false;
        error = path + " is in use";
    }
    if (host_.windows().findShown(kProgressWindow) != nullptr) host_.windows().hide(kProgressWindow, true);
    progressShown_ = false;
    // On failure nothing is played and mode_ keeps its old value.
    if (!ok) {
        std::fprintf(stderr, "tessalune: the made puzzle cannot be played: %s\n", error.c_str());
        return;
    }
    // The mode and day are committed only now that a playable puzzle exists.
    lastSeed_ = job->request.seed;
    mode_ = making_;
    dailyDay_ = makingDay_;
    recorded_ = false;
    // If the host cannot start the level, the mode is dropped and the section is opened again.
    if (!host_.playGenerated(path)) {
        mode_ = GEEndlessMode::None;
        std::fprintf(stderr, "tessalune: the made puzzle cannot be played\n");
        host_.openSection();
    }
}

// ---- Results ----

void gcEndless::onLevelEnded() {
    gcGameplay* play = host_.gameplay();
    // recorded_ keeps a second LevelEnded for the same level from counting twice.
    if (mode_ == GEEndlessMode::None || recorded_ || play == nullptr) return;
    // Level play says "ended" for a loss too; a generated level is won when its picture is.
    if (!play->process().solved() || play->levelPath.rfind("endless ", 0) != 0) return;
    recordWin(play->elapsed, gcWindow_GameFinish::starsFor(play->errorsMade));
}

void gcEndless::recordWin(float seconds, int stars) {
    gcPlayer* player = host_.player();
    if (player == nullptr || mode_ == GEEndlessMode::None) return;
    recorded_ = true;
    if (mode_ == GEEndlessMode::Endless) {
        // The whole record is loaded, updated and written back into the profile.
        gcEndlessResults results = this->results();
        results.addSolved(lastRequest_.width, lastRequest_.height, lastRequest_.band, seconds, stars);
        results.save(player->writablePackRecord(gcEndlessResults::kRecordName));
    } else {
        gcDailyRecord record = daily();
        record.solve(dailyDay_, today());
        record.save(player->writablePackRecord(gcDailyRecord::kRecordName));
    }
    // Level play saves right after the win; a save here would write the file twice.
}

// Empty when there is no player or the profile has no such record.
gcEndlessResults gcEndless::results() const {
    gcEndlessResults results;
    if (const gcPlayer* player = host_.player()) {
        if (const KCPropertyMap* record = player->packRecord(gcEndlessResults::kRecordName)) results.load(*record);
    }
    return results;
}

gcDailyRecord gcEndless::daily() const {
    gcDailyRecord record;
    if (const gcPlayer* player = host_.player()) {
        if (const KCPropertyMap* record_ = player->packRecord(gcDailyRecord::kRecordName)) record.load(*record_);
    }
    return record;
}
