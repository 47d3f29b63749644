/*
 * Holds one nonogram level in play: the cells it owns, named cell lists in sets_, the clue numbers
 * in numbers_, the command history and a queue of scripted effects. startLevel parses a level and
 * builds cells, bonuses and clues in that order. Mouse input flows from buttonDown through
 * pointerMoved to buttonUp, which builds a selection line and commits it as an Open or Clear
 * command kept in history_. Broadcast events come back to the handlers, which keep the
 * FilledAndOpened list and the clue marks in step. update ticks each cell's pending bots and the
 * effect queue. A clear() during that tick moves commands and cells into graveyards, which are
 * emptied once the tick ends. processCommand carries out scripted word commands.
 */
#include "game/puzzle/process.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/core/property_map.h"
#include "engine/core/repository.h"
#include "engine/core/text/text_reading.h"
#include "engine/gui/bots/broadcaster.h"
#include "game/puzzle/command_clear.h"
#include "game/puzzle/command_open.h"
#include "game/puzzle/elements_drag_bot.h"
#include "game/puzzle/events.h"
#include "game/puzzle/hint_seed.h"
#include "game/puzzle/nonogram/content_hash.h"

// Creates the four lists up front, so they exist even before a level loads.
gcProcess::gcProcess() {
    for (int key : {GECellSet::All, GECellSet::Filled, GECellSet::FilledAndOpened, GECellSet::Selected}) {
        sets_[key];
    }
}

// clear() runs first so that commands let go of the cells before the remaining effects are
// dropped.
gcProcess::~gcProcess() {
    clear();
    effectQueue_.clear();
}

bool gcProcess::startLevel(std::string_view xml, GG_PARSE_ERROR* error) {
    // Clearing comes before parsing, so a failed start leaves no level behind.
    clear();
    gcLevelFile level;
    if (!readPlayableLevel(xml, level, error)) {
        return false;
    }
    level_ = level;
    grid_ = GG_GRID();
    // Assigning through the base part copies only the level's settings into the freshly reset
    // grid.
    static_cast<GG_LEVEL_SETTINGS&>(grid_) = level_.settings;
    // Cells must exist before bonuses, which draw from the Filled list, and before clues, which
    // read the All list.
    loadCells(level_.types, grid_);
    assignBonuses(grid_.bonuses);
    buildClues();
    fileHash_ = contentHash(xml);
    return true;
}

bool gcProcess::startLevelResource(KCRepository& repository, const std::string& name, GG_PARSE_ERROR* error) {
    KCFileEntry* entry = repository.findFile(name);
    if (entry == nullptr) {
        clear();
        return failParse(error, 0, "level \"" + name + "\" not found");
    }
    // Only a result of 1 together with non-null bytes counts as loaded. Any other result clears
    // the level and reports the name.
    if (repository.loadBytes(*entry) != 1 || !entry->bytes) {
        clear();
        return failParse(error, 0, "level \"" + name + "\" cannot be read");
    }
    const std::string_view text(reinterpret_cast<const char*>(entry->bytes.get()), entry->length);
    return startLevel(text, error);
}

void gcProcess::loadCells(const std::vector<int>& types, const GG_GRID& grid) {
    // Types are taken row-major. Column advances and wraps at columns(). With 3 columns, the fifth
    // type (index 4) lands at column 1, row 1.
    int column = 0;
    int row = 0;
    for (int type : types) {
        // owned_ holds the cells. Every set only points at them, so the sets must be emptied
        // whenever owned_ is.
        owned_.push_back(std::make_unique<gcElement>(column, row, type));
        gcElement* cell = owned_.back().get();
        sets_[GECellSet::All].push_back(cell);
        if (cell->isPicture()) {
            sets_[GECellSet::Filled].push_back(cell);
        }
        if (++column == grid.columns()) {
            column = 0;
            ++row;
        }
    }
    layoutCells();
}

// Example: with origin (100, 50) and cells of 20 x 20, the cell at column 2, row 1 gets topLeft
// (140, 70) and position (150, 80), its centre.
void gcProcess::layoutCells() {
    for (gcElement* cell : sets_[GECellSet::All]) {
        cell->width = grid_.elSize.x;
        cell->height = grid_.elSize.y;
        cell->topLeft = {grid_.origin.x + static_cast<float>(cell->column * grid_.elSize.x),
                         grid_.origin.y + static_cast<float>(cell->row * grid_.elSize.y)};
        cell->position = {cell->topLeft.x + 0.5f * static_cast<float>(grid_.elSize.x),
                          cell->topLeft.y + 0.5f * static_cast<float>(grid_.elSize.y)};
        cell->scale = 1.0f;
    }
}

void gcProcess::assignBonuses(unsigned count) {
    gcCellList pool = sets_[GECellSet::Filled];
    // Fisher-Yates on the C runtime's generator, which nobody seeds: the same picks every run.
    for (std::size_t i = pool.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(std::rand()) % i;
        std::swap(pool[i - 1], pool[j]);
    }
    // A count larger than the number of filled cells simply marks every filled cell.
    const std::size_t n = std::min<std::size_t>(count, pool.size());
    for (std::size_t i = 0; i < n; ++i) {
        pool[i]->bonus = true;
    }
}

void gcProcess::buildClues() {
    const gcCellList& all = sets_[GECellSet::All];
    // When the cell count does not match columns times rows, the clues are left empty rather than
    // built from a list of the wrong size.
    if (grid_.columns() <= 0 || grid_.rows() <= 0 ||
        all.size() != static_cast<std::size_t>(grid_.columns()) * static_cast<std::size_t>(grid_.rows())) {
        numbers_.clear();
        return;
    }
    numbers_.build(grid_.columns(), grid_.rows(), all);
}

void gcProcess::clear() {
    if (updating_) {
        // A reaction to an opening ended the level: the opening's command is still running
        // on the stack. The commands stay alive, silent, until the update ends.
        for (auto& command : history_.takeAll()) {
            command->abandon();
            commandGraveyard_.push_back(std::move(command));
        }
    }
    // Commands first: they let go of the cells they scheduled.
    history_.clear();
    fileHash_.clear();
    numbers_.clear();
    for (auto& [key, list] : sets_) {
        list.clear();
    }
    if (updating_) {
        // A reaction inside a cell's queue ended the level: that queue is still running.
        for (auto& cell : owned_) {
            graveyard_.push_back(std::move(cell));
        }
    }
    // Cells not moved to the graveyard are destroyed here, after every list that pointed at them
    // was emptied.
    owned_.clear();
    effectQueue_.clear();
    selecting_ = false;
}

gcElement* gcProcess::cellAt(int column, int row) const {
    const gcCellList& all = cells(GECellSet::All);
    if (all.empty() || column < 0 || row < 0 || column >= grid_.columns() || row >= grid_.rows()) {
        return nullptr;
    }
    // Row-major index. With 10 columns, (3, 2) gives 23. The index test also guards against a list
    // shorter than the grid.
    const std::size_t index = static_cast<std::size_t>(column + grid_.columns() * row);
    return index < all.size() ? all[index] : nullptr;
}

const gcCellList& gcProcess::cells(int key) const {
    // A key that was never created gets a shared empty list. The const lookup never inserts.
    static const gcCellList kEmpty;
    const auto it = sets_.find(key);
    return it == sets_.end() ? kEmpty : it->second;
}

float gcProcess::completionFraction() const {
    const gcCellList& filled = cells(GECellSet::Filled);
    if (filled.empty()) {
        return 0.0f;  // no picture loaded: never solved
    }
    // Example: 12 of 48 filled cells opened gives 0.25.
    return static_cast<float>(cells(GECellSet::FilledAndOpened).size()) / static_cast<float>(filled.size());
}

gcElement* gcProcess::chooseHintCell() const {
    gcCellList candidates;
    for (gcElement* cell : cells(GECellSet::Filled)) {
        if (!cell->opened && !cell->blocked) {
            candidates.push_back(cell);
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // The hint seed's value modulo the candidate count picks among the filled cells that are still
    // closed and not blocked.
    return candidates[advanceHintSeed() % candidates.size()];
}

void gcProcess::setBlocked(bool flag) {
    for (gcElement* cell : sets_[GECellSet::All]) {
        cell->blocked = flag;
    }
}

void gcProcess::setBlocked(const std::vector<GG_POINT>& points, bool flag) {
    for (const GG_POINT& point : points) {
        // Points that fall off the grid are ignored.
        if (gcElement* cell = cellAt(point.column, point.row)) {
            cell->blocked = flag;
        }
    }
}

void gcProcess::onLevelStarted() { setBlocked(false); }

void gcProcess::onCellOpened(gcElement& cell) {
    // Every opened cell updates the clue marks, but only picture cells join FilledAndOpened.
    numbers_.markRunsDone(cell.row, cell.column);
    if (cell.isPicture()) {
        sets_[GECellSet::FilledAndOpened].push_back(&cell);
    }
}

void gcProcess::onOpenUndone(const gcCellList& undone) {
    for (const gcElement* cell : undone) {
        // The clue marks are undone for every cell. Cells missing from FilledAndOpened, such as
        // crossed blanks, are passed over in the removal below.
        numbers_.undoCell(*cell);
    }
    gcCellList& opened = sets_[GECellSet::FilledAndOpened];
    for (const gcElement* cell : undone) {
        const auto it = std::find(opened.begin(), opened.end(), cell);
        if (it != opened.end()) {
            opened.erase(it);
        }
    }
}

void gcProcess::onCellsRestored(const gcCellList& restored) {
    for (gcElement* cell : restored) onCellOpened(*cell);
}

// ---- Player actions -----------------------------------------------------------------------------

void gcProcess::setEvents(KEZ::KCBroadcaster* events) {
    // Leaves the old broadcaster first, so the process is never registered twice. A null
    // broadcaster just detaches it.
    if (events_ != nullptr) {
        events_->removeListener(this);
    }
    events_ = events;
    if (events_ == nullptr) {
        return;
    }
    listen(GEEvent::LevelStarted, this, &gcProcess::handleLevelStarted);
    listen(GEEvent::CellOpened, this, &gcProcess::handleCellOpened);
    // A wrong opening goes to the same handler as a right one, and a clearing to the same handler
    // as an undo.
    listen(GEEvent::CellOpenedWrong, this, &gcProcess::handleCellOpened);
    listen(GEEvent::OpenUndone, this, &gcProcess::handleOpenUndone);
    listen(GEEvent::CellsCleared, this, &gcProcess::handleOpenUndone);
    listen(GEEvent::CellsRestored, this, &gcProcess::handleCellsRestored);
    events_->addListener(this);
}

template <class... Args>
void gcProcess::announce(std::int32_t event, Args... args) {
    // Without a broadcaster, announcements are dropped.
    if (events_ != nullptr) {
        events_->send(event, args...);
    }
}

// Without settings there is no delay.
float gcProcess::openDelay() const { return settings_ != nullptr ? settings_->find("open_delay").asFloat : 0.0f; }

bool gcProcess::beginSelection(int mode, gcElement* cell, bool force) {
    // force skips the blocked test; the mouse path always passes false.
    if (cell == nullptr || (cell->blocked && !force)) {
        return false;
    }
    gcCellList& selected = sets_[GECellSet::Selected];
    selected.clear();
    // Begin is sent before the selection changes and Begun after it, so listeners see both the old
    // and the new state. Changing and Changed in extendSelection follow the same pattern.
    announce(GEEvent::SelectionBegin, cell, mode);
    selecting_ = true;
    currentMode_ = mode;
    selected.push_back(cell);
    announce(GEEvent::SelectionBegun, cell, mode);
    return true;
}

bool gcProcess::extendSelection(int mode, gcElement* cell, bool force) {
    gcCellList& selected = sets_[GECellSet::Selected];
    // A move that stays on the last selected cell changes nothing and sends no events.
    if (!selected.empty() && cell != nullptr && selected.back()->column == cell->column &&
        selected.back()->row == cell->row) {
        return false;
    }
    if (cell == nullptr || (cell->blocked && !force)) {
        return false;
    }
    if (!selecting_) {
        selected.clear();
    }
    // During a drag, the selection is the straight line from its first cell to this one. Otherwise
    // it is just the cell under the pointer, acting as a hover mark.
    gcCellList next = selecting_ && !selected.empty() ? line(*selected.front(), *cell) : gcCellList{cell};
    if (next.empty()) {
        return false;
    }
    gcElement* end = next.back();
    announce(GEEvent::SelectionChanging, end, mode);
    currentMode_ = mode;
    selected = std::move(next);
    announce(GEEvent::SelectionChanged, end, mode);
    return true;
}

bool gcProcess::commitSelection(int mode, bool force) {
    gcCellList& selected = sets_[GECellSet::Selected];
    if (!selecting_ || selected.empty()) {
        return false;
    }
    if (selected.front()->blocked && !force) {
        return false;
    }
    // The selection is copied and emptied before the command runs, so listeners already see no
    // selection.
    gcCellList cells = selected;
    selected.clear();
    selecting_ = false;
    const gcElement& first = *cells.front();
    // Repeating the mode a cell already shows, when clearing is on and the cell has no pending
    // bots, takes the line back instead of opening it again.
    if (clearing && first.opened && first.pendingBots.empty() && first.shownMode() == mode) {
        history_.executeAndKeep(std::make_unique<gcCommand_Clear>(std::move(cells), mode, events_));
    } else {
        history_.executeAndKeep(std::make_unique<gcCommand_Open>(std::move(cells), mode, openDelay(), events_));
    }
    return true;
}

// A silent drop skips the blocked test and the events; scripts use it through reset_selection.
bool gcProcess::dropSelection(bool silent) {
    gcCellList& selected = sets_[GECellSet::Selected];
    if (selected.empty()) {
        return false;
    }
    if (!silent) {
        if (selected.front()->blocked) {
            return false;
        }
        announce(GEEvent::SelectionCancelling);
    }
    selected.clear();
    selecting_ = false;
    if (!silent) {
        announce(GEEvent::SelectionCancelled);
    }
    return true;
}

bool gcProcess::openCell(gcElement* cell, int mode) {
    if (cell == nullptr) {
        return false;
    }
    // A delay of 0 opens the cell at once.
    return history_.executeAndKeep(std::make_unique<gcCommand_Open>(gcCellList{cell}, mode, 0.0f, events_));
}

void gcProcess::applyHint(gcElement* cell) {
    openCell(cell, GEMode::Fill);
    if (events_ != nullptr) {
        events_->post(GEEvent::HintUsed, true);
    }
    // The selection is dropped without any cancel events.
    sets_[GECellSet::Selected].clear();
    selecting_ = false;
}

bool gcProcess::undo() { return history_.undo(); }

bool gcProcess::redo() { return history_.redo(); }

bool gcProcess::crossFinishedLines(const gcCellList& cells) {
    gcCellList closed;
    // For one row or column whose clues are all done, gathers each cell that is still closed,
    // unblocked, idle and not already gathered. A line with no clues is skipped.
    const auto take = [&](GG_LINE line) {
        const std::vector<GG_NUMBER>& clues = numbers_.clues(line);
        if (clues.empty() || !std::all_of(clues.begin(), clues.end(), [](const GG_NUMBER& clue) { return clue.done; })) {
            return;
        }
        const int length = line.isRow ? grid_.columns() : grid_.rows();
        for (int i = 0; i < length; ++i) {
            gcElement* cell = line.isRow ? cellAt(i, line.index) : cellAt(line.index, i);
            if (cell != nullptr && !cell->opened && !cell->blocked && cell->pendingBots.empty() &&
                std::find(closed.begin(), closed.end(), cell) == closed.end()) {
                closed.push_back(cell);
            }
        }
    };
    for (const gcElement* cell : cells) {
        take({true, cell->row});
        take({false, cell->column});
    }
    if (closed.empty()) return false;
    // The step of the command whose cells these are.
    const gcCommand* owner = nullptr;
    // The owner is the kept command whose cell list is this very list, compared by address.
    // Joining the crosses to that owner's step lets them be undone together with it.
    for (std::size_t i = 0; i < history_.size() && owner == nullptr; ++i) {
        for (const auto& command : history_.at(i)->commands) {
            const auto* open = dynamic_cast<const gcCommand_Open*>(command.get());
            if (open != nullptr && &open->cells() == &cells) owner = open;
        }
    }
    return history_.executeAndJoin(std::make_unique<gcCommand_Open>(std::move(closed), GEMode::Cross, openDelay(), events_),
                                   owner);
}

gcCellList gcProcess::line(const gcElement& from, const gcElement& to) const {
    const int c0 = from.column;
    const int r0 = from.row;
    if (c0 == to.column && r0 == to.row) {
        return {cellAt(c0, r0)};
    }
    const int dc = to.column - c0;
    const int dr = to.row - r0;
    // A drag snaps to its longer axis, and a tie goes horizontal. From (2, 3) to (5, 4): dc = 3
    // and dr = 1, so the line is horizontal and gives (2, 3) through (5, 3).
    const bool horizontal = std::abs(dc) >= std::abs(dr);
    const int stepC = horizontal ? (dc > 0) - (dc < 0) : 0;
    const int stepR = horizontal ? 0 : (dr > 0) - (dr < 0);
    const int c1 = horizontal ? to.column : c0;
    const int r1 = horizontal ? r0 : to.row;
    gcCellList cells;
    for (int c = c0, r = r0;; c += stepC, r += stepR) {
        // Only cells on the grid are added. The loop still ends at the snapped endpoint.
        if (gcElement* cell = cellAt(c, r)) {
            cells.push_back(cell);
        }
        if (c == c1 && r == r1) {
            break;
        }
    }
    return cells;
}

gcElement* gcProcess::cellUnderPointer(int x, int y) const {
    const int dx = static_cast<int>(static_cast<float>(x) - grid_.origin.x);
    const int dy = static_cast<int>(static_cast<float>(y) - grid_.origin.y);
    if (dx < 0 || dy < 0 || grid_.elSize.x <= 0 || grid_.elSize.y <= 0) {
        return nullptr;
    }
    // Example: origin x 100, cell width 20, pointer x 145 gives dx 45 and column 2.
    return cellAt(dx / grid_.elSize.x, dy / grid_.elSize.y);
}

bool gcProcess::insideGrid(int x, int y) const {
    const float left = grid_.origin.x;
    const float top = grid_.origin.y;
    const float right = left + static_cast<float>(grid_.columns() * grid_.elSize.x);
    const float bottom = top + static_cast<float>(grid_.rows() * grid_.elSize.y);
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    // The edges are inclusive, so a point on the right or bottom edge counts as inside even though
    // cellUnderPointer finds no cell there.
    return left <= px && px <= right && top <= py && py <= bottom;
}

int gcProcess::modeOfButton(int key) const {
    if (key == 1) {
        // checkMode swaps the modes of buttons 1 and 2. Any other key fills.
        return checkMode ? GEMode::Fill : GEMode::Cross;
    }
    if (key == 2) {
        return checkMode ? GEMode::Cross : GEMode::Fill;
    }
    return GEMode::Fill;
}

int gcProcess::modeWhileMoving(std::int8_t left, std::int8_t right) const {
    // The button pressed first keeps its mode through the drag.
    const bool useRight = (left != 0 && (left < 0 || (right >= 0 && right >= left))) || (left == 0 && right > 0);
    return modeOfButton(useRight ? 2 : 1);
}

void gcProcess::buttonDown(int key, const GG_POINTER& pointer) {
    // Once both buttons are down, a drag in progress is cancelled and this press does nothing
    // else.
    if (pointer.left > 0 && pointer.right > 0 && dropSelection(false)) {
        return;  // the second button cancels the drag
    }
    if (controls != nullptr) {
        controls->onButtonDown(key);
    }
    if (key == 1 || key == 2) {
        beginSelection(modeOfButton(key), cellUnderPointer(pointer.x, pointer.y), false);
    }
}

void gcProcess::pointerMoved(const GG_POINTER& pointer) {
    if (controls != nullptr) {
        controls->onPointerMove();
    }
    const bool inside = insideGrid(pointer.x, pointer.y);
    // Entering and leaving are announced only when they change.
    if (inside != pointerInside_) {
        pointerInside_ = inside;
        announce(inside ? GEEvent::PointerEnteredGrid : GEEvent::PointerLeftGrid);
    }
    if (gcElement* cell = cellUnderPointer(pointer.x, pointer.y)) {
        extendSelection(modeWhileMoving(pointer.left, pointer.right), cell, false);
    } else if (!selecting_) {
        sets_[GECellSet::Selected].clear();
    }
}

void gcProcess::buttonUp(int key, const GG_POINTER&) {
    if (controls != nullptr) {
        controls->onButtonUp(key);
    }
    // Only a mouse button ends a drag: a key let go meanwhile (an arrow of the keyboard's
    // line, any other key) must not open the line in the fill mode.
    if (key == 1 || key == 2) {
        // The line is committed in the mode of the button that was let go.
        commitSelection(modeOfButton(key), false);
    }
}

void gcProcess::update() {
    updating_ = true;
    const gcCellList& all = sets_[GECellSet::All];
    // The size is read again on every pass. If a reaction calls clear(), the list empties and the
    // loop stops, while the cells themselves survive in the graveyard.
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i]->pendingBots.tick();
    }
    effectQueue_.tick();
    updating_ = false;
    commandGraveyard_.clear();  // before the cells they point at
    graveyard_.clear();
}

// ---- Scripted commands --------------------------------------------------------------------------

namespace {

using KEZ::text::split;

// A coordinate read as far as it goes; anything else, or one beyond an int, is 0.
int coordinate(const std::string& text) {
    const std::optional<long long> value = KEZ::text::leadingInteger(text);
    // For example, "12abc" gives 12, and a value outside int gives 0.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(*value);
}

// "column row"; a text with fewer than two numbers is (0, 0).
GG_POINT parsePoint(const std::string& text) {
    const std::vector<std::string> parts = KEZ::text::splitWords(text);
    if (parts.size() < 2) {
        // With fewer than two words, the point is (0, 0).
        return {};
    }
    return {coordinate(parts[0]), coordinate(parts[1])};
}

std::vector<GG_POINT> parsePoints(const std::string& text) {
    std::vector<GG_POINT> points;
    // A bad part becomes (0, 0) instead of being skipped.
    for (const std::string& part : split(text, '|')) {
        points.push_back(parsePoint(part));
    }
    return points;
}

const std::string& token(const std::vector<std::string>& tokens, std::size_t index) {
    static const std::string kNone;
    // A missing word reads as the empty string, so the trailing arguments of a command may be left
    // out.
    return index < tokens.size() ? tokens[index] : kNone;
}

// Seconds read as far as they go; not a finite number is 0.
float parseSeconds(const std::string& text) { return KEZ::text::leadingFloat32(text).value_or(0.0f); }

}  // namespace

void gcProcess::processCommand(const std::vector<std::string>& tokens) {
    const std::string& command = token(tokens, 0);
    // Words: command, "column row" for from, "column row" for to, duration, delay, and an optional
    // "cross". For example, fill "0 0" "4 0" 0.5 0 cross queues a fill effect from (0, 0) to (4,
    // 0) in Cross mode.
    if (command == "fill" || command == "selection") {
        const GG_POINT from = parsePoint(token(tokens, 1));
        const GG_POINT to = parsePoint(token(tokens, 2));
        const float duration = parseSeconds(token(tokens, 3));
        const float delay = parseSeconds(token(tokens, 4));
        const int mode = token(tokens, 5) == "cross" ? GEMode::Cross : GEMode::Fill;
        if (command == "fill") {
            effectQueue_.emplace<gcBot_ElementsFill>(*this, from, to, duration, delay, mode);
        } else {
            effectQueue_.emplace<gcBot_ElementsSelection>(*this, from, to, duration, delay, mode);
        }
    } else if (command == "make_bonus") {
        const GG_POINT point = parsePoint(token(tokens, 1));
        if (gcElement* cell = cellAt(point.column, point.row)) {
            cell->bonus = true;
        }
    } else if (command == "undo") {
        // A scripted undo takes a step back for good: it is not the player's to redo.
        undo();
        // Runs after the undo, so the step just taken back cannot be redone.
        history_.forgetRedo();
    } else if (command == "block") {
        // A named animation on the cells is the effects' business; the flag is set here.
        setBlocked(parsePoints(token(tokens, 1)), token(tokens, 2) == "true");
    } else if (command == "is_block") {
        // Only the word "true" blocks. Anything else, or nothing, unblocks every cell.
        setBlocked(token(tokens, 1) == "true");
    } else if (command == "reset_selection") {
        dropSelection(true);
    } else if (command == "effect_end") {
        // Queued effects are told to finish now before the queue is emptied.
        effectQueue_.send(0.0f, 0.0f, KEZ::KMessage::kFinishNow, 0, nullptr, 0);
        effectQueue_.clear();
    }
    // "effect_start" queues a cell effect, which the effects add; unknown words do nothing.
}
