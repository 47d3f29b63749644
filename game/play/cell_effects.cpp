/*
 * Runs cell animations as bots on the model's effect queue. The line effect sweeps a diagonal
 * segment, driven by two inner lerp bots, and plays each cell it crosses once. The random effect
 * plays shuffled cells one per interval, reshuffling after each round. The cell effect plays every
 * cell together, once or in a loop. startCellEffect parses the "effect_start" tokens and queues
 * one of the three.
 */
#include "game/play/cell_effects.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/core/callbacks.h"
#include "engine/media/animation.h"
#include "game/play/gameplay_effects.h"
#include "game/play/grid_view.h"
#include "game/puzzle/process.h"

namespace {

// Which side of the line a-b the point p lies on: the sign of the cross product.
float side(KS_VECTOR2 a, KS_VECTOR2 b, KS_VECTOR2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Both ends of each segment lie strictly on opposite sides of the other's line.
bool properlyCross(KS_VECTOR2 a, KS_VECTOR2 b, KS_VECTOR2 c, KS_VECTOR2 d) {
    // The sign of each value says on which side of a line a point lies.
    const float d1 = side(a, b, c);
    const float d2 = side(a, b, d);
    const float d3 = side(c, d, a);
    const float d4 = side(c, d, b);
    // Strict inequalities: a touching endpoint or collinear points do not count as a crossing.
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) && ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

float playLengthOf(const G_ANIMATION& animation) {
    // Frames over frames per second, with at least one frame: 12 frames at 24 fps last 0.5
    // seconds; a rate of zero or less gives 0.
    return animation.fps > 0.0f ? static_cast<float>(std::max(1, animation.frames)) / animation.fps : 0.0f;
}

// Fisher-Yates on the C runtime's generator, like the bonus assignment.
void shuffle(gcCellList& cells) {
    // Each position from the end is swapped with one at random from those not yet fixed.
    for (std::size_t i = cells.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(std::rand()) % i;
        std::swap(cells[i - 1], cells[j]);
    }
}

}  // namespace

// --- Lerp ----------------------------------------------------------------------------------

KCBot_LerpVector::KCBot_LerpVector(KS_VECTOR2* driven, KS_VECTOR2 from, KS_VECTOR2 to, float duration)
    : KCBot(0.0f), driven_(driven), from_(from), to_(to), duration_(duration) {}

std::int32_t KCBot_LerpVector::update(float delta) {
    elapsed_ += delta;
    // A stop jumps elapsed to the end, so this update writes `to` and finishes.
    if (stopped_) elapsed_ = duration_;
    // A duration of zero or less goes straight to `to`; otherwise t is the fraction done, e.g. 0.5
    // of 2 seconds gives 0.25.
    const float t = duration_ > 0.0f ? elapsed_ / duration_ : 1.0f;
    if (t <= 0.0f) {
        *driven_ = from_;
    } else if (t >= 1.0f) {
        *driven_ = to_;
    } else {
        *driven_ = {from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t};
    }
    // Elapsed is clamped, so every later update reports finished again.
    if (elapsed_ >= duration_) {
        elapsed_ = duration_;
        callFinishHook();
        return KCResult::kFinished;
    }
    return 0;
}

void KCBot_LerpVector::stop() { stopped_ = true; }

// --- Line ----------------------------------------------------------------------------------

gcBot_ElementsEffect_Line::gcBot_ElementsEffect_Line(gcGridView& view, gcCellList cells, const G_ANIMATION& animation,
                                                     float duration, float delay)
    : KCBot(delay), view_(view), cells_(std::move(cells)), animation_(animation) {
    name = "bot_elements_effect_line";
    // A duration of zero or less becomes 5 seconds.
    if (duration <= 0.0f) duration = 5.0f;
    float length = 0.0f;
    if (!cells_.empty()) {
        const KS_VECTOR2 first = cells_.front()->position;
        const KS_VECTOR2 last = cells_.back()->position;
        // Example: first cell at (100, 100), last at (300, 200): length 200, A (-100, 300), B
        // (300, -100); the segment is centred on the first cell with slope -1, and both ends move
        // by (200, 200), which carries its centre to (300, 300).
        length = std::max(last.y - first.y, last.x - first.x);
        pointA = {first.x - length, first.y + length};
        pointB = {first.x + length, first.y - length};
    }
    // The lerps hold pointers to pointA and pointB of this bot and move them over the duration.
    inner.emplace<KCBot_LerpVector>(&pointA, pointA, KS_VECTOR2{pointA.x + length, pointA.y + length}, duration);
    inner.emplace<KCBot_LerpVector>(&pointB, pointB, KS_VECTOR2{pointB.x + length, pointB.y + length}, duration);
}

std::int32_t gcBot_ElementsEffect_Line::update(float) {
    // The sweep ends once the inner queue is empty or every cell has been played.
    if (inner.empty() || cells_.empty()) {
        callFinishHook();
        return KCResult::kFinished;
    }
    // Each cell's top-left to bottom-right diagonal is tested against the segment; a crossed cell
    // plays and is removed, so it never plays twice, and the index stays put after an erase.
    for (std::size_t i = 0; i < cells_.size();) {
        gcElement* cell = cells_[i];
        const KS_VECTOR2 a = cell->topLeft;
        const KS_VECTOR2 b{cell->topLeft.x + static_cast<float>(cell->width),
                           cell->topLeft.y + static_cast<float>(cell->height)};
        if (properlyCross(pointA, pointB, a, b)) {
            view_.playOnCell(*cell, animation_);
            cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return 0;
}

// --- Random --------------------------------------------------------------------------------

gcBot_ElementsEffect_Random::gcBot_ElementsEffect_Random(gcGridView& view, gcCellList cells,
                                                         const G_ANIMATION& animation, float duration, float delay,
                                                         float interval)
    : KCBot(delay),
      view_(view),
      cells_(std::move(cells)),
      animation_(animation),
      endless_(duration <= 0.0f),
      duration_(duration),
      interval_(interval) {
    name = "bot_elements_effect_random";
    refill();
}

void gcBot_ElementsEffect_Random::refill() {
    // Cells are played from the back of a shuffled copy, so each round plays every cell once.
    pending_ = cells_;
    shuffle(pending_);
}

std::int32_t gcBot_ElementsEffect_Random::update(float delta) {
    if (stopped_ || cells_.empty()) {
        callFinishHook();
        return KCResult::kFinished;
    }
    sinceLast_ += delta;
    // At most one cell plays per update, however many intervals passed; elapsed only moves on when
    // a cell plays, by the whole gap since the last one.
    if (interval_ <= sinceLast_ && !pending_.empty()) {
        elapsed_ += sinceLast_;
        sinceLast_ = 0.0f;
        view_.playOnCell(*pending_.back(), animation_);
        pending_.pop_back();
    }
    if (pending_.empty()) {
        // Example: duration 3, interval 0.5, 4 cells: the first round ends near 2 seconds and
        // refills, the second ends near 4 and finishes.
        if (endless_ || duration_ >= elapsed_) {
            refill();
        } else {
            callFinishHook();
            return KCResult::kFinished;
        }
    }
    return 0;
}

void gcBot_ElementsEffect_Random::stop() {
    // The stop halts the animations on all its cells; the finish is reported on the next update.
    for (gcElement* cell : cells_) view_.stopOnCell(*cell);
    stopped_ = true;
}

// --- All cells -----------------------------------------------------------------------------

gcBot_ElementsEffect_Cell::gcBot_ElementsEffect_Cell(gcGridView& view, gcCellList cells, const G_ANIMATION& animation,
                                                     float duration, float delay, float pause)
    : KCBot(delay),
      view_(view),
      cells_(std::move(cells)),
      animation_(animation),
      playLength_(playLengthOf(animation)),
      loopLength_(playLength_ + pause),
      looping_(duration <= 0.0f) {
    // Looping is chosen by a duration of zero or less; otherwise the effect finishes once one play
    // length has passed.
    name = "bot_elements_effect_cell";
}

void gcBot_ElementsEffect_Cell::playAll() {
    for (gcElement* cell : cells_) view_.playOnCell(*cell, animation_);
    elapsed_ = 0.0f;
}

// All cells start playing when the bot starts.
void gcBot_ElementsEffect_Cell::onStart() { playAll(); }

std::int32_t gcBot_ElementsEffect_Cell::update(float delta) {
    if (stopped_) {
        callFinishHook();
        return KCResult::kFinished;
    }
    elapsed_ += delta;
    if (looping_) {
        // playAll resets elapsed, so a 0.5-second animation with a 1-second pause replays every
        // 1.5 seconds.
        if (elapsed_ >= loopLength_) playAll();
        return 0;
    }
    if (elapsed_ >= playLength_) {
        callFinishHook();
        return KCResult::kFinished;
    }
    return 0;
}

void gcBot_ElementsEffect_Cell::stop() {
    for (gcElement* cell : cells_) view_.stopOnCell(*cell);
    stopped_ = true;
}

// --- The "effect_start" command ----------------------------------------------------------

namespace {

float number(const std::vector<std::string>& tokens, std::size_t index) {
    // A missing token reads as 0, and so does text that is not a number.
    return index < tokens.size() ? static_cast<float>(std::atof(tokens[index].c_str())) : 0.0f;
}

// "c r|c r|..." into the cells that exist; points outside the grid are left out.
gcCellList cellsAt(const gcProcess& process, const std::string& text) {
    gcCellList cells;
    std::stringstream list(text);
    // Each entry between bars must give a column and a row; an unreadable entry is skipped.
    for (std::string point; std::getline(list, point, '|');) {
        std::istringstream in(point);
        int column = 0;
        int row = 0;
        if (!(in >> column >> row)) continue;
        if (gcElement* cell = process.cellAt(column, row)) cells.push_back(cell);
    }
    return cells;
}

}  // namespace

bool startCellEffect(gcProcess& process, gcGridView& view, const gcGameplayEffects& effects,
                     const std::vector<std::string>& tokens) {
    // At least the kind and the set name are needed.
    if (tokens.size() < 2) return false;
    const std::string& kind = tokens[0];
    const std::string& set = tokens[1];
    std::size_t next = 2;
    gcCellList cells;
    // The set "cell" takes an extra token listing points; any other set name is looked up with
    // cellSetKey.
    if (set == "cell") {
        cells = cellsAt(process, next < tokens.size() ? tokens[next] : std::string());
        ++next;
    } else {
        cells = process.cells(cellSetKey(set));
    }
    const float duration = number(tokens, next++);
    const float delay = number(tokens, next++);
    const bool line = kind == "line";
    const bool all = kind == "cell";
    // The line kind takes no third number; the random kind reads it as the interval and the cell
    // kind as the pause. Example: "random all 3 0.5 0.2 anim" gives duration 3, delay 0.5,
    // interval 0.2, and the animation name at index 5.
    const float third = line ? 0.0f : number(tokens, next++);
    // The animation name must follow the numbers; without it nothing is queued.
    if (next >= tokens.size()) return false;
    const G_ANIMATION* animation = effects.find(tokens[next]);
    if (animation == nullptr) return false;
    if (line) {
        process.effectQueue().emplace<gcBot_ElementsEffect_Line>(view, std::move(cells), *animation, duration, delay);
    } else if (all) {
        process.effectQueue().emplace<gcBot_ElementsEffect_Cell>(view, std::move(cells), *animation, duration, delay,
                                                                  third);
    } else {
        // Any kind other than "line" or "cell" queues the random effect.
        process.effectQueue().emplace<gcBot_ElementsEffect_Random>(view, std::move(cells), *animation, duration,
                                                                    delay, third);
    }
    return true;
}
