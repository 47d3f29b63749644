#include "game/puzzle/nonogram/line_cache.h"

namespace {

// Four cells a byte, after the clue id's four bytes.
void pack(int clueId, std::span<const GECellState> line, std::string& out) {
    out.assign(4 + (line.size() + 3) / 4, '\0');
    const auto id = static_cast<unsigned>(clueId);
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((id >> (8 * i)) & 0xFFu);
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto bits = static_cast<unsigned>(line[i]) << (2 * (i % 4));
        out[4 + i / 4] = static_cast<char>(static_cast<unsigned char>(out[4 + i / 4]) | bits);
    }
}

}  // namespace

gcLineCache::Lookup gcLineCache::find(int clueId, std::span<GECellState> line, std::string& key) const {
    pack(clueId, line, key);
    const auto found = map_.find(key);
    if (found == map_.end()) {
        return Lookup::Miss;
    }
    const std::string& value = found->second;
    if (value.empty()) {
        return Lookup::Contradiction;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i / 4]);
        line[i] = static_cast<GECellState>((byte >> (2 * (i % 4))) & 3u);
    }
    return Lookup::Solved;
}

void gcLineCache::store(const std::string& key, bool fits, std::span<const GECellState> solved) {
    std::string value;
    if (fits) {
        pack(0, solved, value);
        value.erase(0, 4);
    }
    const std::size_t cost = key.size() + value.size() + 64;  // 64: node and string overhead
    if (bytes_ + cost > budget_) {
        map_.clear();
        bytes_ = 0;
    }
    if (map_.emplace(key, std::move(value)).second) {
        bytes_ += cost;
    }
}
