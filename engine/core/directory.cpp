/*
 * Wraps std::filesystem with error codes, so a missing or unreadable path yields an empty result
 * or false instead of throwing. Both listings share one filtered and sorted directory walk.
 * fileMagic reads at most four leading bytes.
 */
#include "engine/core/directory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace KEZ {
namespace {

// Only ASCII letters fold; other bytes, UTF-8 sequences included, must match exactly.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A suffix longer than the name never matches, so the name "xml" does not match ".xml".
bool endsWithNoCase(const std::string& name, const std::string& suffix) {
    if (suffix.size() > name.size()) {
        return false;
    }
    const std::size_t offset = name.size() - suffix.size();
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (lowerAscii(name[offset + i]) != lowerAscii(suffix[i])) {
            return false;
        }
    }
    return true;
}

template <typename Keep>
std::vector<std::string> listIf(const std::string& folder, Keep keep) {
    std::vector<std::string> names;
    std::error_code ec;
    // An empty folder means the current directory. When the folder cannot be opened, ec is set and
    // the loop below never runs.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    // Incrementing with an error code ends the walk at the first failure, and the names collected
    // so far are kept.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (keep(*it)) {
            names.push_back(it->path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> listFiles(const std::string& folder, const std::string& extension) {
    std::string suffix = extension;
    // Adds the dot so "xml" matches "a.xml" but not "axml".
    if (!suffix.empty() && suffix.front() != '.') {
        suffix.insert(suffix.begin(), '.');
    }
    return listIf(folder, [&](const fs::directory_entry& entry) {
        std::error_code ec;
        if (!entry.is_regular_file(ec)) {
            return false;
        }
        return suffix.empty() || endsWithNoCase(entry.path().filename().string(), suffix);
    });
}

std::vector<std::string> listFolders(const std::string& folder) {
    // directory_iterator never yields "." or "..".
    return listIf(folder, [](const fs::directory_entry& entry) {
        std::error_code ec;
        return entry.is_directory(ec);
    });
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by the final state, not by ec, so a path that was already a folder also
    // returns true.
    return isDirectory(path);
}

bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

FileMagic fileMagic(const std::string& path) {
    unsigned char head[4] = {};
    std::size_t got = 0;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        got = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
    }
    // The zip test needs only three bytes, so a three-byte file can match it; the other signatures
    // need all four.
    if (got >= 3 && head[0] == 'P' && head[1] == 'K' && head[2] == 3) {
        return FileMagic::zip;
    }
    if (got == 4 && std::memcmp(head, "Rar!", 4) == 0) {
        return FileMagic::rar;
    }
    if (got == 4 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') {
        return FileMagic::png;
    }
    return FileMagic::none;
}

}  // namespace KEZ
