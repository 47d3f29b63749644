// Remembered line-solver results, for probing and search.
//
// Probing tries every undecided cell both ways and the search repeats that at every guess,
// so the same line (same clues, same known cells) is solved again and again. The cache maps
// a line's clue list and known cells to what the line solver made of them: the solved cells,
// or "no placement fits". Lines with equal clues share entries, whatever their position.
// Entries are packed two bits a cell; when the cache outgrows its budget it starts afresh.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <unordered_map>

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

    std::size_t size() const { return map_.size(); }

private:
    std::unordered_map<std::string, std::string> map_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
};
