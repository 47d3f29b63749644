#include "game/puzzle/nonogram/line_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <random>
#include <string>
#include <vector>

namespace {

// '?' unknown, '#' filled, '.' empty.
std::vector<GECellState> cellsOf(const std::string& text) {
    std::vector<GECellState> cells;
    for (char c : text) {
        cells.push_back(c == '#' ? GECellState::Filled : c == '.' ? GECellState::Empty : GECellState::Unknown);
    }
    return cells;
}

std::string textOf(const std::vector<GECellState>& cells) {
    std::string text;
    for (GECellState cell : cells) {
        text += cell == GECellState::Filled ? '#' : cell == GECellState::Empty ? '.' : '?';
    }
    return text;
}

struct LineCase {
    std::vector<int> runs;
    std::string before;
    std::string after;  // empty: the line is contradictory
};

TEST(LineSolver, ForcesExactlyWhatEveryPlacementAgreesOn) {
    const LineCase cases[] = {
        {{3}, "?????", "??#??"},            // overlap of left-most and right-most
        {{}, "?????", "....."},             // the clue 0 line
        {{1, 1}, "???", "#.#"},             // exact fit
        {{2, 1}, "?????", "?#???"},
        {{2}, "#????", "##..."},            // anchored at the edge
        {{1}, "?#?", ".#."},                // run complete, rest empty
        {{1, 2}, "??.???", "??.?#?"},
        {{3, 1}, "???.????", "###.????"},   // the 3 cannot go after the gap: no room for the 1
        {{2, 2}, "?#??#?", "?#??#?"},       // three placements, no cell agrees in all
        {{1, 1, 1}, "?#?????", ".#.????"},  // only the first run can reach cell 1
        {{4}, "??.?????", "...?###?"},      // cannot fit before the gap
        {{5}, "?????", "#####"},
    };
    gcLineSolver solver;
    for (const LineCase& c : cases) {
        std::vector<GECellState> line = cellsOf(c.before);
        ASSERT_TRUE(solver.solve(c.runs, line)) << c.before;
        EXPECT_EQ(textOf(line), c.after) << "runs of " << c.runs.size() << " on " << c.before;
    }
}

TEST(LineSolver, ReportsContradictionsAndLeavesTheLineAlone) {
    const LineCase cases[] = {
        {{3}, "?.?.?", ""},      // no stretch of three
        {{}, "??#", ""},         // clue 0 with a filled cell
        {{1}, "#?#", ""},        // two filled cells, one run of one
        {{2, 2}, "????", ""},    // needs five cells
        {{2}, "..", ""},
    };
    gcLineSolver solver;
    for (const LineCase& c : cases) {
        std::vector<GECellState> line = cellsOf(c.before);
        EXPECT_FALSE(solver.solve(c.runs, line)) << c.before;
        EXPECT_EQ(textOf(line), c.before);
    }
}

TEST(LineSolver, TellsWhenALineNeedsMoreThanSimpleOverlap) {
    struct Case {
        std::vector<int> runs;
        std::string before;
        std::string after;
        bool beyondOverlap;
    };
    const Case cases[] = {
        {{3}, "?????", "??#??", false},          // overlap of left-most and right-most
        {{1, 1, 1}, "?#?????", ".#.????", false},  // pushed runs leave cells 0 and 2 unreached
        {{}, "???", "...", false},
        {{2}, "??.?.??", "??...??", true},       // within reach, but no placement covers cell 3
        {{1, 3}, "??#???", "#.###.", false},     // one placement left: both pushes agree
    };
    gcLineSolver solver;
    for (const Case& c : cases) {
        std::vector<GECellState> line = cellsOf(c.before);
        bool beyond = !c.beyondOverlap;
        ASSERT_TRUE(solver.solve(c.runs, line, &beyond)) << c.before;
        EXPECT_EQ(textOf(line), c.after) << c.before;
        EXPECT_EQ(beyond, c.beyondOverlap) << c.before;
    }
}

// Every filling of a short line that matches the known cells and the runs, by enumeration:
// the cells all of them agree on are the forced ones; the share that fills the first cell
// is what the counting reports; a drawn placement is always one of them.
TEST(LineSolver, AgreesWithEnumerationOnRandomLines) {
    std::mt19937 random(7);
    gcLineSolver solver;
    for (int trial = 0; trial < 1500; ++trial) {
        const int n = 1 + static_cast<int>(random() % 10);
        // Runs of a random filling, so most trials have placements.
        std::vector<int> runs;
        int run = 0;
        for (int i = 0; i <= n; ++i) {
            if (i < n && random() % 2 == 0) {
                ++run;
            } else if (run > 0) {
                runs.push_back(run);
                run = 0;
            }
        }
        if (trial % 5 == 0 && !runs.empty()) {
            ++runs.back();  // sometimes too long to fit with the known cells
        }
        std::string before;
        for (int i = 0; i < n; ++i) {
            const unsigned pick = random() % 6;
            before += pick == 0 ? '#' : pick == 1 ? '.' : '?';
        }
        int seen = 0;
        int leading = 0;
        std::vector<unsigned> fillings;
        unsigned canFill = 0;
        unsigned canClear = 0;
        for (unsigned mask = 0; mask < (1u << n); ++mask) {
            std::vector<int> found;
            int length = 0;
            bool matches = true;
            for (int i = 0; i <= n && matches; ++i) {
                const bool on = i < n && ((mask >> i) & 1u);
                if (i < n && ((before[static_cast<std::size_t>(i)] == '#' && !on) ||
                              (before[static_cast<std::size_t>(i)] == '.' && on))) {
                    matches = false;
                } else if (on) {
                    ++length;
                } else if (length > 0) {
                    found.push_back(length);
                    length = 0;
                }
            }
            if (matches && found == runs) {
                ++seen;
                leading += static_cast<int>(mask & 1u);
                fillings.push_back(mask);
                canFill |= mask;
                canClear |= ~mask;
            }
        }
        const double share = solver.leadingFillShare(runs, cellsOf(before));
        EXPECT_NEAR(share, seen > 0 ? static_cast<double>(leading) / seen : -1.0, 1e-9) << before;
        std::vector<double> odds;
        for (int i = 0; i < n; ++i) {
            odds.push_back(0.2 + static_cast<double>(random() % 50) / 10.0);
        }
        std::vector<GECellState> drawn = cellsOf(before);
        std::uint32_t state = static_cast<std::uint32_t>(trial);
        ASSERT_EQ(solver.samplePlacement(runs, drawn, odds, state), seen > 0) << before;
        if (seen == 0) {
            EXPECT_EQ(textOf(drawn), before) << "a line that cannot be placed stays as it was";
        } else {
            unsigned mask = 0;
            for (int i = 0; i < n; ++i) {
                ASSERT_NE(drawn[static_cast<std::size_t>(i)], GECellState::Unknown);
                mask |= drawn[static_cast<std::size_t>(i)] == GECellState::Filled ? 1u << i : 0u;
            }
            EXPECT_NE(std::find(fillings.begin(), fillings.end(), mask), fillings.end()) << textOf(drawn);
        }
        std::vector<GECellState> line = cellsOf(before);
        const bool fits = solver.solve(runs, line);
        ASSERT_EQ(fits, seen > 0) << before;
        if (!fits) {
            continue;
        }
        std::string expected;
        for (int i = 0; i < n; ++i) {
            const bool fill = (canFill >> i) & 1u;
            const bool clear = (canClear >> i) & 1u;
            expected += fill && clear ? '?' : fill ? '#' : '.';
        }
        ASSERT_EQ(textOf(line), expected) << "from " << before << " with " << runs.size() << " runs";
    }
}

// Draws follow the odds: with one run of 1 in three cells whose odds are 8 : 1 : 1, the
// first cell is drawn about 80% of the time, and every placement turns up; known cells are
// kept.
TEST(LineSolver, DrawsPlacementsInProportionToTheirOdds) {
    gcLineSolver solver;
    const std::vector<int> runs = {1};
    const std::vector<double> odds = {8.0, 1.0, 1.0};
    std::uint32_t state = 1;
    int counts[3] = {0, 0, 0};
    for (int draw = 0; draw < 2000; ++draw) {
        std::vector<GECellState> line = cellsOf("???");
        ASSERT_TRUE(solver.samplePlacement(runs, line, odds, state));
        const std::string text = textOf(line);
        ASSERT_TRUE(text == "#.." || text == ".#." || text == "..#") << text;
        ++counts[text.find('#')];
    }
    EXPECT_GT(counts[0], 1500);
    EXPECT_LT(counts[0], 1700);
    EXPECT_GT(counts[1], 100);
    EXPECT_GT(counts[2], 100);

    std::vector<GECellState> line = cellsOf("?.??#?");
    const std::vector<double> even(6, 1.0);
    ASSERT_TRUE(solver.samplePlacement(std::vector<int>{1, 2}, line, even, state));
    const std::string text = textOf(line);
    EXPECT_TRUE(text == "#..##." || text == "#...##" || text == "..#.##") << text;
}

}  // namespace
