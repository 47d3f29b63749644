#include "game/puzzle/nonogram/line_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A line of `length` cells made from `seed`, every state present.
std::vector<GECellState> lineOf(std::uint32_t seed, std::size_t length) {
    std::vector<GECellState> line(length);
    for (GECellState& cell : line) {
        seed = seed * 1664525u + 1013904223u;
        cell = static_cast<GECellState>((seed >> 16) % 3);
    }
    return line;
}

// What the "solver" made of a line: here simply every unknown cell filled, so each stored
// result differs from its key and is easy to check.
std::vector<GECellState> resultOf(std::vector<GECellState> line) {
    for (GECellState& cell : line) {
        cell = cell == GECellState::Unknown ? GECellState::Filled : cell;
    }
    return line;
}

TEST(LineCache, GivesBackWhatWasStoredUnderTheSameCluesAndCells) {
    gcLineCache cache;
    std::string key;
    // Lengths around the four-cells-a-byte packing, and many entries so the table grows.
    const std::size_t lengths[] = {1, 3, 4, 5, 8, 9, 200};
    for (std::uint32_t i = 0; i < 6000; ++i) {
        std::vector<GECellState> line = lineOf(i, lengths[i % 7]);
        ASSERT_EQ(cache.find(static_cast<int>(i), line, key), gcLineCache::Lookup::Miss);
        cache.store(key, i % 11 != 0, resultOf(line));
    }
    EXPECT_EQ(cache.size(), 6000u);
    for (std::uint32_t i = 0; i < 6000; ++i) {
        const std::vector<GECellState> original = lineOf(i, lengths[i % 7]);
        std::vector<GECellState> line = original;
        const gcLineCache::Lookup found = cache.find(static_cast<int>(i), line, key);
        if (i % 11 == 0) {
            ASSERT_EQ(found, gcLineCache::Lookup::Contradiction) << i;
            EXPECT_EQ(line, original) << "a contradiction leaves the line alone";
        } else {
            ASSERT_EQ(found, gcLineCache::Lookup::Solved) << i;
            EXPECT_EQ(line, resultOf(original)) << i;
        }
        // The same cells under other clues are another line.
        line = original;
        EXPECT_EQ(cache.find(static_cast<int>(i) + 6000, line, key), gcLineCache::Lookup::Miss);
    }
}

// A row and a column with equal clues share an id; when the grid is 13 x 14 their open
// lines pack into the same bytes, and a run of 7 forces a cell in 13 cells but not in 14.
TEST(LineCache, LinesOfDifferentLengthsNeverShareAnEntry) {
    gcLineCache cache;
    std::string key;
    std::vector<GECellState> row(13, GECellState::Unknown);
    ASSERT_EQ(cache.find(0, row, key), gcLineCache::Lookup::Miss);
    cache.store(key, true, resultOf(row));
    std::vector<GECellState> column(14, GECellState::Unknown);
    EXPECT_EQ(cache.find(0, column, key), gcLineCache::Lookup::Miss);
    EXPECT_EQ(column, std::vector<GECellState>(14, GECellState::Unknown));
}

TEST(LineCache, StartsAfreshWhenFullAndNeverAnswersWrong) {
    gcLineCache cache(64u << 10);
    std::string key;
    for (std::uint32_t i = 0; i < 3000; ++i) {
        std::vector<GECellState> line = lineOf(i, 40);
        cache.find(1, line, key);
        cache.store(key, true, resultOf(line));
    }
    EXPECT_LT(cache.size(), 1000u);
    EXPECT_GT(cache.size(), 100u) << "the table must not be dropped at every store";
    int remembered = 0;
    for (std::uint32_t i = 0; i < 3000; ++i) {
        const std::vector<GECellState> original = lineOf(i, 40);
        std::vector<GECellState> line = original;
        if (cache.find(1, line, key) == gcLineCache::Lookup::Solved) {
            ++remembered;
            ASSERT_EQ(line, resultOf(original)) << i;
        } else {
            EXPECT_EQ(line, original);
        }
    }
    EXPECT_EQ(remembered, static_cast<int>(cache.size())) << "the latest entries are kept";
}

}  // namespace
