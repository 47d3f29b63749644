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

// One line as its clue's automaton. The pattern is the runs with one empty cell between
// neighbours; state j has matched the pattern's first j cells. Empty cells may repeat at the
// start, after a run's gap and at the end (`loops`).
class LineAutomaton {
public:
    explicit LineAutomaton(const std::vector<int>& runs) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (i > 0) {
                pattern_.push_back(0);
            }
            pattern_.insert(pattern_.end(), at(runs[i]), 1);
        }
    }

    int last() const { return static_cast<int>(pattern_.size()); }
    bool loops(int state) const { return state == 0 || state == last() || pattern_[at(state - 1)] == 0; }

    // The cell value read on the step from `state - 1` into `state`.
    int readInto(int state) const { return pattern_[at(state - 1)]; }

    // The state after reading `value` (0 empty, 1 filled) in `state`, or -1.
    int next(int state, int value) const {
        if (state < last() && pattern_[at(state)] == value) {
            return state + 1;
        }
        return value == 0 && loops(state) ? state : -1;
    }

private:
    std::vector<char> pattern_;
};

class Encoder {
public:
    Encoder(CaDiCaL::Solver& solver, const GG_RESIDUE& residue, bool backwards)
        : solver_(solver), residue_(residue), backwards_(backwards) {
        cellVariables_.assign(at(residue.width * residue.height), 0);
        truth_ = next_++;
    }

    // The cell's variable, 0 when no line needed one (the cell is known).
    int cellVariable(int x, int y) const { return cellVariables_[at(x + residue_.width * y)]; }
    GECellState known(int x, int y) const { return (*residue_.cells)[at(x + residue_.width * y)]; }

    // Gives every state of the line's open stretch (first to last open cell) that can lie on an
    // accepted path a variable; false when the line cannot be completed from its known cells.
    // A line without open cells needs none. Clauses come later (`emit`), once the solver knows
    // how many variables to make room for: growing its tables variable by variable costs a
    // large problem a good share of its set-up.
    bool plan(const std::vector<int>& runs, int length, int fixed, bool isRow) {
        Plan line{LineAutomaton(runs), length, fixed, isRow, 0, -1, {}};
        const LineAutomaton& automaton = line.automaton;
        const int states = automaton.last() + 1;
        auto stateOf = [&](int p) { return isRow ? known(p, fixed) : known(fixed, p); };
        auto allowed = [&](int p, int value) {
            const GECellState state = stateOf(p);
            return state == GECellState::Unknown || (state == GECellState::Filled) == (value == 1);
        };

        // Which states can lie on an accepted path: reachable from the start and able to reach
        // the end, given the known cells.
        const std::size_t layer = at(states);
        reach_.assign(at(length + 1) * layer, 0);
        auto live = [&](int p, int state) -> char& { return reach_[at(p) * layer + at(state)]; };
        live(0, 0) = 1;
        for (int p = 0; p < length; ++p) {
            for (int state = 0; state < states; ++state) {
                if (live(p, state) == 0) {
                    continue;
                }
                for (int value = 0; value < 2; ++value) {
                    const int to = automaton.next(state, value);
                    if (to >= 0 && allowed(p, value)) {
                        live(p + 1, to) = 1;
                    }
                }
            }
        }
        if (live(length, states - 1) == 0) {
            return false;
        }
        back_.assign(reach_.size(), 0);
        auto ends = [&](int p, int state) -> char& { return back_[at(p) * layer + at(state)]; };
        ends(length, states - 1) = 1;
        for (int p = length - 1; p >= 0; --p) {
            for (int state = 0; state < states; ++state) {
                if (live(p, state) == 0) {
                    continue;
                }
                for (int value = 0; value < 2; ++value) {
                    const int to = automaton.next(state, value);
                    if (to >= 0 && allowed(p, value) && ends(p + 1, to) != 0) {
                        ends(p, state) = 1;
                    }
                }
            }
        }

        line.first = length;
        for (int p = 0; p < length; ++p) {
            if (stateOf(p) == GECellState::Unknown) {
                line.first = std::min(line.first, p);
                line.last = p;
            }
        }
        if (line.last < 0) {
            return true;  // complete, and it fits
        }
        // A variable per live state from the open stretch's start to the boundary after its
        // end; a boundary with one live state holds a state that is certain.
        line.variables.assign(reach_.size(), 0);
        for (int p = line.first; p <= line.last + 1; ++p) {
            int count = 0;
            for (int state = 0; state < states; ++state) {
                count += live(p, state) != 0 && ends(p, state) != 0 ? 1 : 0;
            }
            for (int state = 0; state < states; ++state) {
                if (live(p, state) != 0 && ends(p, state) != 0) {
                    line.variables[at(p) * layer + at(state)] = count == 1 ? truth_ : next_++;
                }
            }
        }
        for (int p = line.first; p <= line.last; ++p) {
            int& cell = cellVariables_[at(isRow ? p + residue_.width * fixed : fixed + residue_.width * p)];
            if (cell == 0) {
                cell = next_++;
            }
        }
        plans_.push_back(std::move(line));
        return true;
    }

    // The clauses of every planned line.
    void emit() {
        solver_.reserve(next_ - 1);
        clause({truth_});
        for (int y = 0; y < residue_.height; ++y) {
            for (int x = 0; x < residue_.width; ++x) {
                if (cellVariable(x, y) != 0 && known(x, y) != GECellState::Unknown) {
                    clause({known(x, y) == GECellState::Filled ? cellVariable(x, y) : -cellVariable(x, y)});
                }
            }
        }
        for (const Plan& line : plans_) {
            emitLine(line);
        }
        plans_.clear();
    }

    // Forbids the answer on the open cells.
    void forbid(const gcPicture& answer) {
        std::vector<int> differs;
        for (int y = 0; y < residue_.height; ++y) {
            for (int x = 0; x < residue_.width; ++x) {
                if (known(x, y) == GECellState::Unknown) {
                    differs.push_back(answer.filled(x, y) ? -cellVariable(x, y) : cellVariable(x, y));
                }
            }
        }
        clause(differs);
    }

    // The answer in the solver's model.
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
        LineAutomaton automaton;
        int length;
        int fixed;
        bool isRow;
        int first;  // the open stretch
        int last;
        std::vector<int> variables;  // per (cell boundary, state), 0 where the state cannot be
    };

    void emitLine(const Plan& line) {
        const LineAutomaton& automaton = line.automaton;
        const int states = automaton.last() + 1;
        const std::size_t layer = at(states);
        auto variable = [&](int p, int state) { return line.variables[at(p) * layer + at(state)]; };
        // The stretch starts in one of its live states.
        from_.clear();
        for (int state = 0; state < states; ++state) {
            if (variable(line.first, state) != 0) {
                from_.push_back(variable(line.first, state));
            }
        }
        clause(from_);
        for (int p = line.first; p <= line.last; ++p) {
            const int cell = line.isRow ? cellVariable(p, line.fixed) : cellVariable(line.fixed, p);
            // Forwards: a state and a cell value lead to the next state, or cannot be.
            for (int state = 0; state < states; ++state) {
                const int here = variable(p, state);
                if (here == 0) {
                    continue;
                }
                for (int value = 0; value < 2; ++value) {
                    const int literal = value == 1 ? cell : -cell;
                    const int to = automaton.next(state, value);
                    const int there = to >= 0 ? variable(p + 1, to) : 0;
                    if (there != 0) {
                        clause({-here, -literal, there});
                    } else {
                        clause({-here, -literal});
                    }
                }
            }
            // Backwards: a state is entered from one of its live predecessors, by its value.
            for (int state = 0; state < states && backwards_; ++state) {
                const int there = variable(p + 1, state);
                if (there == 0 || there == truth_) {
                    continue;
                }
                const int advanced = state > 0 ? variable(p, state - 1) : 0;
                const int stayed = automaton.loops(state) ? variable(p, state) : 0;
                from_.assign(1, -there);
                if (advanced != 0) {
                    from_.push_back(advanced);
                    clause({-there, -advanced, automaton.readInto(state) == 1 ? cell : -cell});
                }
                if (stayed != 0) {
                    from_.push_back(stayed);
                    clause({-there, -stayed, -cell});
                }
                clause(from_);
            }
        }
    }

    void clause(std::initializer_list<int> literals) {
        for (int literal : literals) {
            solver_.add(literal);
        }
        solver_.add(0);
        ++clauses_;
    }
    void clause(const std::vector<int>& literals) {
        for (int literal : literals) {
            solver_.add(literal);
        }
        solver_.add(0);
        ++clauses_;
    }

    CaDiCaL::Solver& solver_;
    const GG_RESIDUE& residue_;
    bool backwards_;
    int next_ = 1;
    int truth_ = 0;
    long long clauses_ = 0;
    std::vector<int> cellVariables_;
    std::vector<char> reach_;
    std::vector<char> back_;
    std::vector<Plan> plans_;
    std::vector<int> from_;
};

// One satisfiability search over the open cells of `residue`: answers are added until there
// are two or no other fits, within `maxWork`.
GG_RESIDUE_OUTCOME searchOnce(const GG_RESIDUE& residue, bool backwardClauses, std::vector<gcPicture>& answers,
                              long long maxWork) {
    GG_RESIDUE_OUTCOME outcome;
    if (maxWork <= 0) {
        return outcome;
    }
    CaDiCaL::Solver solver;
    solver.set("quiet", 1);
    // Stable mode (target phases, rare restarts) from the first conflict: it keeps close to
    // the phases given below, which is where a second answer usually lies; the default
    // switches to it only after a thousand conflicts, most of the time spent on large grids.
    solver.set("stabilizeonly", 1);
    Encoder encoder(solver, residue, backwardClauses);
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
    // Two clauses a variable: the set-up is not started when its cost alone would reach the
    // limit.
    if (2 * encoder.variables() * gcSatSearch::kStepsPerClause >= maxWork) {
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
        for (int y = 0; y < residue.height; ++y) {
            for (int x = 0; x < residue.width; ++x) {
                const int cell = encoder.cellVariable(x, y);
                if (cell != 0) {
                    solver.phase(answers.front().filled(x, y) ? cell : -cell);
                }
            }
        }
    }

    const long long perConflict =
        std::max(gcSatSearch::kMinStepsPerConflict, encoder.clauses() / gcSatSearch::kClausesPerStep);
    Budget budget(0);
    solver.connect_learner(&budget);
    solver.connect_terminator(&budget);
    outcome.finished = true;
    while (answers.size() < 2) {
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
            const GG_RESIDUE_OUTCOME tried = searchOnce(window, false, answers, maxWork - outcome.work);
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
    if (answers.size() == 1 && searchWindows(residue, answers, maxWork / 4, outcome)) {
        outcome.finished = true;
        return outcome;
    }
    const GG_RESIDUE_OUTCOME whole = searchOnce(residue, backwardClauses_, answers, maxWork - outcome.work);
    outcome.work += whole.work;
    outcome.deadEnds += whole.deadEnds;
    outcome.finished = whole.finished;
    return outcome;
}
