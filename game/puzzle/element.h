// gcElement: one cell of the running level.
//
// The cell knows its true type from the level file from the start; the player only ever opens
// it, and an opened cell always shows that type. Drawing state (sprites, animations) belongs to
// the grid view; the model keeps the flags and the cell's own queue of delayed actions.
#pragma once

#include "engine/core/vector2.h"
#include "engine/gui/bots/bot_list.h"
#include "game/puzzle/nonogram/level_file.h"

class gcCommand_Open;

class gcElement {
public:
    gcElement(int column, int row, int type) : column(column), row(row), type(type) {}

    int column = 0;
    int row = 0;
    int type = GEElement::Cross;  // any value other than Square behaves as an empty cell

    bool isPicture() const { return type == GEElement::Square; }
    // The mode whose mark an open cell shows (its true type): a click in this mode clears it.
    int shownMode() const { return isPicture() ? GEElement::Square : GEElement::Cross; }

    // Screen placement, filled by the grid layout.
    KS_VECTOR2 position;  // centre of the cell
    float scale = 1.0f;
    KS_VECTOR2 topLeft;
    int width = 0;
    int height = 0;

    gcCommand_Open* ownerCommand = nullptr;  // the command that scheduled the opening

    bool blocked = false;
    bool bonus = false;
    bool opened = false;
    bool openedCorrectly = false;

    // The cell's own queue of delayed actions (its scheduled opening, cell effects). A cell
    // with a non-empty queue refuses a new opening.
    KEZ::KCBotList pendingBots;

    // Set when an opening fires; the view starts the square or cross animation from it.
    bool openAnimationStarted = false;
};
