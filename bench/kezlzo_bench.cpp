// Reading a kezlzo-packed file against reading the same content stored plain, both through
// KCPackedFile as the repository does. Throughput counts the uncompressed bytes delivered.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/packed_file.h"

namespace {

namespace fs = std::filesystem;

// Level-file-like XML: a repeated structure with varying numbers, about `bytes` long.
std::vector<std::uint8_t> sampleXml(std::size_t bytes) {
    // A fixed seed, so every run packs the same text and the stored sizes of runs can be compared.
    std::mt19937 random(7);
    std::string text = "<level>\n";
    // The last line added can carry the text past `bytes` by up to one line, so the content is
    // about, not exactly, that long.
    while (text.size() < bytes) {
        text += "  <cell row=\"" + std::to_string(random() % 40) + "\" col=\"" +
                std::to_string(random() % 40) + "\" type=\"" +
                std::to_string(100 + random() % 2) + "\"/>\n";
    }
    text += "</level>\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

struct Files {
    fs::path folder;
    fs::path plain;
    fs::path packed;
    std::size_t size = 0;

    explicit Files(std::size_t bytes) {
        // The folder is named after the requested size, so the 64 KiB and 4 MiB sets get separate
        // folders.
        folder = fs::temp_directory_path() / ("kezlzo-bench-" + std::to_string(bytes));
        fs::create_directories(folder);
        const std::vector<std::uint8_t> content = sampleXml(bytes);
        const std::vector<std::uint8_t> packedBytes = KEZ::packKezlzo(content.data(), content.size());
        // `size` is the uncompressed length; the packed read must report it too.
        size = content.size();
        plain = folder / "plain.xml";
        packed = folder / "packed.xml";
        std::ofstream(plain, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        std::ofstream(packed, std::ios::binary)
            .write(reinterpret_cast<const char*>(packedBytes.data()),
                   static_cast<std::streamsize>(packedBytes.size()));
    }
    // Removing the folder is the only cleanup; a leftover folder from an earlier run is written
    // over.
    ~Files() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void readThrough(benchmark::State& state, bool usePacked) {
    const Files files(static_cast<std::size_t>(state.range(0)));
    const std::string path = (usePacked ? files.packed : files.plain).string();
    std::vector<std::uint8_t> buffer(files.size + 1);
    for (auto _ : state) {
        // A fresh file object each pass, so the open and any header reading are timed along with
        // the read.
        KCPackedFile file;
        // A wrong size or failed read stops the benchmark rather than timing a broken read.
        if (!file.open(path) || file.size() != files.size || !file.read(buffer.data())) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    // Both variants count the uncompressed bytes, so their throughputs compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(files.size));
    state.counters["stored_bytes"] = static_cast<double>(fs::file_size(path));
}

void BM_KezlzoRead(benchmark::State& state) { readThrough(state, true); }
void BM_PlainRead(benchmark::State& state) { readThrough(state, false); }

// 64 << 10 is 65536 bytes and 4 << 20 is 4194304 bytes.
BENCHMARK(BM_KezlzoRead)->Arg(64 << 10)->Arg(4 << 20);
BENCHMARK(BM_PlainRead)->Arg(64 << 10)->Arg(4 << 20);

}  // namespace
