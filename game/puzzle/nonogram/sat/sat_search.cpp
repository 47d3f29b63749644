#include "game/puzzle/nonogram/sat/sat_search.h"

#include <cadical.hpp>

#include <algorithm>
#include <cstdint>

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Counts the conflicts (one learned clause each) and stops the solver once they have cost the
// budget. Counting through the learner keeps the charge the same on every machine.
class Budget : public CaDiCaL::Learner, public CaDiCaL::Terminator {
public:
    explicit Budget(long long conflicts) : left_(conflicts) {}

    bool learning(int) override {
        ++used_;
        return false;
    }
    void learn(int) override {}
    bool terminate() override { return used_ >= left_; }

    long long used() const { return used_; }
    void setLeft(long long conflicts) { left_ = conflicts; }

private:
    long long left_;
    long long used_ = 0;
};

// Each line as the starts of its runs, in order encoding: `before(j, p)` says run j starts at
// or before cell p. Few variables (a run's possible starts, not every automaton state), and
// unit propagation pushes each run's earliest and latest start along the line as the left-
// and right-most placements do.
// - monotone: before(j, p) -> before(j, p + 1); a start no placement allows: before(j, p) ->
//   before(j, p - 1);
// - order: before(j + 1, p) -> before(j, p - length_j - 1);
// - a run covers a cell -> the cell is filled: before(j, c) and not before(j, c - length_j)
//   -> filled(c);
// - a filled cell lies in no gap: filled(c) -> not before(j, c - length_j) or before(j + 1, c)
//   for each gap j (and before the first run, after the last).
// Known cells are constants: clauses they satisfy are left out, literals they falsify dropped.
class Encoder {
public:
    Encoder(CaDiCaL::Solver& solver, const GG_RESIDUE& residue) : solver_(solver), residue_(residue) {
        cellVariables_.assign(at(residue.width * residue.height), 0);
        truth_ = next_++;
    }

    int cellVariable(int x, int y) const { return cellVariables_[at(x + residue_.width * y)]; }
    GECellState known(int x, int y) const { return (*residue_.cells)[at(x + residue_.width * y)]; }

    // The valid starts of each run of the line given its known cells; false when the line
    // cannot be completed. A line without open cells needs nothing.
    bool plan(const std::vector<int>& runs, int length, int fixed, bool isRow) {
        Plan line{runs, length, fixed, isRow, {}, {}};
        auto stateOf = [&](int p) { return isRow ? known(p, fixed) : known(fixed, p); };
        bool open = false;
        for (int p = 0; p < length; ++p) {
            open = open || stateOf(p) == GECellState::Unknown;
        }
        const int k = static_cast<int>(runs.size());
        // `after(j, p)`: whether runs j.. can be placed in cells [p, length); `upTo(j, p)`:
        // whether runs < j can be placed in cells [0, p) leaving its last cell not filled.
        // Counted as placements (a start is valid when some placement has it), which would
        // also give each cell's odds: phases from them were tried and cost 2-10 times the
        // conflicts of the solver's own first choices.
        const std::size_t stride = at(length) + 2;
        suffix_.assign((at(k) + 1) * stride, 0);
        prefix_.assign((at(k) + 1) * stride, 0);
        auto after = [&](int j, int p) -> double& { return suffix_[at(j) * stride + at(p)]; };
        auto upTo = [&](int j, int p) -> double& { return prefix_[at(j) * stride + at(p)]; };
        emptyBefore_.assign(at(length) + 1, 0);
        for (int p = 0; p < length; ++p) {
            emptyBefore_[at(p) + 1] = emptyBefore_[at(p)] + (stateOf(p) == GECellState::Empty ? 1 : 0);
        }
        auto canFill = [&](int a, int b) { return emptyBefore_[at(b)] == emptyBefore_[at(a)]; };
        auto notFilled = [&](int p) { return stateOf(p) != GECellState::Filled; };
        // Placements of runs after j once run j ends just before `end`.
        auto rest = [&](int j, int end) -> double {
            if (end == length) {
                return j == k - 1 ? 1 : 0;
            }
            return notFilled(end) ? after(j + 1, end + 1) : 0;
        };
        after(k, length) = 1;
        for (int p = length - 1; p >= 0; --p) {
            after(k, p) = notFilled(p) ? after(k, p + 1) : 0;
        }
        for (int j = k - 1; j >= 0; --j) {
            for (int p = length - 1; p >= 0; --p) {
                const int end = p + runs[at(j)];
                const double here = end <= length && canFill(p, end) ? rest(j, end) : 0;
                after(j, p) = here + (notFilled(p) ? after(j, p + 1) : 0);
            }
        }
        if (after(0, 0) <= 0) {
            return false;  // no placement fits the known cells
        }
        upTo(0, 0) = 1;
        for (int p = 1; p <= length; ++p) {
            upTo(0, p) = notFilled(p - 1) ? upTo(0, p - 1) : 0;
        }
        line.starts.assign(at(k), {});
        for (int j = 0; j < k; ++j) {
            const int run = runs[at(j)];
            for (int p = 0; p + run <= length; ++p) {
                const int end = p + run;
                if (upTo(j, p) <= 0 || !canFill(p, end)) {
                    continue;
                }
                const double ways = upTo(j, p) * rest(j, end);
                if (ways > 0) {
                    line.starts[at(j)].push_back(p);
                }
                if (end < length && notFilled(end)) {
                    upTo(j + 1, end + 1) += upTo(j, p);
                }
            }
            for (int p = 1; p <= length; ++p) {
                if (notFilled(p - 1)) {
                    upTo(j + 1, p) += upTo(j + 1, p - 1);
                }
            }
        }
        if (!open) {
            return true;
        }
        for (int p = 0; p < length; ++p) {
            if (stateOf(p) == GECellState::Unknown) {
                int& cell = cellVariables_[at(isRow ? p + residue_.width * fixed : fixed + residue_.width * p)];
                if (cell == 0) {
                    cell = next_++;
                }
            }
        }
        line.firstVariable.assign(at(k), 0);
        for (int j = 0; j < k; ++j) {
            const std::vector<int>& starts = line.starts[at(j)];
            const int span = starts.back() - starts.front();
            line.firstVariable[at(j)] = next_;
            next_ += span;  // before(j, p) for p in [first start, last start)
        }
        plans_.push_back(std::move(line));
        return true;
    }

    void emit() {
        solver_.reserve(next_ - 1);
        clause({truth_});
        for (const Plan& line : plans_) {
            emitLine(line);
        }
    }

    // The solver's first choices follow `answer`: its cells, and its runs' starts.
    void follow(const gcPicture& answer) {
        for (int y = 0; y < residue_.height; ++y) {
            for (int x = 0; x < residue_.width; ++x) {
                if (cellVariable(x, y) != 0) {
                    solver_.phase(answer.filled(x, y) ? cellVariable(x, y) : -cellVariable(x, y));
                }
            }
        }
        for (const Plan& line : plans_) {
            int j = 0;
            for (int p = 0; p < line.length && j < static_cast<int>(line.runs.size()); ++p) {
                const bool filled = line.isRow ? answer.filled(p, line.fixed) : answer.filled(line.fixed, p);
                const bool previous = p > 0 && (line.isRow ? answer.filled(p - 1, line.fixed) : answer.filled(line.fixed, p - 1));
                if (!filled || previous) {
                    continue;
                }
                // Run j starts at p: "starts at or before q" holds from p on.
                const std::vector<int>& starts = line.starts[at(j)];
                for (int q = starts.front(); q < starts.back(); ++q) {
                    const int variable = before(line, j, q);
                    solver_.phase(q >= p ? variable : -variable);
                }
                ++j;
            }
        }
    }

    void forbid(const gcPicture& answer) {
        std::vector<int> differs;
        for (int y = 0; y < residue_.height; ++y) {
            for (int x = 0; x < residue_.width; ++x) {
                if (known(x, y) == GECellState::Unknown) {
                    differs.push_back(answer.filled(x, y) ? -cellVariable(x, y) : cellVariable(x, y));
                }
            }
        }
        addClause(differs);
    }

    gcPicture answer() const {
        gcPicture picture(residue_.width, residue_.height);
        for (int y = 0; y < residue_.height; ++y) {
            for (int x = 0; x < residue_.width; ++x) {
                const int cell = cellVariable(x, y);
                picture.set(x, y, cell != 0 ? solver_.val(cell) > 0 : known(x, y) == GECellState::Filled);
            }
        }
        return picture;
    }

    long long clauses() const { return clauses_; }
    long long variables() const { return next_ - 1; }

private:
    struct Plan {
        std::vector<int> runs;
        int length;
        int fixed;
        bool isRow;
        std::vector<std::vector<int>> starts;  // valid starts of each run, ascending
        std::vector<int> firstVariable;        // of before(j, first start)
    };

    // The literal "run j starts at or before p": constant before the first valid start and
    // from the last one on.
    int before(const Plan& line, int j, int p) const {
        const std::vector<int>& starts = line.starts[at(j)];
        if (p < starts.front()) {
            return -truth_;
        }
        if (p >= starts.back()) {
            return truth_;
        }
        return line.firstVariable[at(j)] + (p - starts.front());
    }

    // The literal "cell p of the line is filled": a constant for a known cell.
    int filled(const Plan& line, int p) const {
        const int x = line.isRow ? p : line.fixed;
        const int y = line.isRow ? line.fixed : p;
        const GECellState state = known(x, y);
        if (state != GECellState::Unknown) {
            return state == GECellState::Filled ? truth_ : -truth_;
        }
        return cellVariable(x, y);
    }

    void emitLine(const Plan& line) {
        const int k = static_cast<int>(line.runs.size());
        for (int j = 0; j < k; ++j) {
            const std::vector<int>& starts = line.starts[at(j)];
            const int run = line.runs[at(j)];
            for (int p = starts.front(); p < starts.back(); ++p) {
                clause({-before(line, j, p), before(line, j, p + 1)});
            }
            for (std::size_t i = 1; i < starts.size(); ++i) {
                for (int p = starts[i - 1] + 1; p < starts[i]; ++p) {
                    clause({-before(line, j, p), before(line, j, p - 1)});
                }
            }
            if (j + 1 < k) {
                const std::vector<int>& next = line.starts[at(j + 1)];
                for (int p = next.front(); p < next.back(); ++p) {
                    clause({-before(line, j + 1, p), before(line, j, p - run - 1)});
                }
            }
            for (int c = starts.front(); c < starts.back() + run; ++c) {
                clause({-before(line, j, c), before(line, j, c - run), filled(line, c)});
            }
        }
        for (int c = 0; c < line.length; ++c) {
            const int cell = filled(line, c);
            if (cell == -truth_) {
                continue;
            }
            if (k == 0) {
                clause({-cell});
                continue;
            }
            clause({-cell, before(line, 0, c)});
            for (int j = 0; j + 1 < k; ++j) {
                clause({-cell, -before(line, j, c - line.runs[at(j)]), before(line, j + 1, c)});
            }
            clause({-cell, -before(line, k - 1, c - line.runs[at(k - 1)])});
        }
    }

    // Adds the clause without the constants: left out when one is true, shorter by each
    // false one.
    void clause(std::initializer_list<int> literals) {
        literals_.clear();
        for (int literal : literals) {
            if (literal == truth_) {
                return;
            }
            if (literal != -truth_) {
                literals_.push_back(literal);
            }
        }
        addClause(literals_);
    }
    void addClause(const std::vector<int>& literals) {
        for (int literal : literals) {
            solver_.add(literal);
        }
        solver_.add(0);
        ++clauses_;
    }

    CaDiCaL::Solver& solver_;
    const GG_RESIDUE& residue_;
    int next_ = 1;
    int truth_ = 0;
    long long clauses_ = 0;
    std::vector<int> cellVariables_;
    std::vector<double> prefix_;
    std::vector<double> suffix_;
    std::vector<int> emptyBefore_;
    std::vector<Plan> plans_;
    std::vector<int> literals_;
};

// One satisfiability search over the open cells of `residue`: answers are added until there
// are `wanted` or no other fits, within `maxWork`.
GG_RESIDUE_OUTCOME searchOnce(const GG_RESIDUE& residue, std::vector<gcPicture>& answers, long long maxWork,
                              std::size_t wanted = 2) {
    GG_RESIDUE_OUTCOME outcome;
    if (maxWork <= 0) {
        return outcome;
    }
    CaDiCaL::Solver solver;
    solver.set("quiet", 1);
    Encoder encoder(solver, residue);
    bool fits = true;
    for (int line = 0; line < residue.height + residue.width && fits; ++line) {
        fits = line < residue.height
                   ? encoder.plan((*residue.rows)[at(line)], residue.width, line, true)
                   : encoder.plan((*residue.columns)[at(line - residue.height)], residue.height,
                                  line - residue.height, false);
    }
    if (!fits) {
        outcome.finished = true;  // a line that cannot be completed: no further answer
        return outcome;
    }
    // About four clauses a variable: the set-up is not started when its cost alone would reach
    // the limit.
    if (4 * encoder.variables() * gcSatSearch::kStepsPerClause >= maxWork) {
        return outcome;
    }
    encoder.emit();
    outcome.work = encoder.clauses() * gcSatSearch::kStepsPerClause;
    for (const gcPicture& answer : answers) {
        encoder.forbid(answer);
    }
    // Another answer, when there is one, most often differs from a known one in a few cells
    // only: the solver's first choices follow the known answer.
    if (!answers.empty()) {
        encoder.follow(answers.front());
    }

    const long long perConflict =
        std::max(gcSatSearch::kMinStepsPerConflict, encoder.clauses() / gcSatSearch::kClausesPerStep);
    Budget budget(0);
    solver.connect_learner(&budget);
    solver.connect_terminator(&budget);
    outcome.finished = true;
    while (answers.size() < wanted) {
        const long long left = (maxWork - outcome.work) / perConflict;
        if (left <= 0) {
            outcome.finished = false;
            break;
        }
        budget.setLeft(budget.used() + left);
        const long long before = budget.used();
        const int found = solver.solve();
        outcome.work += (budget.used() - before) * perConflict;
        if (found == 20) {
            break;  // nothing else fits: the answers found are all there are
        }
        if (found != 10) {
            outcome.finished = false;
            break;
        }
        answers.push_back(encoder.answer());
        encoder.forbid(answers.back());
    }
    outcome.deadEnds = budget.used();
    solver.disconnect_terminator();
    solver.disconnect_learner();
    return outcome;
}

// Looks for a second answer that differs from the known one only inside a small window, window
// by window, each with every open cell outside it kept as the known answer has it. Such a
// search is tiny (only the lines through the window have open cells), and on pictures with
// countless answers one window or another nearly always holds a local change. True when it
// found one.
bool searchWindows(const GG_RESIDUE& residue, std::vector<gcPicture>& answers, long long maxWork,
                   GG_RESIDUE_OUTCOME& outcome) {
    constexpr int kSide = 10;
    constexpr int kStride = 5;
    const gcPicture known = answers.front();
    std::vector<GECellState> cells(residue.cells->size());
    for (int top = 0; top < residue.height; top += kStride) {
        for (int left = 0; left < residue.width; left += kStride) {
            bool open = false;
            for (int y = 0; y < residue.height; ++y) {
                for (int x = 0; x < residue.width; ++x) {
                    const std::size_t index = at(x + residue.width * y);
                    const bool inside = x >= left && x < left + kSide && y >= top && y < top + kSide;
                    cells[index] = (*residue.cells)[index];
                    if (cells[index] == GECellState::Unknown && !inside) {
                        cells[index] = known.filled(x, y) ? GECellState::Filled : GECellState::Empty;
                    }
                    open = open || cells[index] == GECellState::Unknown;
                }
            }
            if (!open) {
                continue;
            }
            if (outcome.work >= maxWork) {
                return false;
            }
            const GG_RESIDUE window{residue.width, residue.height, residue.rows, residue.columns, &cells};
            const GG_RESIDUE_OUTCOME tried = searchOnce(window, answers, maxWork - outcome.work);
            outcome.work += tried.work;
            outcome.deadEnds += tried.deadEnds;
            if (answers.size() == 2) {
                return true;
            }
            if (left + kSide >= residue.width) {
                break;
            }
        }
        if (top + kSide >= residue.height) {
            break;
        }
    }
    return false;
}

}  // namespace

GG_RESIDUE_OUTCOME gcSatSearch::decide(const GG_RESIDUE& residue, std::vector<gcPicture>& answers,
                                       long long maxWork) {
    GG_RESIDUE_OUTCOME outcome;
    auto add = [&](const GG_RESIDUE_OUTCOME& part) {
        outcome.work += part.work;
        outcome.deadEnds += part.deadEnds;
    };
    // From the clues alone, a first answer from the whole grid; the second is then sought
    // next to it, as with a known answer.
    if (answers.empty()) {
        const GG_RESIDUE_OUTCOME first = searchOnce(residue, answers, maxWork, 1);
        add(first);
        if (!first.finished || answers.empty()) {
            outcome.finished = first.finished;
            return outcome;
        }
    }
    if (answers.size() == 1 && searchWindows(residue, answers, outcome.work + (maxWork - outcome.work) / 4, outcome)) {
        outcome.finished = true;
        return outcome;
    }
    const GG_RESIDUE_OUTCOME whole = searchOnce(residue, answers, maxWork - outcome.work);
    outcome.work += whole.work;
    outcome.deadEnds += whole.deadEnds;
    outcome.finished = whole.finished;
    return outcome;
}
