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
#include <functional>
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

// Where the ink of a text lies around the point it is printed at (centred).
struct GG_INK_BOX {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

// How one clue number is printed: its face, and a horizontal squeeze when even the narrow face
// is wider than its column allows.
struct GG_CLUE_TEXT {
    KCMeshFont* font = nullptr;
    float squeeze = 1.0f;
    GG_INK_BOX ink;  // around its place, squeeze applied
};

// One clue number as it was drawn: its panel and place in the model, and the screen rectangle
// its glyphs covered.
struct GG_DRAWN_CLUE {
    bool alongRows = true;
    int line = 0;
    int index = 0;
    GG_INK_BOX box;  // screen coordinates
};

// One clue panel: the row numbers on the left, the column numbers on top.
struct GG_NUMBERS_PANEL {
    bool alongRows = true;
    KCMeshFont* font = nullptr;
    KCMeshFont* narrowFont = nullptr;  // "font_narrow": numbers too wide for their column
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
    std::vector<std::vector<GG_CLUE_TEXT>> texts;
    std::vector<std::vector<float>> doneAge;
    // How far the numbers reach from the grid edge (the ear is as thick as that and a margin).
    float reach = 0.0f;
};

// The least room between two clue numbers next to each other, so that "14" and "12" read as
// two numbers: wider than the room between two digits of one number, and a quarter of the
// pitch between the numbers of two columns where columns are wide.
float clueGap(float pitch);

// A line of text the ambient file places on the screen (font attributes and "pos").
struct GG_HUD_TEXT {
    KCFontRef font;
    KS_VECTOR2 at;
    bool loaded = false;
    // Reads the optional child `name` of the ambient root; not loaded when it is absent.
    void load(const pugi::xml_node& root, const char* name);
};

struct GG_EAR {
    std::unique_ptr<G_SPRITE> background;
    std::unique_ptr<G_SPRITE> stick;
    std::unique_ptr<G_SPRITE> stickBlock;
    float size = 0.0f;      // thickness: laid out to fit the numbers
    float fileSize = 0.0f;  // "size" of the ambient file: the thickness without any number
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

// The screen region a grid too large for the screen at its own cell size is seen through: right
// of and below the clue panels (as the level tool lays pictures out), left of the controls.
struct GG_PLAY_RECT {
    float left = 232.0f;
    float top = 176.0f;
    float right = 884.0f;
    float bottom = 744.0f;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    bool contains(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The largest grid side a zoomable grid is played at.
constexpr int kLargestZoomSide = 60;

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
    // Whether the grid at the level's own cell size lies on the 1024 x 768 screen.
    bool fitsScreen() const;

    // ---- Big grids: zoom and pan ----
    // A grid that does not fit the screen at its own cell size is zoomable: it is drawn inside
    // the viewport at a cell size between minCellSize and maxCellSize, scrolled by a pan; the
    // clue panels stay pinned to the viewport's edges and show the visible rows and columns,
    // and an overview in the corner between them shows where the view is. A grid that fits is
    // laid out exactly as the level says and never zooms. Cells carry their screen place at
    // the current zoom (effects and autoplay aim at it); the model's pointer lookup keeps the
    // level's own pitch (see plainPoint).
    bool zoomable() const { return zoomable_; }
    const GG_PLAY_RECT& viewport() const { return viewport_; }
    int cellSize() const { return grid_.elSize.x; }
    int minCellSize() const { return minCell_; }
    int maxCellSize() const { return maxCell_; }
    // Zooms by `steps` (positive: larger cells) keeping the grid point under (x, y) there. A
    // point outside the viewport zooms around the viewport's middle. True when it changed.
    bool zoomAt(int steps, float x, float y);
    // The same to an exact cell size (clamped).
    bool zoomTo(int cellSize, float x, float y);
    // Moves the grid by (dx, dy) screen pixels, as far as it can go. True when it moved.
    bool panBy(float dx, float dy);
    // Scrolls the least so that the cell (and a cell around it where there is one) is inside
    // the viewport. True when it moved.
    bool reveal(int column, int row);
    // How far the grid is scrolled: the viewport's top-left minus the grid's, in screen pixels.
    KS_VECTOR2 scroll() const { return {scrollX_, scrollY_}; }
    // The rows (or columns) at least half inside the viewport, first to last (all of them when
    // the grid is not zoomable); false when none is.
    bool visibleLines(bool rows, int& first, int& last) const;
    // The overview: the whole grid in small, and the part of it the viewport shows.
    GG_INK_BOX overviewRect() const { return overview_; }
    GG_INK_BOX overviewView() const;
    // The pack background: drawn again around the viewport so cells scrolled half out of it
    // do not show over the clue panels.
    void setBackdrop(G_SPRITE* backdrop) { backdrop_ = backdrop; }
    // Called after every zoom or pan (the game asks for a frame); empty by default.
    std::function<void()> cameraMoved;

    // Whether every clue number of the laid-out level lies on a screen of this size.
    bool cluesOnScreen(float width, float height) const;
    // The thickness of the left and top ears: as far as their numbers reach, and a margin.
    float leftEarSize() const { return leftEar_.size; }
    float topEarSize() const { return topEar_.size; }
    // Told about every clue number the view draws (tests measure them); empty by default.
    std::function<void(const GG_DRAWN_CLUE&)> clueDrawn;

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

    // The named animations of the cell marks ("square", "cross", and "mistake" over a cell
    // opened in the wrong mode) and the selection-count font.
    void setCellAnimations(const G_ANIMATION* square, const G_ANIMATION* cross, const G_ANIMATION* mistake = nullptr);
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

    // The level's clock (seconds played) and the mistakes still allowed, drawn where the
    // ambient file's optional "clock" and "mistakes_left" place them; `mistakesFormat` is the
    // localized text of the latter, "%i" standing for the count.
    void setLevelCounters(float elapsed, int mistakesLeft);
    void setMistakesFormat(std::u16string format) { mistakesFormat_ = std::move(format); }
    // The texts those two show now (empty when the ambient file does not place them).
    std::u16string clockText() const;
    std::u16string mistakesLeftText() const;

    // Forgets the running level's animation state (close, restart).
    void resetLevel();
    // The win sweep: over `seconds` the crosses and the mistake marks fade away, leaving the
    // finished picture.
    void startWinSweep(float seconds);
    // How much of the crosses and mistake marks still shows (1 before a win, 0 after the sweep).
    float marksShown() const;

private:
    void onSelectionChanged(gcElement* cell, int mode);
    void hideHighlight() { highlightVisible_ = false; }
    void onCellOpenedWrong(gcElement* cell);
    void onOpenUndone(const gcCellList* cells);

    void layoutNumbers(GG_NUMBERS_PANEL& panel, const gcProcess& process);
    // Places the cells, the clues, the ears, the highlight and the frame for the effective
    // grid (grid_) and geometry.
    void place();
    // The effective grid of a zoomable level at the current cell size and scroll.
    void applyCamera();
    void setUpZoom();
    bool clampScroll();
    bool lineVisible(bool rows, int line) const;
    GG_GRID gridAt(int cell) const;
    float pinLeft() const;
    float pinTop() const;
    GG_INK_BOX shownRect() const;
    void placeOverview();
    bool cellShown(const gcElement& cell) const;
    void drawBackdropAround();
    void drawOverview();
    void drawBlockTiles();
    void drawEar(GG_EAR& ear, bool left);
    void drawNumbers(GG_NUMBERS_PANEL& panel, const gcProcess& process);
    void drawDoneOverlays(GG_NUMBERS_PANEL& panel);
    static GG_INK_BOX drawnInk(const KCMeshFont& font, float squeeze);
    void drawCells(const gcProcess& process);
    void drawCellEffects(const gcProcess& process);
    void drawErrorPanel();

    struct CellState {
        float openAge = -1.0f;  // seconds since the cell opened; negative while closed
        const G_ANIMATION* effect = nullptr;
        float effectAge = 0.0f;
    };

    const gcProcess* process_ = nullptr;
    GG_GRID level_;  // the level's own settings
    GG_GRID grid_;   // as laid out: the level's, or at the current zoom
    KS_VECTOR2 modelOrigin_;  // the model's plain-pitch origin (the level's own layout)
    bool zoomable_ = false;
    GG_PLAY_RECT viewport_;
    int minCell_ = 0;
    int maxCell_ = 0;
    float scrollX_ = 0.0f;
    float scrollY_ = 0.0f;
    GG_INK_BOX overview_;
    gcProcess* placed_ = nullptr;
    // What the clue places were laid out for: a pan only moves them.
    int numbersCell_ = -1;
    float numbersLeft_ = 0.0f;
    float numbersTop_ = 0.0f;
    float numbersPinX_ = 0.0f;
    float numbersPinY_ = 0.0f;
    G_SPRITE* backdrop_ = nullptr;
    int highlightColumn_ = 0;
    int highlightRow_ = 0;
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
    GG_HUD_TEXT clock_;
    GG_HUD_TEXT mistakesLeft_;
    std::u16string mistakesFormat_ = u"%i";
    float elapsed_ = 0.0f;
    int mistakesLeftCount_ = 0;
    bool moneyLoaded_ = false;
    bool ambientLoaded_ = false;
    GG_NUMBERS_PANEL left_;
    GG_NUMBERS_PANEL top_;

    std::unique_ptr<G_SPRITE> block_;
    std::unique_ptr<G_SPRITE> selectionYes_;
    std::unique_ptr<G_SPRITE> selectionNo_;
    const G_ANIMATION* square_ = nullptr;
    const G_ANIMATION* cross_ = nullptr;
    const G_ANIMATION* mistake_ = nullptr;
    float sweepLength_ = -1.0f;  // negative: no win sweep running
    float sweepAge_ = 0.0f;
    const KCFontRef* selectionFont_ = nullptr;
    bool graphicsLoaded_ = false;
};
