// Replays kept fuzz inputs through a target, for the normal (non-libFuzzer) builds:
//
//   tessalune-fuzz-replay TARGET [--seeds LIST --resources DIR] PATH...
//
// Every PATH is a file or a folder (walked recursively). LIST names, one per line, a target, a
// folder under DIR and a file-name suffix ("font data/share/font .xml"); the matching files of
// the built data root are replayed too, so the shipped files stay seeds without being copied.
// A crash ends the program through the sanitizers; otherwise it prints how many inputs ran and
// fails when there were none (a replay that runs nothing proves nothing).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace fs = std::filesystem;

namespace {

void collect(const fs::path& path, std::string_view suffix, std::vector<fs::path>& out) {
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        out.push_back(path);
        return;
    }
    if (!fs::is_directory(path, error)) return;
    for (auto it = fs::recursive_directory_iterator(path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') continue;  // README-like dot files of corpora
        if (name.size() >= suffix.size() && name.ends_with(suffix)) out.push_back(it->path());
    }
}

void collectSeeds(const std::string& list, const std::string& resources, std::string_view target,
                  std::vector<fs::path>& out) {
    std::ifstream in(list);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read the seed list %s\n", list.c_str());
        std::exit(2);
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, folder, suffix;
        if (!(words >> name >> folder) || name[0] == '#' || name != target) continue;
        words >> suffix;
        collect(fs::path(resources) / (folder == "." ? "" : folder), suffix, out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TARGET [--seeds LIST --resources DIR] PATH...\n", argv[0]);
        return 2;
    }
    const std::string name = argv[1];
    const fuzz::Target* target = nullptr;
    for (const auto& t : fuzz::targets()) {
        if (name == t.name) target = &t;
    }
    if (target == nullptr) {
        std::fprintf(stderr, "replay: no target \"%s\"; targets:", name.c_str());
        for (const auto& t : fuzz::targets()) std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }

    std::string seeds, resources;
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seeds") == 0 && i + 1 < argc) {
            seeds = argv[++i];
        } else if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc) {
            resources = argv[++i];
        } else {
            collect(argv[i], "", inputs);
        }
    }
    if (!seeds.empty() && !resources.empty()) collectSeeds(seeds, resources, name, inputs);

    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A copy of exactly the input's size, so reading one byte past its end is caught.
        auto copy = std::make_unique<std::uint8_t[]>(bytes.size() + (bytes.empty() ? 1 : 0));
        std::memcpy(copy.get(), bytes.data(), bytes.size());
        target->body(copy.get(), bytes.size());
    }
    std::printf("replay %s: %zu inputs, no failure\n", name.c_str(), inputs.size());
    return inputs.empty() ? 1 : 0;
}
