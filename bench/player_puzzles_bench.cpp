// The player's own puzzle folder read and checked as the loader does at start-up: the shipped
// packs' pictures (96 of 5 x 5 to 30 x 30) as a folder a player might fill, and a folder of
// 60 puzzles that take the search to tell (one filled cell per row and column), which the
// folder's work budget has to cut short.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "game/puzzle/player_puzzle.h"

namespace {

namespace fs = std::filesystem;

class Folder {
public:
    Folder() : path_(fs::temp_directory_path() / ("player_puzzles_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void BM_ShippedPicturesAsAFolder(benchmark::State& state) {
    Folder folder;
    int files = 0;
    for (const auto& pack : fs::directory_iterator(fs::path(TESSALUNE_SOURCE_DIR) / "content/levels")) {
        if (!pack.is_directory() || pack.path().filename().string().rfind("pack", 0) != 0) continue;
        for (const auto& file : fs::directory_iterator(pack.path())) {
            if (file.path().extension() != ".txt") continue;
            fs::copy_file(file.path(), folder.path() / (pack.path().filename().string() + "_" + file.path().filename().string()));
            ++files;
        }
    }
    std::size_t playable = 0;
    for (auto _ : state) {
        playable = 0;
        for (const GG_PLAYER_PUZZLE& puzzle : readPlayerPuzzles(folder.path().string())) playable += puzzle.playable() ? 1 : 0;
    }
    state.counters["files"] = files;
    state.counters["playable"] = static_cast<double>(playable);
}
BENCHMARK(BM_ShippedPicturesAsAFolder)->Unit(benchmark::kMillisecond);

void BM_FolderOfSearchPuzzles(benchmark::State& state) {
    Folder folder;
    const int side = 20;
    for (int file = 0; file < 60; ++file) {
        std::ofstream out(folder.path() / ("p" + std::to_string(file) + ".txt"));
        for (int y = 0; y < side; ++y) {
            std::string row(side, '.');
            row[static_cast<std::size_t>((y * (file % 7 + 3)) % side)] = '#';
            out << row << "\n";
        }
    }
    long long work = 0;
    for (auto _ : state) {
        work = 0;
        for (const GG_PLAYER_PUZZLE& puzzle : readPlayerPuzzles(folder.path().string())) work += puzzle.work;
    }
    state.counters["work"] = static_cast<double>(work);
}
BENCHMARK(BM_FolderOfSearchPuzzles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
