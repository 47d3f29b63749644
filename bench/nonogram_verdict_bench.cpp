// How long the workshop's live verdict takes after an edit, and the hint explainer's step.
//
// Verdict/SIDE/0: drawings as people make them (random cells smoothed into blobs, from fixed
// seeds), each edited one cell at a time; Verdict/SIDE/1: a finished drawing that line
// solving solves, with one cell changed at a time (a hundred different changes). After every edit the drawing is checked the way
// the workshop does it (the game's checker, no satisfiability search). Counters, in
// milliseconds of the checking thread's CPU time: the verdict (`verdict_*`, what the
// author sees first) and the verdict with the suggestion search (`full_*`), median and
// 95th percentile, the share of each verdict among the checks and of the checks that found
// a cell to change.
//
// Explain/30: a 30 x 30 line-solvable level solved from empty by taking every explained step;
// the median and the slowest step in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

#include "game/puzzle/nonogram/clues.h"
#include "game/puzzle/nonogram/drawing_verdict.h"
#include "game/puzzle/nonogram/hint_explainer.h"

namespace {

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Random cells, then a few rounds where each cell takes the majority of its 3 x 3
// neighbourhood: blobs and outlines like a drawn picture rather than noise.
gcPicture drawnPicture(std::mt19937& random, int width, int height) {
    gcPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.set(x, y, random() % 100 < 48);
        }
    }
    for (int round = 0; round < 2; ++round) {
        gcPicture next(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int filled = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        filled += nx >= 0 && ny >= 0 && nx < width && ny < height && picture.filled(nx, ny) ? 1 : 0;
                    }
                }
                next.set(x, y, filled >= 5);
            }
        }
        picture = next;
    }
    return picture;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const std::size_t at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

constexpr int kDrawings = 4;
constexpr int kEditsPerDrawing = 25;

gcPicture lineSolvableLevel(int side);

// range(0): the side; range(1): 0 for drawings edited on and on (mostly several answers,
// as a sketch has), 1 for single edits of a finished drawing that logic solves.
void BM_Verdict(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool nearFinished = state.range(1) == 1;
    const gcPicture finished = nearFinished ? lineSolvableLevel(side) : gcPicture();
    std::vector<double> verdictTimes;
    std::vector<double> fullTimes;
    int counts[5] = {};
    int suggested = 0;
    for (auto _ : state) {
        suggested = 0;
        verdictTimes.clear();
        fullTimes.clear();
        std::fill(std::begin(counts), std::end(counts), 0);
        std::mt19937 random(static_cast<std::uint32_t>(side));
        for (int d = 0; d < kDrawings; ++d) {
            gcPicture drawing = nearFinished ? finished : drawnPicture(random, side, side);
            for (int edit = 0; edit < kEditsPerDrawing; ++edit) {
                const int x = static_cast<int>(random() % static_cast<unsigned>(side));
                const int y = static_cast<int>(random() % static_cast<unsigned>(side));
                if (nearFinished) {
                    drawing = finished;
                }
                drawing.set(x, y, !drawing.filled(x, y));
                const double start = threadMilliseconds();
                double known = start;
                GG_VERDICT_CONTROL control;
                control.verdictKnown = [&](const GG_DRAWING_VERDICT&) { known = threadMilliseconds(); };
                const GG_DRAWING_VERDICT verdict = checkDrawing(drawing, {}, control);
                const double end = threadMilliseconds();
                verdictTimes.push_back(known - start);
                fullTimes.push_back(end - start);
                ++counts[static_cast<int>(verdict.verdict)];
                suggested += verdict.hasSuggestion ? 1 : 0;
                benchmark::DoNotOptimize(verdict.work);
            }
        }
    }
    const double checks = static_cast<double>(verdictTimes.size());
    state.counters["verdict_median_ms"] = percentile(verdictTimes, 0.5);
    state.counters["verdict_p95_ms"] = percentile(verdictTimes, 0.95);
    state.counters["verdict_max_ms"] = percentile(verdictTimes, 1.0);
    state.counters["full_median_ms"] = percentile(fullTimes, 0.5);
    state.counters["full_p95_ms"] = percentile(fullTimes, 0.95);
    state.counters["logic_solves"] = counts[static_cast<int>(GEDrawingVerdict::LogicSolves)] / checks;
    state.counters["multiple"] = counts[static_cast<int>(GEDrawingVerdict::Multiple)] / checks;
    state.counters["logic_stops"] = counts[static_cast<int>(GEDrawingVerdict::LogicStops)] / checks;
    state.counters["too_hard"] = counts[static_cast<int>(GEDrawingVerdict::TooHard)] / checks;
    state.counters["suggested"] = suggested / checks;
}

// The first drawn picture whose clues line solving finishes, as a level would be.
gcPicture lineSolvableLevel(int side) {
    std::mt19937 random(2024);
    while (true) {
        const gcPicture picture = drawnPicture(random, side, side);
        GG_VERDICT_OPTIONS options;
        options.suggestionCells = 0;
        const GG_DRAWING_VERDICT verdict = checkDrawing(picture, options);
        if (verdict.verdict == GEDrawingVerdict::LogicSolves && verdict.lineSolvable) {
            return picture;
        }
    }
}

void BM_Explain(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const gcPicture level = lineSolvableLevel(side);
    gcHintExplainer explainer(gcClues::fromPicture(level));
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        std::vector<GECellState> grid(static_cast<std::size_t>(side * side), GECellState::Unknown);
        while (true) {
            const double start = threadMilliseconds();
            const GG_HINT_STEP step = explainer.next(grid);
            times.push_back(threadMilliseconds() - start);
            if (step.cells.empty()) {
                break;
            }
            for (const GG_HINT_CELL& cell : step.cells) {
                grid[static_cast<std::size_t>(cell.x + cell.y * side)] = cell.value;
            }
        }
    }
    state.counters["steps"] = static_cast<double>(times.size());
    state.counters["step_median_ms"] = percentile(times, 0.5);
    state.counters["step_max_ms"] = percentile(times, 1.0);
}

}  // namespace

BENCHMARK(BM_Verdict)
    ->ArgsProduct({{10, 20, 30}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Explain)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);
