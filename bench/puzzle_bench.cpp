// Puzzle model: the clue done-marking that runs on every opened cell, and loading a level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/puzzle/nonogram/level_file.h"
#include "game/puzzle/process.h"

namespace {

// A side x side picture with about half the cells filled in short runs, fixed by a seed.
std::string levelXml(int side) {
    gcLevelFile level;
    level.settings.elSize = {20, 20};
    level.settings.block = {5, 5};
    level.settings.bonuses = 3;
    level.settings.grid = {side, side};
    std::srand(7);
    for (int i = 0; i < side * side; ++i) {
        level.types.push_back(std::rand() % 2 == 0 ? GEElement::Square : GEElement::Cross);
    }
    return level.toXml();
}

// One call of markRunsDone after opening a cell, cell by cell in a scattered order over the
// whole picture; the model is reloaded (untimed) when every cell is open.
void BM_MarkRunsDone(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::string xml = levelXml(side);
    gcProcess process;
    process.startLevel(xml);
    const int count = side * side;
    int next = 0;
    for (auto _ : state) {
        if (next == count) {
            state.PauseTiming();
            process.startLevel(xml);
            next = 0;
            state.ResumeTiming();
        }
        const int index = (next * 7919) % count;  // 7919 is prime: visits every cell once
        ++next;
        gcElement* cell = process.cells(GECellSet::All)[static_cast<std::size_t>(index)];
        cell->opened = true;
        process.numbers().markRunsDone(cell->row, cell->column);
    }
}
BENCHMARK(BM_MarkRunsDone)->Arg(10)->Arg(30);

// Parsing and building cells, bonuses and clues of a level held in memory.
void BM_LoadLevel(benchmark::State& state) {
    const std::string xml = levelXml(static_cast<int>(state.range(0)));
    gcProcess process;
    for (auto _ : state) {
        benchmark::DoNotOptimize(process.startLevel(xml));
    }
}
BENCHMARK(BM_LoadLevel)->Arg(10)->Arg(30);

}  // namespace
