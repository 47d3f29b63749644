#include "game/puzzle/nonogram/sat/sat_search.h"

#include <cadical.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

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
        next_ = residue.width * residue.height + 1;
        truth_ = next_++;
        clause({truth_});
        for (int y = 0; y < residue.height; ++y) {
            for (int x = 0; x < residue.width; ++x) {
                const GECellState known = (*residue.cells)[at(x + residue.width * y)];
                if (known != GECellState::Unknown) {
                    clause({known == GECellState::Filled ? cellVariable(x, y) : -cellVariable(x, y)});
                }
            }
        }
    }

    int cellVariable(int x, int y) const { return 1 + x + residue_.width * y; }

    // Gives every state of the line that can lie on an accepted path a variable; false when
    // the line cannot be completed from its known cells. Clauses come later (`emit`), once the
    // solver knows how many variables to make room for: growing its tables variable by variable
    // costs a large problem a good share of its set-up.
    bool plan(const std::vector<int>& runs, int length, int fixed, bool isRow) {
        Plan line{LineAutomaton(runs), length, fixed, isRow, {}};
        const LineAutomaton& automaton = line.automaton;
        const int states = automaton.last() + 1;
        auto known = [&](int p) {
            const int index = isRow ? p + residue_.width * fixed : fixed + residue_.width * p;
            return (*residue_.cells)[at(index)];
        };
        auto allowed = [&](int p, int value) {
            const GECellState state = known(p);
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

        // A variable per live state; the first and last layers hold one state each, always true.
        line.variables.assign(reach_.size(), 0);
        for (int p = 0; p <= length; ++p) {
            for (int state = 0; state < states; ++state) {
                if (live(p, state) != 0 && ends(p, state) != 0) {
                    line.variables[at(p) * layer + at(state)] = (p == 0 || p == length) ? truth_ : next_++;
                }
            }
        }
        plans_.push_back(std::move(line));
        return true;
    }

    // The clauses of every planned line.
    void emit() {
        solver_.reserve(next_ - 1);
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
                if ((*residue_.cells)[at(x + residue_.width * y)] == GECellState::Unknown) {
                    differs.push_back(answer.filled(x, y) ? -cellVariable(x, y) : cellVariable(x, y));
                }
            }
        }
        clause(differs);
    }

    long long clauses() const { return clauses_; }
    long long variables() const { return next_ - 1; }

private:
    struct Plan {
        LineAutomaton automaton;
        int length;
        int fixed;
        bool isRow;
        std::vector<int> variables;  // per (cell boundary, state), 0 where the state cannot be
    };

    void emitLine(const Plan& line) {
        const LineAutomaton& automaton = line.automaton;
        const int states = automaton.last() + 1;
        const std::size_t layer = at(states);
        auto variable = [&](int p, int state) { return line.variables[at(p) * layer + at(state)]; };
        for (int p = 0; p < line.length; ++p) {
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
    std::vector<char> reach_;
    std::vector<char> back_;
    std::vector<Plan> plans_;
    std::vector<int> from_;
};

}  // namespace

GG_RESIDUE_OUTCOME gcSatSearch::decide(const GG_RESIDUE& residue, std::vector<gcPicture>& answers,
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
    Encoder encoder(solver, residue, backwardClauses_);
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
    if (2 * encoder.variables() * kStepsPerClause >= maxWork) {
        return outcome;
    }
    encoder.emit();
    outcome.work = encoder.clauses() * kStepsPerClause;
    for (const gcPicture& answer : answers) {
        encoder.forbid(answer);
    }
    // Another answer, when there is one, most often differs from a known one in a few cells
    // only: the solver's first choices follow the known answer.
    if (!answers.empty()) {
        for (int y = 0; y < residue.height; ++y) {
            for (int x = 0; x < residue.width; ++x) {
                const int cell = encoder.cellVariable(x, y);
                solver.phase(answers.front().filled(x, y) ? cell : -cell);
            }
        }
    }

    const long long perConflict = std::max(kMinStepsPerConflict, encoder.clauses() / kClausesPerStep);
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
        const int answer = solver.solve();
        outcome.work += (budget.used() - before) * perConflict;
        if (answer == 20) {
            break;  // nothing else fits: the answers found are all there are
        }
        if (answer != 10) {
            outcome.finished = false;
            break;
        }
        gcPicture picture(residue.width, residue.height);
        for (int y = 0; y < residue.height; ++y) {
            for (int x = 0; x < residue.width; ++x) {
                picture.set(x, y, solver.val(encoder.cellVariable(x, y)) > 0);
            }
        }
        answers.push_back(picture);
        encoder.forbid(picture);
    }
    outcome.deadEnds = budget.used();
    solver.disconnect_terminator();
    solver.disconnect_learner();
    return outcome;
}
