// gcKeyboardPlay: solving a level from the keyboard.
//
// Arrow keys move a cell cursor over the grid (the row and column highlight follows it);
// Space or Z fills the cell under it and X crosses it, whatever the fill/cross switch shows
// (on a cell that shows that mark already, the key clears it); Shift + arrows stretches a line
// selection from the cursor that is opened in the switch's mode when Shift is released,
// exactly as a left-button drag is (the same events, errors and undo); Ctrl+Z undoes the last
// step, Ctrl+Y or Ctrl+Shift+Z redoes it, H uses a hint, Tab turns the switch. Mouse and keys
// can be mixed.
//
// On a grid larger than the screen (a zoomable one) the view follows the cursor, + and - zoom
// around it (around the pointer while the cursor is hidden), and Space held down turns a drag
// with the left button into a pan: there Space fills the cell under the cursor when it is
// released without a drag, and Z fills at once.
#pragma once

#include <cstdint>

class gcGameplay;
class gcElement;

class gcKeyboardPlay {
public:
    explicit gcKeyboardPlay(gcGameplay& gameplay) : gameplay_(gameplay) {}

    // True when the key was level play's (the caller then does nothing else with it). Keys
    // are not taken while no level runs, while it is paused or after it ended.
    bool keyDown(std::int32_t code, bool shift, bool control);
    // Releasing Shift opens a selection made with Shift + arrows; true when there was one.
    bool keyUp(std::int32_t code);

    // A new level: the cursor goes back to the first cell and hides until the next arrow.
    void reset();

    // A Shift selection is open: the pointer passing over the grid leaves it alone.
    bool selecting() const { return selecting_; }
    // A mouse button went down: a drag of its own begins, and Shift's release is no longer ours.
    void yieldToMouse() { selecting_ = false; }

    // Space is held on a zoomable grid: a left drag pans. notePan: one did, so Space's release
    // opens nothing.
    bool panKeyHeld() const { return spaceHeld_; }
    void notePan() { spacePanned_ = true; }

    int column() const { return column_; }
    int row() const { return row_; }

private:
    bool accepting() const;
    bool move(std::int32_t code, bool shift);
    bool openAtCursor(int mode);
    bool switchMode();
    bool useHint();
    bool zoom(int steps);
    gcElement* cursorCell() const;
    void showCursor();

    gcGameplay& gameplay_;
    int column_ = 0;
    int row_ = 0;
    bool shown_ = false;
    bool selecting_ = false;  // a Shift selection of ours is open
    bool spaceHeld_ = false;
    bool spacePanned_ = false;
};
