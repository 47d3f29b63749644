/*
 * Generates a puzzle of a requested size and band by trial. Each attempt draws a sketch style,
 * fill and feature size from the band's weights, draws a picture, then repairs it by flipping one
 * cell per cluster that logic leaves open, until logic decides every cell. A repaired picture goes
 * to the full solver, which knows it as an answer, and is kept only if bandOf gives the requested
 * band. Each attempt's random stream depends only on seed, size, band and attempt number. Work
 * spent by repairs and checks counts against one limit, and the cancel flag is polled between
 * steps.
 */
#include "game/puzzle/nonogram/generator.h"

#include <algorithm>
#include <vector>

#include "game/puzzle/nonogram/difficulty.h"
#include "game/puzzle/nonogram/open_cells.h"
#include "game/puzzle/nonogram/seeded_random.h"

namespace {

// Casts a non-negative int index to size_t for vector indexing.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// ---- Sketches per band ----

// Easy puzzles come from dense pictures with large shapes (long runs, overlaps from the
// first pass on); harder ones from sparser pictures with smaller shapes and more runs.
GG_SKETCH sketchFor(GEDifficultyBand band, gcSeededRandom& random) {
    // blobs, cells and sprite are relative odds of each style; the two pairs are the ranges fill
    // and feature are drawn from.
    struct Weights {
        int blobs, cells, sprite;
        double fillLow, fillHigh, featureLow, featureHigh;
    };
    const Weights weights = [&] {
        switch (band) {
            case GEDifficultyBand::Easy: return Weights{4, 2, 4, 0.50, 0.62, 0.15, 0.25};
            case GEDifficultyBand::Medium: return Weights{3, 4, 3, 0.38, 0.50, 0.08, 0.16};
            case GEDifficultyBand::Hard: return Weights{2, 4, 4, 0.35, 0.50, 0.06, 0.14};
        }
        // Reached only for a value outside the three enumerators; falls back to the easy weights.
        return Weights{4, 2, 4, 0.50, 0.62, 0.15, 0.25};
    }();
    GG_SKETCH sketch;
    // With Easy's weights 4, 2, 4 the total is 10: a roll below 4 gives Blobs, 4 or 5 Cells, the
    // rest Sprite.
    const int roll = random.below(weights.blobs + weights.cells + weights.sprite);
    sketch.style = roll < weights.blobs                   ? GESketchStyle::Blobs
                   : roll < weights.blobs + weights.cells ? GESketchStyle::Cells
                                                          : GESketchStyle::Sprite;
    sketch.fill = random.between(weights.fillLow, weights.fillHigh);
    sketch.feature = random.between(weights.featureLow, weights.featureHigh);
    return sketch;
}

// ---- Repair ----

// The share of a cell's neighbours (of the eight, those inside the grid) whose value
// differs from its own: flipping a cell that disagrees with most of them smooths the picture.
double disagreement(const gcPicture& picture, int x, int y) {
    // Only neighbours inside the grid count: a corner cell has 3, so two differing neighbours give
    // 2/3.
    int differ = 0;
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if ((dx != 0 || dy != 0) && nx >= 0 && nx < picture.width() && ny >= 0 && ny < picture.height()) {
                differ += picture.filled(nx, ny) != picture.filled(x, y) ? 1 : 0;
                ++count;
            }
        }
    }
    return count > 0 ? static_cast<double>(differ) / count : 0.0;
}

// One cell to flip in each cluster (eight-connected) of open cells: the one that disagrees
// most with its neighbours among those not flipped yet, ties drawn at random.
std::vector<int> chooseFlips(const gcPicture& picture, const std::vector<int>& open, const std::vector<char>& flipped,
                             gcSeededRandom& random) {
    const int width = picture.width();
    const int height = picture.height();
    // 0 not open, 1 open and not yet reached, 2 already put in a cluster.
    std::vector<char> isOpen(at(width) * at(height), 0);
    for (int cell : open) {
        isOpen[at(cell)] = 1;
    }
    std::vector<int> flips;
    std::vector<int> stack;
    // Each open cell not yet reached starts a new cluster; the stack walk marks every open cell it
    // reaches through the eight neighbours, so each cluster is scored once.
    for (int start : open) {
        if (isOpen[at(start)] != 1) {
            continue;
        }
        isOpen[at(start)] = 2;
        stack.assign(1, start);
        int best = -1;
        double bestScore = -1.0;
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            const int x = cell % width;
            const int y = cell / width;
            // Cells flipped in earlier rounds still join the cluster but are never chosen, so no
            // cell is flipped back.
            if (!flipped[at(cell)]) {
                // The random part only breaks ties: it is smaller than one neighbour's share.
                const double score = disagreement(picture, x, y) + 0.01 * random.unit();
                if (score > bestScore) {
                    bestScore = score;
                    best = cell;
                }
            }
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    // The centre cell is already marked 2, so it is never pushed again.
                    if (nx >= 0 && nx < width && ny >= 0 && ny < height && isOpen[at(nx + ny * width)] == 1) {
                        isOpen[at(nx + ny * width)] = 2;
                        stack.push_back(nx + ny * width);
                    }
                }
            }
        }
        // best stays -1 when every cell of the cluster was flipped before; that cluster gets no
        // flip.
        if (best >= 0) {
            flips.push_back(best);
        }
    }
    return flips;
}

// One request's running state: total work, attempt count and the highest progress share; run
// drives the attempts and repair spends work on each.
class Generation {
public:
    explicit Generation(const GG_GENERATE_REQUEST& request) : request_(request) {}

    GG_GENERATED_PUZZLE run();

private:
    enum class Repair { Unique, Failed, Stop };

    Repair repair(gcPicture& picture, gcSeededRandom& random, int& flips);
    void report(double estimate);
    bool cancelled() const {
        return request_.cancel != nullptr && request_.cancel->load(std::memory_order_relaxed);
    }
    long long workLeft() const { return request_.maxWork - work_; }

    // A reference: the request must outlive the Generation, as it does in generatePuzzle.
    const GG_GENERATE_REQUEST& request_;
    // Reused across rounds and attempts; open() and openAfterLines() describe the latest find.
    gcOpenCells openCells_;
    long long work_ = 0;
    int attempt_ = 0;
    // Only rises, so progress never goes backwards when a new attempt starts over.
    double share_ = 0.0;
    bool stoppedByCancel_ = false;
};

void Generation::report(double estimate) {
    // Attempt 1 reaches 0.6, attempt 2 estimates 0.2: 0.6 is reported again.
    share_ = std::max(share_, std::clamp(estimate, 0.0, 1.0));
    if (request_.progress) {
        request_.progress({attempt_, share_});
    }
}

// Flips cells until logic decides the whole picture. `Stop` when the work ran out or the
// caller cancelled; `Failed` when the repair went round too long or had nothing left to flip.
Generation::Repair Generation::repair(gcPicture& picture, gcSeededRandom& random, int& flips) {
    const int cells = picture.width() * picture.height();
    // Hard lets probing decide cells, Easy and Medium only line solving, so repair aims at the
    // logic the band allows.
    const gcOpenCells::Logic logic =
        request_.band == GEDifficultyBand::Hard ? gcOpenCells::Logic::Probing : gcOpenCells::Logic::Lines;
    // A sketch that needs more is dropped: the flips would turn it into noise, and the rounds
    // (each solving the whole picture again) cost more than a fresh sketch.
    const int flipLimit = std::max(8, cells / 50);
    constexpr int kRoundLimit = 16;
    std::vector<char> flipped(at(cells), 0);
    flips = 0;
    for (int round = 0;; ++round) {
        // Gets only the remaining work; what it spends is counted whatever the outcome.
        const gcOpenCells::Outcome outcome = openCells_.find(picture, logic, workLeft(), request_.cancel);
        work_ += openCells_.work();
        // Anything but Done, a cancel or spent work ends the whole generation, not only this
        // attempt.
        if (outcome != gcOpenCells::Outcome::Done || cancelled() || workLeft() <= 0) {
            // Tells stopped() to report Cancelled rather than GaveUp.
            stoppedByCancel_ = outcome == gcOpenCells::Outcome::Cancelled || cancelled();
            return Repair::Stop;
        }
        const std::vector<int>& open = openCells_.open();
        // Repair fills progress up to 0.9: 100 cells with 20 open report 0.72; 1.0 comes only with
        // a kept puzzle.
        report(0.9 * (1.0 - static_cast<double>(open.size()) / cells));
        if (open.empty()) {
            return Repair::Unique;
        }
        const std::vector<int> chosen = chooseFlips(picture, open, flipped, random);
        // Rounds run 0 to 16, so at most 17 finds and 16 rounds of flips.
        if (chosen.empty() || flips + static_cast<int>(chosen.size()) > flipLimit || round == kRoundLimit) {
            return Repair::Failed;
        }
        for (int cell : chosen) {
            const int x = cell % picture.width();
            const int y = cell / picture.width();
            picture.set(x, y, !picture.filled(x, y));
            flipped[at(cell)] = 1;
        }
        flips += static_cast<int>(chosen.size());
    }
}

GG_GENERATED_PUZZLE Generation::run() {
    GG_GENERATED_PUZZLE result;
    const int minSide = GG_GENERATE_REQUEST::kMinSide;
    const int maxSide = GG_GENERATE_REQUEST::kMaxSide;
    if (request_.width < minSide || request_.width > maxSide || request_.height < minSide ||
        request_.height > maxSide) {
        result.status = GEGenerateStatus::BadRequest;
        result.message = "the size must be " + std::to_string(minSide) + " to " + std::to_string(maxSide) +
                         " cells a side, not " + std::to_string(request_.width) + "x" + std::to_string(request_.height);
        return result;
    }
    // Width sits above bit 16, height below it, so requests that differ only in size get different
    // streams.
    const std::uint64_t size = static_cast<std::uint64_t>(request_.width) << 16 | static_cast<std::uint64_t>(request_.height);
    const std::uint64_t stream = gcSeededRandom::mix(gcSeededRandom::mix(request_.seed, size),
                                                     static_cast<std::uint64_t>(request_.band));
    // Copies attempts and work into result and returns it.
    auto finish = [&](GEGenerateStatus status, std::string message) {
        result.status = status;
        result.message = std::move(message);
        result.attempts = attempt_;
        result.work = work_;
        return result;
    };
    // Cancelled when a cancel caused the stop, otherwise GaveUp with the limit in millions, e.g.
    // 80'000'000 reads "80 million".
    auto stopped = [&] {
        if (stoppedByCancel_ || cancelled()) {
            return finish(GEGenerateStatus::Cancelled, "cancelled");
        }
        return finish(GEGenerateStatus::GaveUp, "no " + std::string(bandName(request_.band)) +
                                                    " puzzle found within the work limit of " +
                                                    std::to_string(request_.maxWork / 1'000'000) + " million steps");
    };
    while (attempt_ < GG_GENERATE_REQUEST::kMaxAttempts) {
        if (cancelled() || workLeft() <= 0) {
            return stopped();
        }
        ++attempt_;
        // Each attempt has its own generator, so an attempt's picture does not depend on how many
        // draws earlier attempts used.
        gcSeededRandom random(gcSeededRandom::mix(stream, static_cast<std::uint64_t>(attempt_)));
        const GG_SKETCH sketch = sketchFor(request_.band, random);
        // The same generator goes on to sketchPicture and then to the repair's tie breaks.
        gcPicture picture = sketchPicture(request_.width, request_.height, sketch, random);
        int flips = 0;
        const Repair repaired = repair(picture, random, flips);
        if (repaired == Repair::Stop) {
            return stopped();
        }
        if (repaired == Repair::Failed) {
            // The work the failed repair spent stays counted.
            continue;
        }
        // Hard needs a picture line solving alone does not finish.
        if (request_.band == GEDifficultyBand::Hard && openCells_.openAfterLines() == 0) {
            continue;
        }
        GG_SOLVE_LIMITS limits;
        // The check gets whatever work is left; its work counts even when the picture is rejected.
        limits.maxWork = workLeft();
        gcSolver checker(gcClues::fromPicture(picture));
        // Knowing the picture fits its clues, the solver's work is to find a second answer or rule
        // one out.
        checker.knowAnswer(picture);
        const GG_SOLVE_RESULT check = checker.solve(limits);
        work_ += check.work;
        GEDifficultyBand band = GEDifficultyBand::Easy;
        // Rejected when not unique, needing a guess, or landing in another band: a Medium request
        // whose picture scores Easy is dropped.
        if (!bandOf(check, band) || band != request_.band) {
            continue;
        }
        result.picture = picture;
        result.check = check;
        result.score = measureDifficulty(check).score();
        result.style = sketch.style;
        result.repairedCells = flips;
        report(1.0);
        return finish(GEGenerateStatus::Done, {});
    }
    // Every attempt finished without stopping, and none gave the band.
    return finish(GEGenerateStatus::GaveUp, "no " + std::string(bandName(request_.band)) + " puzzle in " +
                                                std::to_string(GG_GENERATE_REQUEST::kMaxAttempts) + " pictures");
}

}  // namespace

// A fresh Generation per call, so no work, attempts or progress carry over between requests.
GG_GENERATED_PUZZLE generatePuzzle(const GG_GENERATE_REQUEST& request) { return Generation(request).run(); }
