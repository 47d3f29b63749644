// How long the checker takes to decide hard puzzles, and how that grows with the grid.
//
// Every set is generated from a fixed seed, so each run sees the same puzzles:
// - Random/SIDE: random pictures (60% filled) edited until their clues have one answer;
//   most need probing, some a few guesses;
// - Switches/SIDE: a lattice of 2 x 2 diagonal pairs, each of which could be flipped without
//   changing its own lines, broken into one answer by the cells the editing adds: line logic
//   alone leaves the lattice open. Up to 30 a side: larger lattices do not settle within
//   the editing rounds.
// Editing: while two answers exist, flip one cell where they differ (told by the checker
// being measured, so the game's checker gets fewer large puzzles).
// And the kinds built on purpose (nonogram_hard_puzzles.h), each with its known verdict:
// - Broken/SIDE/SEED: checkerboard missing one dot: one answer, nothing for line logic;
// - Whole/SIDE: the checkerboard: two answers;
// - Clash/SIDE: the checkerboard with one column asking for a 2: no answer;
// - Diamond/SIDE: checkerboard diamond, all 1s: one answer;
// - Stripes/SIDE: single cells on every third diagonal: answers without number;
// - Ones/SIDE/SEED: single cells scattered at random, none side by side: answers without
//   number (the two answers shown must differ and fit the clues, which proves it).
// - Sparse/SIDE/SEED: random pictures, a third of the cells filled, runs of any length:
//   answers without number, but far apart for guessing (line logic decides nothing);
// - SparseClues/SIDE/SEED: the same from the clues alone, without the drawn picture.
// One benchmark per puzzle; counters give the verdict (0 none, 1 unique, 2 several, 3 gave
// up), whether it is the expected one, the guesses, the dead ends of the satisfiability
// search and the thread CPU time of one decision.
//
// The checker is the level tool's: the solver with the satisfiability search for what probing
// leaves open, starting from the drawn picture when the puzzle has one. With CHECKER=game in
// the environment it is the game's: the solver alone, from the clues alone. With CLUES=only
// the tool's checker is not told the drawn picture either (a `.non` file without its goal).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "bench/nonogram_hard_puzzles.h"
#include "game/puzzle/nonogram/sat/sat_search.h"
#include "game/puzzle/nonogram/solver.h"

namespace {

bool gameChecker() {
    const char* checker = std::getenv("CHECKER");
    return checker != nullptr && std::strcmp(checker, "game") == 0;
}

bool cluesOnly() {
    const char* clues = std::getenv("CLUES");
    return clues != nullptr && std::strcmp(clues, "only") == 0;
}

// One decision the way the chosen checker makes it.
GG_SOLVE_RESULT check(const gcClues& clues, const gcPicture* drawn, const GG_SOLVE_LIMITS& limits = {}) {
    if (gameChecker()) {
        return gcSolver(clues).solve(limits);
    }
    gcSatSearch residueSearch;
    gcSolver solver(clues);
    solver.useResidueSearch(&residueSearch);
    if (drawn != nullptr) {
        solver.knowAnswer(*drawn);
    }
    return solver.solve(limits);
}

enum class Family { Random, Switches };

constexpr int kPerSet = 3;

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

// Diagonal pairs in every other 3 x 3 lattice square, each leaning a random way.
gcPicture switchLattice(std::mt19937& random, int side) {
    gcPicture picture(side, side);
    for (int top = 0; top + 1 < side; top += 3) {
        for (int left = 0; left + 1 < side; left += 3) {
            if (random() % 4 == 0) {
                continue;
            }
            const bool lean = random() % 2 == 0;
            picture.set(left, top + (lean ? 0 : 1), true);
            picture.set(left + 1, top + (lean ? 1 : 0), true);
        }
    }
    return picture;
}

// Flips cells where two answers differ until one answer is left; false when it does not
// settle within the rounds. A second answer found next to the picture differs from it in a
// few cells only, so a large lattice takes many rounds.
constexpr int kEditRounds = 600;

bool makeUnique(gcPicture& picture, std::mt19937& random) {
    GG_SOLVE_LIMITS limits;
    // Candidates whose answers the search cannot tell apart quickly are dropped: they would
    // only make the start of the benchmark slow.
    limits.maxWork = 50'000'000;
    for (int round = 0; round < kEditRounds; ++round) {
        const GG_SOLVE_RESULT result = check(gcClues::fromPicture(picture), &picture, limits);
        if (result.verdict == GESolveVerdict::Unique) {
            return picture.filledCount() > 0;
        }
        if (result.verdict != GESolveVerdict::Multiple) {
            return false;
        }
        std::vector<std::pair<int, int>> differ;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (result.solutions[0].filled(x, y) != result.solutions[1].filled(x, y)) {
                    differ.emplace_back(x, y);
                }
            }
        }
        const auto [x, y] = differ[random() % differ.size()];
        picture.set(x, y, !picture.filled(x, y));
    }
    return false;
}

const std::vector<gcPicture>& puzzleSet(Family family, int side) {
    static std::map<std::pair<Family, int>, std::vector<gcPicture>> sets;
    const auto key = std::make_pair(family, side);
    const auto found = sets.find(key);
    if (found != sets.end()) {
        return found->second;
    }
    std::vector<gcPicture>& set = sets[key];
    std::mt19937 random(static_cast<unsigned>(side) * 7919u + static_cast<unsigned>(family) * 104729u);
    for (int attempt = 0; attempt < 10 && static_cast<int>(set.size()) < kPerSet; ++attempt) {
        gcPicture picture = family == Family::Random ? randomPicture(random, side, 0.6) : switchLattice(random, side);
        if (makeUnique(picture, random)) {
            set.push_back(picture);
        }
    }
    return set;
}

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void decide(benchmark::State& state, Family family) {
    const int side = static_cast<int>(state.range(0));
    const std::size_t index = static_cast<std::size_t>(state.range(1));
    const std::vector<gcPicture>& set = puzzleSet(family, side);
    if (index >= set.size()) {
        state.SkipWithError("the generator made fewer puzzles of this size");
        return;
    }
    GG_SOLVE_RESULT result;
    double milliseconds = 0;
    for (auto _ : state) {
        const double start = threadCpuMilliseconds();
        result = check(gcClues::fromPicture(set[index]), cluesOnly() ? nullptr : &set[index]);
        milliseconds = threadCpuMilliseconds() - start;
        benchmark::DoNotOptimize(result);
    }
    state.counters["unique"] = result.verdict == GESolveVerdict::Unique ? 1 : 0;
    state.counters["line_solvable"] = result.lineSolvable ? 1 : 0;
    state.counters["guesses"] = static_cast<double>(result.branches);
    state.counters["dead_ends"] = static_cast<double>(result.deadEnds);
    state.counters["cpu_ms"] = milliseconds;
}

double verdictCode(GESolveVerdict verdict) {
    switch (verdict) {
        case GESolveVerdict::None: return 0;
        case GESolveVerdict::Unique: return 1;
        case GESolveVerdict::Multiple: return 2;
        case GESolveVerdict::Undecided: return 3;
    }
    return 3;
}

void decideBuilt(benchmark::State& state, const gcClues& clues, GESolveVerdict expected,
                 const gcPicture* drawn = nullptr) {
    GG_SOLVE_RESULT result;
    double milliseconds = 0;
    for (auto _ : state) {
        const double start = threadCpuMilliseconds();
        result = check(clues, cluesOnly() ? nullptr : drawn);
        milliseconds = threadCpuMilliseconds() - start;
        benchmark::DoNotOptimize(result);
    }
    if (result.verdict != expected) {
        state.SkipWithError("the checker's verdict is not the one the puzzle was built for");
    }
    // Two answers are the proof of "several": both must fit the clues and differ.
    const bool proven = expected != GESolveVerdict::Multiple ||
                        (result.solutions.size() == 2 && result.solutions[0] != result.solutions[1] &&
                         gcClues::fromPicture(result.solutions[0]) == clues &&
                         gcClues::fromPicture(result.solutions[1]) == clues);
    if (!proven) {
        state.SkipWithError("the two answers shown do not prove several answers");
    }
    state.counters["verdict"] = verdictCode(result.verdict);
    state.counters["line_solvable"] = result.lineSolvable ? 1 : 0;
    state.counters["guesses"] = static_cast<double>(result.branches);
    state.counters["dead_ends"] = static_cast<double>(result.deadEnds);
    state.counters["cpu_ms"] = milliseconds;
}

int side(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_Broken(benchmark::State& state) {
    const auto seed = static_cast<std::uint32_t>(state.range(1));
    const gcPicture picture = hard_puzzles::checkerBroken(side(state), seed);
    decideBuilt(state, gcClues::fromPicture(picture), GESolveVerdict::Unique, &picture);
}
void BM_Whole(benchmark::State& state) {
    const gcPicture picture = hard_puzzles::checkerWhole(side(state));
    decideBuilt(state, gcClues::fromPicture(picture), GESolveVerdict::Multiple, &picture);
}
void BM_Clash(benchmark::State& state) {
    decideBuilt(state, hard_puzzles::checkerClash(side(state), side(state) / 2), GESolveVerdict::None);
}
void BM_Diamond(benchmark::State& state) {
    const gcPicture picture = hard_puzzles::onesDiamond(side(state));
    decideBuilt(state, gcClues::fromPicture(picture), GESolveVerdict::Unique, &picture);
}
void BM_Stripes(benchmark::State& state) {
    const gcPicture picture = hard_puzzles::onesStripes(side(state), 3);
    decideBuilt(state, gcClues::fromPicture(picture), GESolveVerdict::Multiple, &picture);
}

void builtSizes(benchmark::internal::Benchmark* bench, int seeds,
                std::initializer_list<int> sides = {10, 20, 30, 50, 76, 100}) {
    for (int side : sides) {
        for (int seed = 1; seed <= seeds; ++seed) {
            bench->Args({side, seed});
        }
    }
    bench->Unit(benchmark::kMillisecond)->Iterations(1);
}

void BM_Ones(benchmark::State& state) {
    const auto seed = static_cast<std::uint32_t>(state.range(1));
    const gcPicture picture = hard_puzzles::onesScattered(side(state), seed);
    decideBuilt(state, gcClues::fromPicture(picture), GESolveVerdict::Multiple, &picture);
}

gcPicture sparsePicture(int side, std::uint32_t seed) {
    std::uint32_t state = seed * 7919u + static_cast<std::uint32_t>(side);
    gcPicture picture(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            picture.set(x, y, hard_puzzles::nextRandom(state) % 3 == 0);
        }
    }
    return picture;
}

void BM_Sparse(benchmark::State& state) {
    const gcPicture picture = sparsePicture(side(state), static_cast<std::uint32_t>(state.range(1)));
    decideBuilt(state, gcClues::fromPicture(picture), GESolveVerdict::Multiple, &picture);
}
void BM_SparseClues(benchmark::State& state) {
    const gcPicture picture = sparsePicture(side(state), static_cast<std::uint32_t>(state.range(1)));
    decideBuilt(state, gcClues::fromPicture(picture), GESolveVerdict::Multiple);
}

void BM_Random(benchmark::State& state) { decide(state, Family::Random); }
void BM_Switches(benchmark::State& state) { decide(state, Family::Switches); }

void sizes(benchmark::internal::Benchmark* bench, std::initializer_list<int> sides) {
    for (int side : sides) {
        for (int index = 0; index < kPerSet; ++index) {
            bench->Args({side, index});
        }
    }
    bench->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace

BENCHMARK(BM_Random)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, {25, 50, 75, 100}); });
BENCHMARK(BM_Switches)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, {15, 20, 25, 30}); });
BENCHMARK(BM_Broken)->Apply([](benchmark::internal::Benchmark* b) { builtSizes(b, 3); });
BENCHMARK(BM_Whole)->Apply([](benchmark::internal::Benchmark* b) { builtSizes(b, 1); });
BENCHMARK(BM_Clash)->Apply([](benchmark::internal::Benchmark* b) { builtSizes(b, 1); });
BENCHMARK(BM_Diamond)->Apply([](benchmark::internal::Benchmark* b) { builtSizes(b, 1); });
BENCHMARK(BM_Stripes)->Apply([](benchmark::internal::Benchmark* b) { builtSizes(b, 1); });
BENCHMARK(BM_Ones)->Apply([](benchmark::internal::Benchmark* b) { builtSizes(b, 3, {15, 20, 30, 50, 76, 100}); });
BENCHMARK(BM_Sparse)->Apply([](benchmark::internal::Benchmark* b) { builtSizes(b, 3, {20, 40, 60, 80, 100}); });
BENCHMARK(BM_SparseClues)->Apply([](benchmark::internal::Benchmark* b) { builtSizes(b, 3, {20, 40, 60, 80, 100}); });
