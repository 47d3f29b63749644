/*
 * Drives a scripted drag through the process: onStart begins the selection, update extends it one
 * cell per interval, and complete stretches it to the end and runs the kind's finish and the hook
 * once.
 */
#include "game/puzzle/elements_drag_bot.h"

#include <cstdlib>

gcBot_ElementsSelection::gcBot_ElementsSelection(gcProcess& process, GG_POINT from, GG_POINT to, float duration,
                                                 float delay, int mode)
    : KCBot(delay), process_(process), from_(from), to_(to), duration_(duration), mode_(mode) {
    const int dc = std::abs(to.column - from.column);
    const int dr = std::abs(to.row - from.row);
    steps_ = dc >= dr ? dc : dr;
    name = "bot_elements_selection";
}

GG_POINT gcBot_ElementsSelection::stepPoint(int step) const {
    const int dc = to_.column - from_.column;
    const int dr = to_.row - from_.row;
    if (std::abs(dc) >= std::abs(dr)) {
        // The sign of dc times step walks along the columns, and on a tie the column moves while
        // the row stays: from (2,5) to (6,7), step 2 is (4,5).
        return {from_.column + ((dc > 0) - (dc < 0)) * step, from_.row};
    }
    return {from_.column, from_.row + ((dr > 0) - (dr < 0)) * step};
}

void gcBot_ElementsSelection::onStart() {
    process_.beginSelection(mode_, process_.cellAt(from_.column, from_.row), true);
}

std::int32_t gcBot_ElementsSelection::update(float delta) {
    if (!done_) {
        elapsed_ += delta;
        // One step every duration / steps seconds; a drag without steps waits the whole duration.
        const float interval = steps_ > 0 ? duration_ / static_cast<float>(steps_) : duration_;
        // A long frame catches up several steps: duration 1 and 4 steps give 0.25 s each, so at
        // 0.6 s steps 1 and 2 are both done.
        while (stepsDone_ < steps_ && elapsed_ >= interval * static_cast<float>(stepsDone_ + 1)) {
            ++stepsDone_;
            const GG_POINT point = stepPoint(stepsDone_);
            process_.extendSelection(mode_, process_.cellAt(point.column, point.row), true);
        }
        if (stepsDone_ < steps_ || elapsed_ < duration_) {
            return 0;
        }
        complete();
    }
    return KCResult::kFinished;
}

void gcBot_ElementsSelection::complete() {
    done_ = true;
    stepsDone_ = steps_;
    process_.extendSelection(mode_, process_.cellAt(to_.column, to_.row), true);
    finish();
    callFinishHook();
}

void gcBot_ElementsSelection::stop() {
    if (done_) {
        return;
    }
    // The bot is still waiting on its start delay, so the selection must be begun before complete
    // extends it.
    if (!running()) {
        abandonInner();  // the start timer goes: the drag starts here instead
        onStart();
    }
    complete();
}

void gcBot_ElementsSelection::finish() {}

void gcBot_ElementsFill::finish() { process_.commitSelection(mode_, true); }
