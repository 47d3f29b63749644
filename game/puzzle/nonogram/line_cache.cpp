#include "game/puzzle/nonogram/line_cache.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The clue id's four bytes, the line's length in two (rows and columns of different
// lengths share clue ids, and their packed cells can look alike), then four cells a byte.
void pack(int clueId, std::span<const GECellState> line, std::string& out) {
    constexpr std::size_t kHead = 6;
    out.assign(kHead + (line.size() + 3) / 4, '\0');
    const auto id = static_cast<unsigned>(clueId);
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = static_cast<char>((id >> (8 * i)) & 0xFFu);
    }
    out[4] = static_cast<char>(line.size() & 0xFFu);
    out[5] = static_cast<char>((line.size() >> 8) & 0xFFu);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto bits = static_cast<unsigned>(line[i]) << (2 * (i % 4));
        out[kHead + i / 4] = static_cast<char>(static_cast<unsigned char>(out[kHead + i / 4]) | bits);
    }
}

std::uint64_t hashOf(std::string_view key) {
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(key)) | 1u;  // never 0, the free mark
}

}  // namespace

// The slot holding `key`, or the free slot where it would go.
std::size_t gcLineCache::slotOf(std::uint64_t hash, std::string_view key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(hash) & mask;
    while (true) {
        const Slot& slot = slots_[i];
        if (slot.hash == 0 || (slot.hash == hash && slot.keyBytes == key.size() &&
                               std::memcmp(bytes_.data() + slot.offset, key.data(), key.size()) == 0)) {
            return i;
        }
        i = (i + 1) & mask;
    }
}

gcLineCache::Lookup gcLineCache::find(int clueId, std::span<GECellState> line, std::string& key) const {
    pack(clueId, line, key);
    if (slots_.empty()) {
        return Lookup::Miss;
    }
    const Slot& slot = slots_[slotOf(hashOf(key), key)];
    if (slot.hash == 0) {
        return Lookup::Miss;
    }
    const unsigned char* entry = bytes_.data() + slot.offset + slot.keyBytes;
    if (entry[0] == 0) {
        return Lookup::Contradiction;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        line[i] = static_cast<GECellState>((entry[1 + i / 4] >> (2 * (i % 4))) & 3u);
    }
    return Lookup::Solved;
}

// Doubles the table, placing every entry again by its kept hash.
void gcLineCache::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.hash == 0) {
            continue;
        }
        std::size_t i = static_cast<std::size_t>(slot.hash) & mask;
        while (slots_[i].hash != 0) {
            i = (i + 1) & mask;
        }
        slots_[i] = slot;
    }
}

void gcLineCache::store(const std::string& key, bool fits, std::span<const GECellState> solved) {
    const std::size_t valueBytes = fits ? (solved.size() + 3) / 4 : 0;
    const std::size_t entryBytes = key.size() + 1 + valueBytes;
    // The table is kept at most half full; when the entries or a larger table would pass the
    // budget, everything is dropped and the table (already within the budget) reused.
    const bool crowded = (count_ + 1) * 2 > slots_.size();
    const std::size_t slotsAfter = crowded ? std::max<std::size_t>(1024, slots_.size() * 2) : slots_.size();
    if (!slots_.empty() && bytes_.size() + entryBytes + slotsAfter * sizeof(Slot) > budget_) {
        bytes_.clear();
        slots_.assign(slots_.size(), Slot{});
        count_ = 0;
    } else if (crowded) {
        grow();
    }
    const std::uint64_t hash = hashOf(key);
    Slot& slot = slots_[slotOf(hash, key)];
    if (slot.hash != 0) {
        return;  // already known
    }
    slot.hash = hash;
    slot.offset = static_cast<std::uint32_t>(bytes_.size());
    slot.keyBytes = static_cast<std::uint32_t>(key.size());
    bytes_.insert(bytes_.end(), key.begin(), key.end());
    bytes_.push_back(fits ? 1 : 0);
    const std::size_t valueAt = bytes_.size();
    bytes_.resize(valueAt + valueBytes, 0);
    for (std::size_t i = 0; fits && i < solved.size(); ++i) {
        bytes_[valueAt + i / 4] = static_cast<unsigned char>(bytes_[valueAt + i / 4] | (static_cast<unsigned>(solved[i]) << (2 * (i % 4))));
    }
    ++count_;
}
