#include "game/play/keyboard_play.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/key_codes.h"
#include "game/play/gameplay.h"
#include "game/play/tutorial.h"
#include "game/puzzle/cell_sets.h"
#include "game/puzzle/events.h"

namespace VK = KEZ::VK;

namespace {
// The keys that zoom: "=" (with Shift "+") and "-" of the main keyboard, and the keypad's.
constexpr std::int32_t kPlusKey = 187;
constexpr std::int32_t kMinusKey = 189;
constexpr std::int32_t kNumpadPlus = 107;
constexpr std::int32_t kNumpadMinus = 109;
}  // namespace

bool gcKeyboardPlay::accepting() const {
    return gameplay_.running && !gameplay_.paused && !gameplay_.ended;
}

bool gcKeyboardPlay::keyDown(std::int32_t code, bool shift, bool control) {
    if (!accepting()) return false;
    if (control) {
        // Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo.
        const bool redo = code == 'Y' || (code == 'Z' && shift);
        if (code != 'Z' && !redo) return false;
        if (!gameplay_.inputBlocked) {
            if (redo) {
                gameplay_.process().redo();
            } else {
                gameplay_.process().undo();
            }
        }
        return true;
    }
    const bool zoomable = gameplay_.view().zoomable();
    switch (code) {
    case VK::kLeft:
    case VK::kRight:
    case VK::kUp:
    case VK::kDown: return move(code, shift);
    case VK::kSpace:
        if (zoomable) {
            // Held, it makes a left drag pan; the fill waits for the release (repeats are one press).
            if (!spaceHeld_) spacePanned_ = false;
            spaceHeld_ = true;
            return true;
        }
        return openAtCursor(GEMode::Fill);
    case kPlusKey:
    case kNumpadPlus: return zoomable && zoom(1);
    case kMinusKey:
    case kNumpadMinus: return zoomable && zoom(-1);
    case 'Z': return openAtCursor(GEMode::Fill);
    case 'X': return openAtCursor(GEMode::Cross);
    case 'H': return useHint();
    case VK::kTab: return switchMode();
    default: return false;
    }
}

bool gcKeyboardPlay::keyUp(std::int32_t code) {
    if (code == VK::kSpace && spaceHeld_) {
        spaceHeld_ = false;
        if (!spacePanned_ && accepting()) openAtCursor(GEMode::Fill);
        return true;
    }
    if (code != VK::kShift || !selecting_) return false;
    selecting_ = false;
    gcProcess& process = gameplay_.process();
    // The selection may have been dropped meanwhile (the reset button, a level end): then
    // there is nothing left to open, but the release was still ours.
    if (accepting() && !gameplay_.inputBlocked && process.selecting()) {
        process.commitSelection(process.modeOfButton(1), false);
    }
    return true;
}

void gcKeyboardPlay::reset() {
    column_ = 0;
    row_ = 0;
    shown_ = false;
    selecting_ = false;
    spaceHeld_ = false;
    spacePanned_ = false;
    gameplay_.view().setKeyboardCursor(false, 0, 0);
}

gcElement* gcKeyboardPlay::cursorCell() const { return gameplay_.process().cellAt(column_, row_); }

void gcKeyboardPlay::showCursor() {
    shown_ = true;
    // A zoomed grid scrolls to keep the cursor in view (before the highlight takes its place).
    gameplay_.view().reveal(column_, row_);
    gameplay_.view().setKeyboardCursor(true, column_, row_);
    if (const gcElement* cell = cursorCell()) gameplay_.view().highlightCell(*cell);
}

bool gcKeyboardPlay::move(std::int32_t code, bool shift) {
    gcProcess& process = gameplay_.process();
    const int columns = process.grid().columns();
    const int rows = process.grid().rows();
    if (columns <= 0 || rows <= 0) return false;
    if (!shown_) {
        // The first arrow only shows where the cursor is.
        column_ = std::clamp(column_, 0, columns - 1);
        row_ = std::clamp(row_, 0, rows - 1);
        showCursor();
        return true;
    }
    if (gameplay_.inputBlocked) return true;
    process.checkMode = gameplay_.controls().checkMode();
    const int mode = process.modeOfButton(1);
    if (shift && !selecting_) {
        // Shift + arrow starts a line at the cursor, as a press of the left button there.
        selecting_ = process.beginSelection(mode, cursorCell(), false);
    }
    switch (code) {
    case VK::kLeft: column_ = std::max(column_ - 1, 0); break;
    case VK::kRight: column_ = std::min(column_ + 1, columns - 1); break;
    case VK::kUp: row_ = std::max(row_ - 1, 0); break;
    default: row_ = std::min(row_ + 1, rows - 1); break;
    }
    showCursor();
    if (selecting_) process.extendSelection(mode, cursorCell(), false);
    return true;
}

bool gcKeyboardPlay::openAtCursor(int mode) {
    if (!shown_) showCursor();
    if (gameplay_.inputBlocked || selecting_) return true;
    gcProcess& process = gameplay_.process();
    gcElement* cell = cursorCell();
    if (cell == nullptr) return true;
    if (cell->blocked && !cell->opened && gameplay_.tutorial != nullptr && gameplay_.tutorial->running()) {
        gameplay_.tutorial->refusedPress();  // the step's flash says the cell stays shut for now
        return true;
    }
    // A press and a release on one cell, as a click is: one opening (or clearing), one undo
    // step. The key says the mode, whatever the switch shows.
    if (process.beginSelection(mode, cell, false)) process.commitSelection(mode, false);
    return true;
}

bool gcKeyboardPlay::switchMode() {
    gcControl_CheckMode& control = gameplay_.controls().checkModeControl();
    if (control.blocked || control.checkBox == nullptr) return true;
    control.command({"check_mode", "tool", control.checked() ? "0" : "1"});
    return true;
}

bool gcKeyboardPlay::useHint() {
    // The hint button's own press: it slides away and the hint flies when it is gone, so the
    // key and the button can never spend a hint twice.
    if (!gameplay_.inputBlocked) gameplay_.controls().hint().press();
    return true;
}

// Around the cursor while it shows, else around the pointer (the view's middle when the
// pointer is off the grid).
bool gcKeyboardPlay::zoom(int steps) {
    float x = -1.0f;
    float y = -1.0f;
    if (shown_) {
        if (const gcElement* cell = cursorCell()) {
            x = cell->position.x;
            y = cell->position.y;
        }
    } else if (gInput != nullptr) {
        x = static_cast<float>(gInput->pointerX);
        y = static_cast<float>(gInput->pointerY);
    }
    gameplay_.zoom(steps, x, y);
    if (shown_) gameplay_.view().reveal(column_, row_);
    return true;
}
