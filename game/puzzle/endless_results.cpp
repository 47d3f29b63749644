/*
 * Keeps endless-play results per size and band in a map keyed by width, height and band, and reads
 * and writes them as one text value per key. Keys and values are checked on load, so an unreadable
 * entry is skipped rather than kept.
 */
#include "game/puzzle/endless_results.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/property_map.h"

namespace {

// "10x10.easy" into its parts; false for anything else.
bool parseKey(const std::string& text, int& width, int& height, GEDifficultyBand& band) {
    const std::size_t cross = text.find('x');
    const std::size_t dot = text.find('.');
    // For "10x10.easy", the 'x' is at 2 and the '.' at 5; the width must end exactly at the 'x'
    // and the height at the '.'.
    if (cross == std::string::npos || dot == std::string::npos || dot < cross) return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + cross) return false;
    const long h = std::strtol(text.c_str() + cross + 1, &end, 10);
    if (end != text.c_str() + dot) return false;
    if (w < 1 || h < 1 || w > 1000 || h > 1000) return false;
    if (!parseBand(std::string_view(text).substr(dot + 1), band)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

std::string gcEndlessResults::key(int width, int height, GEDifficultyBand band) {
    return std::to_string(width) + "x" + std::to_string(height) + "." + bandName(band);
}

GG_ENDLESS_RESULT gcEndlessResults::result(int width, int height, GEDifficultyBand band) const {
    const auto found = results_.find(Key{width, height, band});
    return found != results_.end() ? found->second : GG_ENDLESS_RESULT{};
}

bool gcEndlessResults::addSolved(int width, int height, GEDifficultyBand band, float seconds, int stars) {
    // The negated comparison also refuses a NaN time.
    if (width < 1 || height < 1 || !(seconds >= 0.0f) || stars < 0) return false;
    GG_ENDLESS_RESULT& entry = results_[Key{width, height, band}];
    // A new entry starts with solved 0, so its first time is always kept as the best.
    if (entry.solved == 0 || seconds < entry.bestTime) entry.bestTime = seconds;
    ++entry.solved;
    entry.stars += stars;
    return true;
}

void gcEndlessResults::load(const KCPropertyMap& record) {
    results_.clear();
    for (const auto& [text, property] : record) {
        int width = 0;
        int height = 0;
        GEDifficultyBand band = GEDifficultyBand::Easy;
        if (!parseKey(text, width, height, band)) continue;
        std::istringstream in(property.asString);
        GG_ENDLESS_RESULT entry;
        double time = 0.0;
        if (!(in >> entry.solved >> time >> entry.stars)) continue;
        // A result must have at least one solve, no negative stars and a finite, non-negative
        // time.
        if (entry.solved < 1 || entry.stars < 0 || !std::isfinite(time) || time < 0.0) continue;
        entry.bestTime = static_cast<float>(time);
        results_[Key{width, height, band}] = entry;
    }
}

void gcEndlessResults::save(KCPropertyMap& record) const {
    for (const auto& [at, entry] : results_) {
        const auto& [width, height, band] = at;
        char text[64];
        // The best time is written with two decimals, so 61.5 seconds is stored as "61.50" and
        // reloads rounded to hundredths.
        std::snprintf(text, sizeof text, "%d %.2f %d", entry.solved, static_cast<double>(entry.bestTime), entry.stars);
        record.setString(key(width, height, band), text);
    }
}
