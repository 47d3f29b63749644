/*
 * Backs the fuzz targets with three pieces: a registry filled from static initialisers, a
 * per-process scratch folder created on first use and removed at exit, and a reader that unpacks
 * kezlzo images through the packed-file reader before a target sees them. scratchFile and
 * readAsStored both go through scratchFolder, so the folder exists before any write.
 */
#include "fuzz_target.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/packed_file.h"

namespace fuzz {

namespace {

// A function-local static, so registrations made from other files' static initialisers find it
// constructed whatever the initialisation order.
std::vector<Target>& table() {
    static std::vector<Target> all;
    return all;
}

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder(), ignored);
}

}  // namespace

bool registerTarget(const char* name, Body body) {
    table().push_back({name, body});
    return true;
}

const std::vector<Target>& targets() { return table(); }

const std::string& scratchFolder() {
    // Kept on the heap for the whole run: removeScratch runs at exit, after static strings
    // are gone.
    static const std::string* folder = [] {
        std::string base = std::filesystem::temp_directory_path().string() + "/tessalune-fuzz-XXXXXX";
        // mkdtemp replaces the XXXXXX suffix in place, which is why the string's writable buffer
        // is passed.
        if (mkdtemp(base.data()) == nullptr) {
            std::perror("fuzz: cannot make a scratch folder");
            std::abort();
        }
        auto* kept = new std::string(base);
        std::atexit(removeScratch);
        return kept;
    }();
    return *folder;
}

std::string scratchFile(const std::uint8_t* data, std::size_t size, std::string_view name) {
    std::string path = scratchFolder() + "/" + std::string(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror("fuzz: cannot write the scratch file");
        std::abort();
    }
    // A zero size skips fwrite and leaves an empty file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}

std::optional<std::string> readAsStored(const std::uint8_t* data, std::size_t size) {
    if (!KEZ::isKezlzo(data, size)) return std::string(reinterpret_cast<const char*>(data), size);
    KCPackedFile file;
    if (!file.open(scratchFile(data, size, "stored"))) return std::nullopt;
    std::string bytes(file.size(), '\0');
    if (!file.read(reinterpret_cast<std::uint8_t*>(bytes.data()))) return std::nullopt;
    return bytes;
}

}  // namespace fuzz
