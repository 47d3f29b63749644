// gcGridView: the running level on screen — block tiles, the two clue ears with their sticks,
// the clue numbers, opened cells, selection marks with their running count, the row and
// column highlight under the pointer, the frame, the error panel and the money counter.
//
// The view reads two description files at every level start: "ambient" (frame, ears,
// highlight, error panel, money counter) and "numbers" (the two clue panels). It lays the
// grid out from the level's settings (block offsets included), places the model's cells on
// screen and maps pointer positions back to cells. The state it shows belongs to the model
// (gcProcess) and to level play; the view only keeps what is needed to animate it.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/bots/listener.h"
#include "engine/gui/text/font_ref.h"
#include "engine/media/animation.h"
#include "game/puzzle/process.h"

namespace KEZ {
class KC_GUI_OBJECT;
class KC_GUI_PANEL9;
}  // namespace KEZ

// The geometry derived from the level's settings: blocks, total size, corners.
struct GG_GRID_GEOMETRY {
    int blocksAcross = 0;
    int blocksDown = 0;
    int width = 0;   // W: blocks across x (w x bx) - (blocks across + 1) x sx
    int height = 0;  // H: likewise down
    float left = 0.0f;  // lx = cx - W / 2
    float top = 0.0f;   // ly = cy - H / 2
    float originX = 0.0f;  // ox = lx - sx
    float originY = 0.0f;  // oy = ly - sy
};

// Computes the geometry; false when the settings cannot be laid out (no cells, a block or
// cell side that is not positive).
bool computeGridGeometry(const GG_GRID& grid, GG_GRID_GEOMETRY& out);

// The centre of every cell, row-major, walking the grid with the block offsets.
std::vector<KS_VECTOR2> cellCentres(const GG_GRID& grid, const GG_GRID_GEOMETRY& geometry);

// One clue panel: the row numbers on the left, the column numbers on top.
struct GG_NUMBERS_PANEL {
    bool alongRows = true;
    KCMeshFont* font = nullptr;
    std::string fontName;
    std::uint32_t normalColour = 0xFF000000u;
    std::uint32_t doneColour = 0xFF808080u;
    float interval = 0.0f;
    float firstX = 0.0f;
    float firstY = 0.0f;
    G_ANIMATION overlay;  // played on a clue when it is done
    bool hasOverlay = false;
    // Per line, per clue (in the model's order): where its number sits, and since when it is
    // done (seconds; negative while not done).
    std::vector<std::vector<KS_VECTOR2>> places;
    std::vector<std::vector<float>> doneAge;
};

struct GG_EAR {
    std::unique_ptr<G_SPRITE> background;
    std::unique_ptr<G_SPRITE> stick;
    std::unique_ptr<G_SPRITE> stickBlock;
    float size = 0.0f;
};

struct GG_ERROR_PANEL {
    float x = 0.0f;
    float y = 0.0f;
    int columns = 1;
    int rows = 1;
    float spacingX = 0.0f;
    float spacingY = 0.0f;
    float ping = 0.0f;
    G_ANIMATION mark;
    G_SPRITE lock;
    std::unique_ptr<G_SPRITE> background;
    std::unique_ptr<G_SPRITE> slotSprite;  // "sprite_slot": drawn in every open slot (optional)
    std::vector<float> placedAge;  // one per placed mark, its age in seconds
    std::vector<float> pending;    // seconds until each queued mark appears
    int allowed = 0;
    int shown = 0;
    bool visible = true;
    // A mistake stays counted when the player undoes it; only the tutorial's own undo of a
    // wrong move takes its mark back (level play sets this per level and per undo).
    bool undoTakesMarks = false;

    KS_VECTOR2 slot(int index) const;
    void reset();
};

class gcGridView : public KEZ::gListener {
public:
    gcGridView();
    ~gcGridView() override;
    gcGridView(const gcGridView&) = delete;
    gcGridView& operator=(const gcGridView&) = delete;

    // Reads the ambient file's root element. False (with the reason) when a required element
    // or attribute is missing.
    bool loadAmbient(const pugi::xml_node& root, std::string* error = nullptr);
    // Reads the numbers file's root element: children "left" and "top" (the first of each
    // whose "cells_up_to" admits `cellSize`).
    bool loadNumbers(const pugi::xml_node& root, int cellSize, std::string* error = nullptr);

    // Lays the level of `process` out: geometry, the model's origin, every cell's place with
    // the block offsets, the clue places, the ears, highlight bars and frame. False when the
    // level does not fit the settings (see computeGridGeometry).
    bool layout(gcProcess& process);
    const GG_GRID_GEOMETRY& geometry() const { return geometry_; }
    // Whether every clue number of the laid-out level lies on a screen of this size.
    bool cluesOnScreen(float width, float height) const;

    // The cell under the screen point, with the block offsets; a point in a gap between two
    // blocks belongs to the nearer cell. False outside the grid.
    bool cellAtPoint(float x, float y, int& column, int& row) const;
    // The point the model's plain-pitch lookup maps to (column, row): its pointer input.
    KS_VECTOR2 plainPoint(int column, int row) const;

    // Listens to the model's events (highlight, error marks) on `events`.
    void listenTo(KEZ::KCBroadcaster& events);

    void loadGraphics();
    void releaseGraphics();

    // Per frame while the level runs.
    void update(float delta);
    // The grid itself, back to front: block tiles, ears, highlight, opened cells, selection
    // marks and counts, clue numbers, done overlays, cell effects, frame, error panel, money.
    void draw(const gcProcess& process, int shownMoney);

    // Effects played on single cells (the cell effects and the "block" marks).
    void playOnCell(const gcElement& cell, const G_ANIMATION& animation);
    void stopOnCell(const gcElement& cell);
    bool effectPlaying(const gcElement& cell) const;

    // The named animations of the cell marks ("square", "cross") and the selection-count font.
    void setCellAnimations(const G_ANIMATION* square, const G_ANIMATION* cross);
    void setSelectionFont(const KCFontRef* font) { selectionFont_ = font; }
    // The level's block tile and selection sprites (from the level file).
    void setLevelSprites(const gcLevelFile& level);

    // Error panel and highlight state.
    GG_ERROR_PANEL& errorPanel() { return errors_; }
    void setAllowedErrors(int allowed) { errors_.allowed = allowed; }
    // The panel shows `count` errors at once (a level carried on from where it was left).
    void showErrorMarks(int count);
    bool highlightVisible() const { return highlightVisible_; }
    KS_VECTOR2 highlightCentre() const { return highlightAt_; }
    // The row and column highlight on `cell` (the keyboard cursor moves it as the pointer does).
    void highlightCell(const gcElement& cell);
    // The keyboard's cell cursor: drawn over (column, row) while shown, with the ambient
    // file's optional "cursor" image.
    void setKeyboardCursor(bool shown, int column, int row);
    bool keyboardCursorShown() const { return cursorShown_; }

    // "errors", "is_visible", flag.
    void command(const std::vector<std::string>& tokens);

    // Forgets the running level's animation state (close, restart).
    void resetLevel();

private:
    void onSelectionChanged(gcElement* cell, int mode);
    void hideHighlight() { highlightVisible_ = false; }
    void onCellOpenedWrong(gcElement* cell);
    void onOpenUndone(const gcCellList* cells);

    void layoutNumbers(GG_NUMBERS_PANEL& panel, const gcProcess& process);
    void drawEar(GG_EAR& ear, bool left);
    void drawNumbers(GG_NUMBERS_PANEL& panel, const gcProcess& process);
    void drawCells(const gcProcess& process);
    void drawCellEffects(const gcProcess& process);
    void drawErrorPanel();

    struct CellState {
        float openAge = -1.0f;  // seconds since the cell opened; negative while closed
        const G_ANIMATION* effect = nullptr;
        float effectAge = 0.0f;
    };

    const gcProcess* process_ = nullptr;
    GG_GRID grid_;
    GG_GRID_GEOMETRY geometry_;
    std::vector<KS_VECTOR2> centres_;
    std::vector<CellState> cells_;

    std::unique_ptr<KEZ::KC_GUI_OBJECT> frameObject_;
    KEZ::KC_GUI_PANEL9* frame_ = nullptr;
    GG_EAR leftEar_;
    GG_EAR topEar_;
    std::unique_ptr<G_SPRITE> highlightH_;
    std::unique_ptr<G_SPRITE> highlightV_;
    KS_VECTOR2 highlightAt_;
    bool highlightVisible_ = false;
    std::unique_ptr<G_SPRITE> cursor_;
    bool cursorShown_ = false;
    int cursorColumn_ = 0;
    int cursorRow_ = 0;
    GG_ERROR_PANEL errors_;
    KCFontRef money_;
    std::unique_ptr<G_SPRITE> moneyIcon_;  // "sprite" of "sunime" (optional)
    KS_VECTOR2 moneyAt_;
    bool moneyLoaded_ = false;
    bool ambientLoaded_ = false;
    GG_NUMBERS_PANEL left_;
    GG_NUMBERS_PANEL top_;

    std::unique_ptr<G_SPRITE> block_;
    std::unique_ptr<G_SPRITE> selectionYes_;
    std::unique_ptr<G_SPRITE> selectionNo_;
    const G_ANIMATION* square_ = nullptr;
    const G_ANIMATION* cross_ = nullptr;
    const KCFontRef* selectionFont_ = nullptr;
    bool graphicsLoaded_ = false;
};
