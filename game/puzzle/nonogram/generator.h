// Generated puzzles: a picture of any size whose clues have exactly one answer that logic
// reaches, in a chosen difficulty band, the same picture for the same seed.
//
// Each attempt sketches a picture that looks drawn (`sketchPicture`: symmetric blobs,
// smoothed cellular patterns, mirrored sprites), then repairs it: what logic leaves open
// (`gcOpenCells`: line solving for easy and medium, probing too for hard) comes in clusters
// of cells that could go either way, and one cell of each cluster is flipped, the one that
// disagrees most with its neighbours, so the repair smooths the picture rather than adding
// noise. Rounds go on until logic decides every cell. The checker then proves the answer
// unique and rates it (`bandOf`); an attempt outside the band is dropped for the next.
//
// Everything is counted in line-solver steps, never in time, so a seed gives the same
// puzzle on every machine. Meant for a worker thread: `cancel` ends it within a few
// milliseconds, and `progress` is called on the generating thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "game/puzzle/nonogram/difficulty_band.h"
#include "game/puzzle/nonogram/picture.h"
#include "game/puzzle/nonogram/picture_sketch.h"
#include "game/puzzle/nonogram/solver.h"

struct GG_GENERATION_PROGRESS {
    int attempt = 1;     // pictures sketched so far, the current one included
    double share = 0.0;  // how far it is, 0 to 1; never goes back
};

struct GG_GENERATE_REQUEST {
    static constexpr int kMinSide = 2;
    static constexpr int kMaxSide = gcPicture::kMaxSide;
    static constexpr int kMaxAttempts = 1000;

    int width = 15;
    int height = 15;
    GEDifficultyBand band = GEDifficultyBand::Easy;
    std::uint64_t seed = 0;
    // The one bound on effort, in line-solver steps over all attempts and checks (the
    // checker's unit); beyond it, or after `kMaxAttempts` pictures, the generation gives up.
    long long maxWork = GG_SOLVE_LIMITS::kDefaultMaxWork;
    const std::atomic<bool>* cancel = nullptr;  // set from any thread to stop early
    std::function<void(const GG_GENERATION_PROGRESS&)> progress;
};

enum class GEGenerateStatus { Done, BadRequest, GaveUp, Cancelled };

struct GG_GENERATED_PUZZLE {
    GEGenerateStatus status = GEGenerateStatus::BadRequest;
    std::string message;        // why, when not Done
    gcPicture picture;          // the answer, when Done
    GG_SOLVE_RESULT check;      // the checker's verdict and figures for it
    double score = 0.0;         // the checker's difficulty score
    GESketchStyle style = GESketchStyle::Blobs;  // how the picture was sketched
    int attempts = 0;           // pictures sketched
    int repairedCells = 0;      // cells the repair changed in the sketch that was kept
    long long work = 0;         // line-solver steps spent in all
};

GG_GENERATED_PUZZLE generatePuzzle(const GG_GENERATE_REQUEST& request);
