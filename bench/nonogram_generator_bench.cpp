// Generated puzzles per size and band: how long one takes, and whether the full checker
// agrees that it is unique and in its band.
//
// Each benchmark generates the puzzles of seeds 1..kSeeds in one process (so the figures
// hold for a game that keeps making puzzles), timing each on its own in thread CPU time, a
// busy machine not inflating it. Outside the timing every puzzle is checked again from its
// clues alone, without the answer, by the checker with the level tool's residue search:
// counters median_ms, worst_ms, and in_band (the share the checker finds unique and in the
// asked band; it must be 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "game/puzzle/nonogram/difficulty_band.h"
#include "game/puzzle/nonogram/generator.h"
#include "game/puzzle/nonogram/sat/sat_search.h"
#include "game/puzzle/nonogram/solver.h"

namespace {

constexpr int kSeeds = 20;

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

bool checkedInBand(const gcPicture& picture, GEDifficultyBand wanted) {
    gcSatSearch residueSearch;
    gcSolver checker(gcClues::fromPicture(picture));
    checker.useResidueSearch(&residueSearch);
    const GG_SOLVE_RESULT result = checker.solve();
    GEDifficultyBand band = GEDifficultyBand::Easy;
    return result.verdict == GESolveVerdict::Unique && result.solutions.front() == picture &&
           bandOf(result, band) && band == wanted;
}

void BM_Generate(benchmark::State& state) {
    GG_GENERATE_REQUEST request;
    request.width = static_cast<int>(state.range(0));
    request.height = static_cast<int>(state.range(1));
    request.band = static_cast<GEDifficultyBand>(state.range(2));
    std::vector<double> times;
    int inBand = 0;
    int made = 0;
    double attempts = 0;
    double repaired = 0;
    for (auto _ : state) {
        for (int seed = 1; seed <= kSeeds; ++seed) {
            request.seed = static_cast<std::uint64_t>(seed);
            const double start = threadCpuMilliseconds();
            const GG_GENERATED_PUZZLE puzzle = generatePuzzle(request);
            times.push_back(threadCpuMilliseconds() - start);
            state.PauseTiming();
            ++made;
            attempts += puzzle.attempts;
            repaired += puzzle.repairedCells;
            inBand += puzzle.status == GEGenerateStatus::Done && checkedInBand(puzzle.picture, request.band) ? 1 : 0;
            state.ResumeTiming();
        }
    }
    std::sort(times.begin(), times.end());
    state.SetLabel(std::to_string(request.width) + "x" + std::to_string(request.height) + " " +
                   bandName(request.band));
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    state.counters["in_band"] = static_cast<double>(inBand) / made;
    state.counters["attempts"] = attempts / made;
    state.counters["repaired"] = repaired / made;
}

void sizesAndBands(benchmark::internal::Benchmark* benchmark) {
    const std::pair<int, int> sizes[] = {{10, 10}, {15, 15}, {20, 20}, {30, 30}, {40, 40}, {60, 60}, {40, 25}};
    for (const auto& [width, height] : sizes) {
        for (int band = 0; band < 3; ++band) {
            benchmark->Args({width, height, band});
        }
    }
}

}  // namespace

BENCHMARK(BM_Generate)->Apply(sizesAndBands)->Iterations(1)->Unit(benchmark::kMillisecond);
