// Remembered line-solver results, for probing and search.
//
// Probing tries every undecided cell both ways and the search repeats that at every guess,
// so the same line (same clues, same known cells) is solved again and again. The cache maps
// a line's clue list and known cells to what the line solver made of them: the solved cells,
// or "no placement fits". Lines with equal clues share entries, whatever their position.
// Entries are packed two bits a cell into one flat block, found through an open-addressing
// table, so a search that stores millions of lines makes no allocation per entry; when the
// cache would outgrow its budget it starts afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/nonogram/cell_state.h"

class gcLineCache {
public:
    explicit gcLineCache(std::size_t budgetBytes = 64u << 20) : budget_(budgetBytes) {}

    enum class Lookup { Miss, Solved, Contradiction };

    // `clueId` names the clue list (equal lists, equal ids). On `Solved` the line is
    // replaced by the remembered result. `key` is scratch space the caller reuses.
    Lookup find(int clueId, std::span<GECellState> line, std::string& key) const;

    // Remembers the result for the line `key` was built from by the last `find`;
    // `solved` is ignored when `fits` is false.
    void store(const std::string& key, bool fits, std::span<const GECellState> solved);

    std::size_t size() const { return count_; }

private:
    // Open addressing over one flat table; the entries' bytes (key, a fits flag, the packed
    // result) sit one after another in `bytes_`, so storing allocates nothing per entry.
    struct Slot {
        std::uint64_t hash = 0;  // 0: free
        std::uint32_t offset = 0;
        std::uint32_t keyBytes = 0;
    };

    std::size_t slotOf(std::uint64_t hash, std::string_view key) const;
    void grow();

    std::vector<Slot> slots_;
    std::vector<unsigned char> bytes_;
    std::size_t count_ = 0;
    std::size_t budget_;
};
