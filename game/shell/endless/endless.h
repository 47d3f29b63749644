// gcEndless: endless play and the daily puzzle. It makes a puzzle on a worker thread (never
// in a frame), shows the progress window when that takes longer than kProgressDelay, starts
// the made puzzle as a level of no pack, and keeps the results in the player's profile: per
// size and band for endless play, the calendar and the streak for the daily puzzle.
//
// One instance lives as long as the game; windows reach it through get().
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/gui/bots/listener.h"
#include "game/puzzle/daily_record.h"
#include "game/puzzle/endless_results.h"
#include "game/puzzle/nonogram/daily_puzzle.h"
#include "game/puzzle/nonogram/generator.h"

class KIEndlessHost;
struct KS_THREAD_RECORD;

enum class GEEndlessMode { None, Endless, Daily };

class gcEndless : public KEZ::gListener {
public:
    // The square sizes offered: the largest grid the view lays out without zoom.
    static constexpr int kSides[] = {5, 10, 15, 20, 25};
    static constexpr int kSideCount = 5;
    static constexpr std::uint32_t kProgressDelayMs = 150;
    static constexpr const char* kProgressWindow = "Endless_Progress";
    static constexpr const char* kSectionWindow = "Endless";

    explicit gcEndless(KIEndlessHost& host);
    ~gcEndless() override;  // stops a puzzle being made and waits for its thread
    gcEndless(const gcEndless&) = delete;
    gcEndless& operator=(const gcEndless&) = delete;

    static gcEndless* get();

    // The choice of the endless section.
    int side = 10;
    GEDifficultyBand band = GEDifficultyBand::Easy;

    // Starts making an endless puzzle of the chosen size and band; false while one is made.
    bool playEndless();
    // The daily puzzle as it is played here: the weekend's sizes are larger than the grid view
    // lays out without zoom, so those days are played at the largest size it does lay out.
    static void fitDaily(GG_DAILY_PUZZLE& puzzle);
    // Starts making the daily puzzle of `day`; false for a day after today or while busy.
    bool playDaily(long long day);
    // "Next" after a win: another endless puzzle of the same kind. False for the daily puzzle
    // (the calendar is shown instead) and when no generated level was played.
    bool next();
    // Stops the puzzle being made (the progress window's cancel).
    void cancel();

    // Polls the worker, once per frame; starts the level when the puzzle is ready.
    void update(std::uint32_t nowMs);

    bool making() const { return worker_ != nullptr; }
    // A generated level is the running one (or was the last one started).
    GEEndlessMode mode() const { return mode_; }
    // How far the puzzle being made is, 0..1.
    double share() const;
    // The daily puzzle being made or played (a day number).
    long long dailyDay() const { return dailyDay_; }
    // Pictures the generator tried for the last made puzzle, and its seed.
    std::uint64_t lastSeed() const { return lastSeed_; }

    // The player's records (empty without a player).
    gcEndlessResults results() const;
    gcDailyRecord daily() const;
    long long today() const;

    // A generated level was won: its counters go into the player's records.
    void recordWin(float seconds, int stars);
    // The generated level is left for good (the menu took over, or a shipped level started).
    void leaveMode() { mode_ = GEEndlessMode::None; }

private:
    struct Job;
    bool start(const GG_GENERATE_REQUEST& request, GEEndlessMode mode);
    void finish(std::uint32_t nowMs);
    void stopWorker();
    void onLevelEnded();
    static std::int32_t run(std::uintptr_t argument);

    KIEndlessHost& host_;
    std::unique_ptr<Job> job_;
    KS_THREAD_RECORD* worker_ = nullptr;
    std::uint32_t startedMs_ = 0;
    bool startPending_ = true;  // startedMs_ is taken at the first update after the start
    bool progressShown_ = false;
    GEEndlessMode mode_ = GEEndlessMode::None;
    GEEndlessMode making_ = GEEndlessMode::None;
    GG_GENERATE_REQUEST lastRequest_;
    long long dailyDay_ = 0;
    long long makingDay_ = 0;
    std::uint64_t lastSeed_ = 0;
    std::uint64_t seedCounter_ = 0;
    int retries_ = 0;
    int fileIndex_ = 0;
    bool recorded_ = false;  // the running generated level's win is recorded
};
