// Solver speed on random 20 x 20 and 30 x 30 puzzles (a fixed seed, so every run sees the
// same set), grouped the way the content build cares about them: line-solvable puzzles,
// and unique ones that need probing or search. Each benchmark walks its set puzzle by
// puzzle and reports the median and the worst time per puzzle (counters median_ms and
// worst_ms, in thread CPU time so that a busy machine does not inflate them); the shipped
// puzzles under content/levels are measured too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/puzzle/nonogram/solver.h"
#include "game/puzzle/nonogram/text_art.h"

namespace {

enum class Kind { LineSolvable, NeedsMoreThanLines };

constexpr int kSetSize = 30;

gcPicture randomPicture(std::mt19937& random, int side, double density) {
    std::bernoulli_distribution filled(density);
    gcPicture picture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            picture.set(x, y, filled(random));
        }
    }
    return picture;
}

// Up to kSetSize unique puzzles of the kind; the candidate stream is fixed by the seed.
std::vector<gcClues> puzzleSet(int side, Kind kind) {
    std::mt19937 random(static_cast<unsigned>(side) * 7919u + static_cast<unsigned>(kind));
    // Candidates with a huge number of answers would only slow the selection down.
    GG_SOLVE_LIMITS selection;
    selection.maxWork = 20'000'000;
    std::vector<gcClues> set;
    for (int attempt = 0; attempt < 5000 && static_cast<int>(set.size()) < kSetSize; ++attempt) {
        // Dense pictures are mostly line-solvable; a little sparser, probing is needed more often.
        const double density = kind == Kind::LineSolvable ? 0.6 : 0.55;
        const gcClues clues = gcClues::fromPicture(randomPicture(random, side, density));
        const GG_SOLVE_RESULT result = gcSolver(clues).solve(selection);
        if (result.verdict != GESolveVerdict::Unique) {
            continue;
        }
        if ((kind == Kind::LineSolvable) == result.lineSolvable) {
            set.push_back(clues);
        }
    }
    return set;
}

std::vector<gcClues> contentPuzzles() {
    std::vector<gcClues> set;
    const std::filesystem::path root = std::filesystem::path(TESSALUNE_SOURCE_DIR) / "content" / "levels";
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".txt") {
            continue;
        }
        std::ifstream in(it->path());
        std::ostringstream text;
        text << in.rdbuf();
        gcTextArt art;
        if (art.parse(text.str(), nullptr)) {
            set.push_back(gcClues::fromPicture(art.picture));
        }
    }
    return set;
}

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void solveEach(benchmark::State& state, const std::vector<gcClues>& set) {
    if (set.empty()) {
        state.SkipWithError("no puzzles in the set");
        return;
    }
    // One iteration solves the whole set, timing each puzzle on its own.
    std::vector<double> times;
    for (auto _ : state) {
        for (const gcClues& clues : set) {
            const double start = threadCpuMilliseconds();
            GG_SOLVE_RESULT result = gcSolver(clues).solve();
            times.push_back(threadCpuMilliseconds() - start);
            benchmark::DoNotOptimize(result);
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["puzzles"] = static_cast<double>(set.size());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    state.counters["line_solvable"] = static_cast<double>(std::count_if(set.begin(), set.end(), [](const gcClues& clues) {
        return gcSolver(clues).solve().lineSolvable;
    }));
}

void BM_LineSolvable20(benchmark::State& state) {
    static const std::vector<gcClues> set = puzzleSet(20, Kind::LineSolvable);
    solveEach(state, set);
}
void BM_LineSolvable30(benchmark::State& state) {
    static const std::vector<gcClues> set = puzzleSet(30, Kind::LineSolvable);
    solveEach(state, set);
}
void BM_UniqueNeedsProbingOrSearch20(benchmark::State& state) {
    static const std::vector<gcClues> set = puzzleSet(20, Kind::NeedsMoreThanLines);
    solveEach(state, set);
}
void BM_UniqueNeedsProbingOrSearch30(benchmark::State& state) {
    static const std::vector<gcClues> set = puzzleSet(30, Kind::NeedsMoreThanLines);
    solveEach(state, set);
}
void BM_ContentLevels(benchmark::State& state) {
    static const std::vector<gcClues> set = contentPuzzles();
    solveEach(state, set);
}

}  // namespace

BENCHMARK(BM_LineSolvable20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineSolvable30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniqueNeedsProbingOrSearch20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniqueNeedsProbingOrSearch30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentLevels)->Unit(benchmark::kMillisecond);
