/*
 * Stores a play in progress as one space-separated string under kSavedPlayKey: the hash, elapsed
 * time, five counters and a cell string. readSavedPlay parses the fields in the order
 * writeSavedPlay writes them. It fills saved only when every field checks out, so a damaged record
 * leaves the caller's copy untouched; forgetSavedPlay blanks the record.
 */
#include "game/play/saved_play.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

namespace {

// Counters far beyond any level's: a larger one is a damaged file.
constexpr long kCounterLimit = 1000000;
constexpr float kTimeLimit = 1.0e7f;

// Reading into a long first lets negative or huge values be refused before the narrowing to int.
bool counter(std::istringstream& in, int& out) {
    long value = -1;
    if (!(in >> value) || value < 0 || value > kCounterLimit) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

bool readSavedPlay(const KCPropertyMap& record, GG_SAVED_PLAY& saved) {
    if (!record.contains(kSavedPlayKey)) return false;
    std::istringstream in(record.find(kSavedPlayKey).asString);
    GG_SAVED_PLAY read;
    // The hash must be exactly 16 characters; its contents are not checked.
    if (!(in >> read.fileHash) || read.fileHash.size() != 16) return false;
    if (!(in >> read.elapsed) || !std::isfinite(read.elapsed) || read.elapsed < 0.0f || read.elapsed > kTimeLimit) {
        return false;
    }
    if (!counter(in, read.errors) || !counter(in, read.hintsUsed) || !counter(in, read.hintsAvailable) ||
        !counter(in, read.hintsGranted) || !counter(in, read.money)) {
        return false;
    }
    if (!(in >> read.cells) || read.cells.empty()) return false;
    std::string rest;
    // Any token after the cells marks the record as damaged.
    if (in >> rest) return false;
    for (const char c : read.cells) {
        if (c != '.' && c != 'f' && c != 'x') return false;
    }
    saved = std::move(read);
    return true;
}

void writeSavedPlay(KCPropertyMap& record, const GG_SAVED_PLAY& saved) {
    char time[32];
    // Three decimals, so 12.34567 is written as 12.346 and reads back rounded.
    std::snprintf(time, sizeof time, "%.3f", static_cast<double>(saved.elapsed));
    record.setString(kSavedPlayKey, saved.fileHash + " " + time + " " + std::to_string(saved.errors) + " " +
                                        std::to_string(saved.hintsUsed) + " " + std::to_string(saved.hintsAvailable) +
                                        " " + std::to_string(saved.hintsGranted) + " " + std::to_string(saved.money) +
                                        " " + saved.cells);
}

bool forgetSavedPlay(KCPropertyMap& record) {
    // True only when there was something to clear. The key stays with an empty value, which
    // readSavedPlay refuses because the hash read fails.
    if (!record.contains(kSavedPlayKey) || record.find(kSavedPlayKey).asString.empty()) return false;
    record.setString(kSavedPlayKey, "");
    return true;
}
