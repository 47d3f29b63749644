/*
 * Lays out, animates and draws a puzzle grid screen. loadAmbient and loadNumbers read the frame,
 * ears, highlight, error panel, HUD texts and clue fonts from XML; layout() then takes a process,
 * computes the block-shifted cell geometry, and place() writes cell positions and clue-number
 * places from it. A grid that overflows the screen becomes zoomable: grid_ is a rescaled copy of
 * the level's grid, moved under a fixed viewport by scroll offsets, while level_ keeps the
 * original. update() advances per-cell open and effect ages, done-clue ages, error marks and the
 * win sweep, and draw() paints everything in an order chosen for texture batching and, when
 * zoomed, for covering what is scrolled out. Events feed the highlight and error marks once
 * listenTo has run, layout must come before place(), and loadGraphics pairs with releaseGraphics.
 */
#include "game/play/grid_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/description_loader.h"
#include "engine/gui/text/font_list.h"
#include "engine/gui/text/mesh_font.h"
#include "engine/gui/widgets/panel9.h"
#include "engine/media/time_text.h"
#include "game/puzzle/events.h"

namespace {

// A negative quarter turn in radians, used to stand the left ear's background and sticks along the
// rows.
constexpr float kQuarterTurn = -1.5707964f;
// The screen size fitsScreen compares the grid against; a grid reaching outside it is made
// zoomable.
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;

// Stores the reason only when a string was passed and always returns false, so loaders can fail in
// one statement.
bool fail(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// "a b" into two numbers; false unless both are there and finite.
bool readPair(const char* text, float& a, float& b) {
    // Null text reads as empty and fails; text after the two numbers is ignored, so "3 4 5" gives
    // 3 and 4. On failure a and b keep their old values.
    std::istringstream in(text != nullptr ? text : "");
    float x = 0.0f;
    float y = 0.0f;
    if (!(in >> x >> y) || !std::isfinite(x) || !std::isfinite(y)) return false;
    a = x;
    b = y;
    return true;
}

// Only a leading number is needed and anything after it is ignored, so "12px" reads as 12; null,
// empty, non-numeric or infinite text fails and leaves out unchanged.
bool readFloat(const char* text, float& out) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end == text || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Eight hexadecimal digits AARRGGBB.
bool readColour(const char* text, std::uint32_t& out) {
    // The whole text must be hexadecimal and fit 32 bits; the upper-bound test matters where
    // unsigned long is wider. Fewer digits pass too, so "FF" reads as 0xFF.
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 16);
    if (end == text || *end != '\0' || value > 0xFFFFFFFFul) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

// A missing child gives null; the load and release helpers below and the draw code test for it.
std::unique_ptr<G_SPRITE> optionalSprite(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node node = parent.child(name);
    if (!node) return nullptr;
    return std::make_unique<G_SPRITE>(node);
}

// The frame an animation shows `age` seconds after it started: it stops on its last frame
// unless it loops.
int frameAt(const G_ANIMATION& animation, float age) {
    // Zero frames count as one, and negative age or fps as zero. Example: 8 frames at 10 fps and
    // age 1.25 give n = 12, so frame 4 when looping, otherwise frame 7.
    const int frames = std::max(1, animation.frames);
    const int n = static_cast<int>(std::max(0.0f, age) * std::max(0.0f, animation.fps));
    if (animation.loop) return n % frames;
    return std::min(n, frames - 1);
}

bool finishedAt(const G_ANIMATION& animation, float age) {
    // A looping or zero-fps animation never finishes; 8 frames at 10 fps finish at age 0.8.
    if (animation.loop || animation.fps <= 0.0f) return false;
    return age * animation.fps >= static_cast<float>(std::max(1, animation.frames));
}

// The named animations are shared by every cell; each draw shows the frame of its own age.
// With a cell size, the frame is scaled to fill the cell: one effects file serves every grid.
void drawFrame(const G_ANIMATION& shared, float age, float x, float y, float cellWidth = 0.0f, float cellHeight = 0.0f) {
    // One object serves every cell, and showFrame changes it, so the frame is set anew right
    // before each draw.
    auto& animation = const_cast<G_ANIMATION&>(shared);
    animation.showFrame(frameAt(animation, age));
    float sx = 1.0f;
    float sy = 1.0f;
    // Scaling needs a cell width and an animation size; the height then scales by its own ratio.
    // Example: a 40×40 animation in a 20×30 cell draws at 0.5 × 0.75.
    if (cellWidth > 0.0f && animation.width > 0.0f && animation.height > 0.0f) {
        sx = cellWidth / animation.width;
        sy = cellHeight / animation.height;
    }
    animation.drawAt(x, y, 0.0f, sx, sy);
}

// Null-tolerant wrappers, so optional sprites load and release in one line each.
void loadTexture(G_SPRITE* sprite) {
    if (sprite != nullptr) sprite->loadTexture();
}

void releaseTexture(G_SPRITE* sprite) {
    if (sprite != nullptr) sprite->releaseTexture();
}

}  // namespace

// The space kept between neighbouring clue numbers: a quarter of the pitch, rounded, but at least
// 4. A pitch of 20 gives 5, 12 gives 4, and 0 (used along rows) gives 4.
float clueGap(float pitch) { return std::max(4.0f, std::round(pitch * 0.25f)); }

namespace {

// The rectangle the glyphs of `text` cover when it is printed centred at (0, 0), as the font
// lays it out (HS_MID).
GG_INK_BOX inkBox(const KCMeshFont& font, const std::u16string& text) {
    GG_INK_BOX box;
    // The pen starts half the line width left of zero and the top half the text height above it,
    // matching a centred print.
    float pen = -static_cast<float>(font.lineWidth(text)) * 0.5f;
    const float top = -static_cast<float>(font.textHeight(text)) * 0.5f;
    bool any = false;
    for (const char16_t c : text) {
        const auto found = font.glyphs.find(c);
        // A character with no glyph adds neither ink nor advance.
        if (found == font.glyphs.end()) continue;
        const KCMeshGlyph& g = *found->second;
        const float x0 = pen + static_cast<float>(g.xoffset);
        const float y0 = top + static_cast<float>(g.yoffset);
        const float x1 = x0 + static_cast<float>(g.width);
        const float y1 = y0 + static_cast<float>(g.height);
        // The first glyph starts the box and each later one widens it; text with no known glyph
        // returns a default-constructed box.
        box = any ? GG_INK_BOX{std::min(box.left, x0), std::min(box.top, y0), std::max(box.right, x1), std::max(box.bottom, y1)}
                  : GG_INK_BOX{x0, y0, x1, y1};
        any = true;
        pen += static_cast<float>(g.xadvance);
    }
    return box;
}

std::u16string numberText(unsigned value) {
    // The digits are ASCII, so widening each char to char16_t keeps the text.
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace

bool computeGridGeometry(const GG_GRID& grid, GG_GRID_GEOMETRY& out) {
    const int w = grid.elSize.x;
    const int h = grid.elSize.y;
    const int bx = grid.block.x;
    const int by = grid.block.y;
    // Any non-positive count, cell size or block size fails and leaves out unchanged.
    if (grid.columns() <= 0 || grid.rows() <= 0 || w <= 0 || h <= 0 || bx <= 0 || by <= 0) return false;
    GG_GRID_GEOMETRY g;
    // Blocks per side round up: 12 columns in blocks of 5 make 3 blocks.
    g.blocksAcross = (grid.columns() + bx - 1) / bx;
    g.blocksDown = (grid.rows() + by - 1) / by;
    // The last block of a side whose line count is no multiple of the block is shorter.
    g.width = grid.columns() * w - (g.blocksAcross + 1) * grid.shiftBlock.x;
    // Each size loses one block shift per block plus one. Example: 10 columns of 20 in blocks of 5
    // with shift 2 give 200 − 3×2 = 194.
    g.height = grid.rows() * h - (g.blocksDown + 1) * grid.shiftBlock.y;
    // position is the grid's centre; left and top are its corner.
    g.left = grid.position.x - static_cast<float>(g.width) * 0.5f;
    g.top = grid.position.y - static_cast<float>(g.height) * 0.5f;
    // Cells start one shift before left/top: in the example they span left − 2 to left + 196, so
    // the box leaves a shift-wide rim on each outer side.
    g.originX = g.left - static_cast<float>(grid.shiftBlock.x);
    g.originY = g.top - static_cast<float>(grid.shiftBlock.y);
    out = g;
    return true;
}

std::vector<KS_VECTOR2> cellCentres(const GG_GRID& grid, const GG_GRID_GEOMETRY& geometry) {
    const float w = static_cast<float>(grid.elSize.x);
    const float h = static_cast<float>(grid.elSize.y);
    const float sx = static_cast<float>(grid.shiftBlock.x);
    const float sy = static_cast<float>(grid.shiftBlock.y);
    std::vector<KS_VECTOR2> centres;
    centres.reserve(static_cast<std::size_t>(std::max(0, grid.cellCount())));
    // Centres are produced row by row, the same order as the index column + columns × row used for
    // the view's per-cell state.
    float x = geometry.originX + w * 0.5f;
    float y = geometry.originY + h * 0.5f;
    int c = 0;
    int r = 0;
    for (int i = 0; i < grid.cellCount(); ++i) {
        centres.push_back({x, y});
        ++c;
        // After each block.x columns the next cell moves back one shift, so neighbouring blocks
        // overlap by it: in the example cell 5's centre is originX + 108, not 110. At the row's
        // end x is reset anyway.
        if (grid.block.x > 0 && c % grid.block.x == 0) x -= sx;
        x += w;
        if (c == grid.columns()) {
            c = 0;
            ++r;
            x = geometry.originX + w * 0.5f;
            // Rows follow the same rule with block.y and the vertical shift.
            if (grid.block.y > 0 && r % grid.block.y == 0) y -= sy;
            y += h;
        }
    }
    return centres;
}

KS_VECTOR2 GG_ERROR_PANEL::slot(int index) const {
    // Slots fill row by row; a zero column count counts as one and a negative mark size as zero.
    // Example: 4 columns, mark 30 wide, spacingX 5: index 6 is column 2, row 1, at x + 70.
    const int gc = std::max(1, columns);
    const float w = mark.width > 0.0f ? mark.width : 0.0f;
    const float h = mark.height > 0.0f ? mark.height : 0.0f;
    return {x + static_cast<float>(index % gc) * (w + spacingX), y + static_cast<float>(index / gc) * (h + spacingY)};
}

void GG_ERROR_PANEL::reset() {
    // Clears waiting and placed marks and their count; the allowance, visibility and loaded
    // sprites are kept.
    placedAge.clear();
    pending.clear();
    shown = 0;
}

gcGridView::gcGridView() = default;

// Releases whatever textures are still loaded; releaseGraphics returns at once when none are.
gcGridView::~gcGridView() { releaseGraphics(); }

// --- Loading ------------------------------------------------------------------------------

bool gcGridView::loadAmbient(const pugi::xml_node& root, std::string* error) {
    // Cleared first, so every failing step below leaves the view marked as not loaded.
    ambientLoaded_ = false;
    // Frame: the first GUI object of "border" (a nine-patch).
    const pugi::xml_node border = root.child("border");
    if (!border) return fail(error, "no \"border\" element");
    // frameObject_ owns the created object; frame_ is only a typed view of it and stays null when
    // the child is no nine-patch.
    frameObject_ = KEZ::createObject(border.first_child());
    frame_ = dynamic_cast<KEZ::KC_GUI_PANEL9*>(frameObject_.get());
    if (frame_ == nullptr) return fail(error, "\"border\" holds no PANEL9");

    // Both ears need a "size". The file value is kept in fileSize because place() overwrites size
    // and falls back to fileSize when a panel has no numbers.
    for (auto [ear, name] : {std::pair{&leftEar_, "left_ear"}, std::pair{&topEar_, "up_ear"}}) {
        const pugi::xml_node node = root.child(name);
        if (!node) return fail(error, std::string("no \"") + name + "\" element");
        if (!readFloat(node.attribute("size").value(), ear->fileSize)) {
            return fail(error, std::string("\"") + name + "\" has no \"size\"");
        }
        ear->size = ear->fileSize;
        ear->background = optionalSprite(node, "background");
        ear->stick = optionalSprite(node, "stick");
        ear->stickBlock = optionalSprite(node, "stickBlock");
    }

    const pugi::xml_node highlight = root.child("highlight");
    float shiftX = 0.0f;
    float shiftY = 0.0f;
    // The attribute name "horisontal" is matched exactly as written. The shift must read as two
    // numbers, and both bar sprites are centred because draw passes their middle.
    if (!highlight || !highlight.attribute("vertical") || !highlight.attribute("horisontal") ||
        !readPair(highlight.attribute("shift").value(), shiftX, shiftY)) {
        return fail(error, "\"highlight\" needs \"vertical\", \"horisontal\" and \"shift\"");
    }
    highlightV_ = std::make_unique<G_SPRITE>(std::string(highlight.attribute("vertical").value()));
    highlightH_ = std::make_unique<G_SPRITE>(std::string(highlight.attribute("horisontal").value()));
    highlightV_->setHotSpot(HS_MID);
    highlightH_->setHotSpot(HS_MID);
    // Reset first, so a reload without a "cursor" element drops an earlier cursor; the cursor is
    // optional.
    cursor_.reset();
    if (const pugi::xml_node cursor = root.child("cursor"); cursor && cursor.attribute("file")) {
        cursor_ = std::make_unique<G_SPRITE>(std::string(cursor.attribute("file").value()));
        cursor_->setHotSpot(HS_MID);
    }

    const pugi::xml_node panel = root.child("error_panel");
    if (!panel) return fail(error, "no \"error_panel\" element");
    float columns = 0.0f;
    float rows = 0.0f;
    // The grid is read as floats, checked for 1 to 64 slots and truncated below: "2.7 3" passes as
    // 8.1 slots and becomes 2 columns and 3 rows.
    if (!readPair(panel.attribute("pos").value(), errors_.x, errors_.y) ||
        !readPair(panel.attribute("grid").value(), columns, rows) ||
        !readPair(panel.attribute("interval").value(), errors_.spacingX, errors_.spacingY) ||
        !readFloat(panel.attribute("ping").value(), errors_.ping) || columns < 1.0f || rows < 1.0f ||
        columns * rows > 64.0f) {
        return fail(error, "\"error_panel\" needs \"pos\", \"grid\" (1 to 64 slots), \"interval\" and \"ping\"");
    }
    errors_.columns = static_cast<int>(columns);
    errors_.rows = static_cast<int>(rows);
    // The mark and lock are required; the background and slot sprites are optional.
    if (!panel.child("sprite") || !panel.child("sprite_lock")) {
        return fail(error, "\"error_panel\" needs \"sprite\" and \"sprite_lock\"");
    }
    errors_.mark.load(panel.child("sprite"));
    errors_.lock.load(panel.child("sprite_lock"));
    errors_.background = optionalSprite(panel, "background");
    errors_.slotSprite = optionalSprite(panel, "sprite_slot");
    errors_.reset();
    errors_.visible = true;

    // These HUD texts never fail the load: each keeps its own loaded flag and is skipped when
    // drawing.
    clock_.load(root, "clock");
    mistakesLeft_.load(root, "mistakes_left");
    moneyLoaded_ = false;
    // The money counter is optional too. It draws only when its font fills and "pos" reads; the
    // icon can load even when the text does not. The position is truncated to whole pixels.
    if (const pugi::xml_node money = root.child("sunime")) {
        moneyIcon_ = optionalSprite(money, "sprite");
        float x = 0.0f;
        float y = 0.0f;
        if (money_.fill(money) && readPair(money.attribute("pos").value(), x, y)) {
            moneyAt_ = {std::trunc(x), std::trunc(y)};
            moneyLoaded_ = true;
        }
    }
    ambientLoaded_ = true;
    return true;
}

// A numbers file may hold several panels per side for different cell sizes: the first whose
// "cells_up_to" is at least the level's cell size (or that has none) is used, so small cells
// get a font that fits them.
bool gcGridView::loadNumbers(const pugi::xml_node& root, int cellSize, std::string* error) {
    // Runs for the left panel, then the top one, and fails on the first panel that lacks
    // something.
    for (auto [panel, name] : {std::pair{&left_, "left"}, std::pair{&top_, "top"}}) {
        pugi::xml_node node;
        for (const pugi::xml_node candidate : root.children(name)) {
            const pugi::xml_attribute limit = candidate.attribute("cells_up_to");
            // Candidates are tried in file order and the first match wins. Example: limits 20 and
            // 40 with a 30-pixel cell choose the 40 panel.
            if (!limit || limit.as_int() >= cellSize) {
                node = candidate;
                break;
            }
        }
        if (!node) return fail(error, std::string("no \"") + name + "\" panel");
        // The left panel's numbers run along rows and the top panel's along columns.
        panel->alongRows = panel == &left_;
        panel->fontName = node.attribute("font").value();
        panel->font = KEZ::findFont(panel->fontName);
        if (panel->font == nullptr) return fail(error, std::string("panel \"") + name + "\": no font \"" + panel->fontName + "\"");
        if (!readColour(node.attribute("font_color").value(), panel->normalColour) ||
            !readColour(node.attribute("font_cross").value(), panel->doneColour) ||
            !readFloat(node.attribute("interval").value(), panel->interval) ||
            !readPair(node.attribute("shift_first").value(), panel->firstX, panel->firstY)) {
            return fail(error, std::string("panel \"") + name +
                                   "\" needs \"font_color\", \"font_cross\", \"interval\" and \"shift_first\"");
        }
        panel->narrowFont = nullptr;
        // An empty or absent "font_narrow" leaves no narrow face; a named one must exist.
        if (const char* narrow = node.attribute("font_narrow").value(); *narrow != '\0') {
            panel->narrowFont = KEZ::findFont(narrow);
            if (panel->narrowFont == nullptr) return fail(error, std::string("panel \"") + name + "\": no font \"" + narrow + "\"");
        }
        // The done-clue overlay is used only when both children are present.
        panel->hasOverlay = node.child("FILE") && node.child("ANIMATION");
        if (panel->hasOverlay) panel->overlay.load(node);
    }
    return true;
}

void gcGridView::setCellAnimations(const G_ANIMATION* square, const G_ANIMATION* cross, const G_ANIMATION* mistake) {
    // Kept as raw pointers and dereferenced by drawCells every frame; a null one skips its pass.
    square_ = square;
    cross_ = cross;
    mistake_ = mistake;
}

void gcGridView::startWinSweep(float seconds) {
    // A negative length counts as zero, which hides crosses and mistake marks at once.
    sweepLength_ = std::max(0.0f, seconds);
    sweepAge_ = 0.0f;
}

float gcGridView::marksShown() const {
    // A negative length means no sweep (resetLevel sets −1), so the marks show in full. Example:
    // length 2 and age 0.5 give 0.75.
    if (sweepLength_ < 0.0f) return 1.0f;
    if (sweepLength_ <= 0.0f) return 0.0f;
    return std::clamp(1.0f - sweepAge_ / sweepLength_, 0.0f, 1.0f);
}

void gcGridView::setLevelSprites(const gcLevelFile& level) {
    // The old textures are released before their sprites are replaced. The new ones load only when
    // graphics are loaded, which keeps loadGraphics and releaseGraphics balanced.
    const bool reload = graphicsLoaded_;
    releaseTexture(block_.get());
    releaseTexture(selectionYes_.get());
    releaseTexture(selectionNo_.get());
    block_ = std::make_unique<G_SPRITE>(level.sprite("block"));
    selectionYes_ = std::make_unique<G_SPRITE>(level.sprite("selection_yes"));
    selectionNo_ = std::make_unique<G_SPRITE>(level.sprite("selection_no"));
    if (reload) {
        block_->loadTexture();
        selectionYes_->loadTexture();
        selectionNo_->loadTexture();
    }
}

// --- Layout -------------------------------------------------------------------------------

bool gcGridView::layout(gcProcess& process) {
    // Both point to the process: process_ serves events, update and reloading, and placed_ is the
    // process that place() writes positions into.
    process_ = &process;
    placed_ = &process;
    // level_ keeps the level's own grid; grid_ is the working copy that zoom rescales and moves.
    level_ = process.grid();
    grid_ = level_;
    if (!computeGridGeometry(grid_, geometry_)) return false;
    modelOrigin_ = {geometry_.originX, geometry_.originY};
    // The unzoomed origin is written back to the process's grid and kept for plainPoint, so model
    // coordinates do not follow zoom or pan.
    process.grid().origin = modelOrigin_;
    // One fresh CellState per cell in the process's list.
    cells_.assign(process.cells(GECellSet::All).size(), CellState{});
    highlightVisible_ = false;
    highlightColumn_ = 0;
    highlightRow_ = 0;
    // −1 matches no cell width, so the next place() lays the numbers out in full instead of
    // shifting them.
    numbersCell_ = -1;
    // A grid that overflows the screen gets a viewport with zoom and pan; setUpZoom calls place()
    // itself.
    zoomable_ = !fitsScreen();
    if (zoomable_) {
        setUpZoom();
    } else {
        place();
    }
    return true;
}

bool gcGridView::fitsScreen() const {
    const GG_GRID_GEOMETRY& g = geometry_;
    // Once zoom has rescaled grid_, the grid never counts as fitting.
    if (level_.elSize.x != grid_.elSize.x) return false;
    return g.left >= 0.0f && g.top >= 0.0f && g.left + static_cast<float>(g.width) <= kScreenWidth &&
           g.top + static_cast<float>(g.height) <= kScreenHeight;
}

void gcGridView::place() {
    // placed_ is set by layout(), which must have run first.
    gcProcess& process = *placed_;
    centres_ = cellCentres(grid_, geometry_);
    const gcCellList& all = process.cells(GECellSet::All);
    // Only as many cells as both lists hold are placed.
    for (std::size_t i = 0; i < all.size() && i < centres_.size(); ++i) {
        gcElement& cell = *all[i];
        cell.width = grid_.elSize.x;
        cell.height = grid_.elSize.y;
        cell.position = centres_[i];
        cell.topLeft = {centres_[i].x - 0.5f * static_cast<float>(cell.width),
                        centres_[i].y - 0.5f * static_cast<float>(cell.height)};
    }
    const float pinX = pinLeft();
    const float pinY = pinTop();
    // The same cell width as the last layout means only a pan; a new width lays the numbers out
    // afresh.
    if (numbersCell_ == grid_.elSize.x) {
        // A pan: the numbers keep their faces and spacing and move with their lines.
        const float dx = geometry_.left - numbersLeft_;
        const float dy = geometry_.top - numbersTop_;
        for (GG_NUMBERS_PANEL* panel : {&left_, &top_}) {
            // Left-panel numbers move along x with the pinned left edge and across with the grid's
            // top; top-panel numbers do the opposite.
            const float mx = panel->alongRows ? pinX - numbersPinX_ : dx;
            const float my = panel->alongRows ? dy : pinY - numbersPinY_;
            for (std::vector<KS_VECTOR2>& line : panel->places) {
                for (KS_VECTOR2& at : line) at = {at.x + mx, at.y + my};
            }
        }
    } else {
        layoutNumbers(left_, process);
        layoutNumbers(top_, process);
    }
    // Remembered so the next place() can tell a pan from a zoom and measure the shift.
    numbersCell_ = grid_.elSize.x;
    numbersLeft_ = geometry_.left;
    numbersTop_ = geometry_.top;
    numbersPinX_ = pinX;
    numbersPinY_ = pinY;

    // The part of the grid on screen: all of it, or what the viewport shows.
    const GG_INK_BOX shown = shownRect();
    const float W = shown.width();
    const float H = shown.height();
    // Each ear is as thick as its numbers reach and a margin as wide as the nearest number
    // stands off the grid, so a small picture does not carry a wide empty strip.
    for (auto [ear, panel] : {std::pair{&leftEar_, &left_}, std::pair{&topEar_, &top_}}) {
        const float margin = panel->alongRows ? panel->firstX : panel->firstY;
        // Example: reach 60 and firstX 20 give ceil(60 + 10) = 70; a panel with no numbers uses
        // the file's size. Sticks keep their width and take the ear's size as length.
        ear->size = panel->reach > 0.0f ? std::ceil(panel->reach + std::max(4.0f, margin * 0.5f)) : ear->fileSize;
        for (G_SPRITE* stick : {ear->stick.get(), ear->stickBlock.get()}) {
            if (stick != nullptr && stick->width > 0.0f) stick->setSize(stick->width, ear->size);
        }
    }
    // Backgrounds and highlight bars span only the shown part; the left ear's background takes H
    // as its width because it is drawn turned.
    if (topEar_.background) topEar_.background->setSize(W, topEar_.size);
    if (leftEar_.background) leftEar_.background->setSize(H, leftEar_.size);
    if (highlightH_) highlightH_->setSize(W, static_cast<float>(grid_.elSize.y));
    if (highlightV_) highlightV_->setSize(static_cast<float>(grid_.elSize.x), H);
    if (cursor_) cursor_->setSize(static_cast<float>(grid_.elSize.x), static_cast<float>(grid_.elSize.y));
    // Re-centres the highlight on its cell after the cells moved; an index outside the grid keeps
    // the old point.
    const std::size_t lit = static_cast<std::size_t>(highlightColumn_ + grid_.columns() * highlightRow_);
    if (lit < centres_.size()) highlightAt_ = centres_[lit];
    if (frame_ != nullptr) {
        // The frame reaches half its minimum size beyond the shown part and is never smaller than
        // that minimum. Example: minimum width 40 and W 300 give 320, and integer halving centres
        // a 301-wide part at left + 150.
        const int e = static_cast<int>(frame_->minWidth);
        const int f = static_cast<int>(frame_->minHeight);
        const int width = static_cast<int>(W);
        const int height = static_cast<int>(H);
        const int fw = std::max(e, width + e / 2);
        const int fh = std::max(f, height + f / 2);
        frame_->setSize(fw, fh);
        const float cx = shown.left + static_cast<float>(width / 2);
        const float cy = shown.top + static_cast<float>(height / 2);
        // The nine-patch is placed by its middle.
        frame_->setPosition(cx, cy, 0.0f);
    }
    if (zoomable_) placeOverview();
}

// When zoomed, the clue panels stay at the viewport's edge once the grid is scrolled past it.
float gcGridView::pinLeft() const { return zoomable_ ? std::max(geometry_.left, viewport_.left) : geometry_.left; }
float gcGridView::pinTop() const { return zoomable_ ? std::max(geometry_.top, viewport_.top) : geometry_.top; }

GG_INK_BOX gcGridView::shownRect() const {
    GG_INK_BOX box{geometry_.left, geometry_.top, geometry_.left + static_cast<float>(geometry_.width),
                   geometry_.top + static_cast<float>(geometry_.height)};
    // Zoomed, only the overlap with the viewport counts; otherwise the whole grid is shown.
    if (!zoomable_) return box;
    return {std::max(box.left, viewport_.left), std::max(box.top, viewport_.top), std::min(box.right, viewport_.right),
            std::min(box.bottom, viewport_.bottom)};
}

// ---- Zoom and pan ----------------------------------------------------------------------------

namespace {

constexpr float kViewMargin = 8.0f;   // between the clue panels' reach and the viewport
constexpr int kSmallestCell = 14;     // clue numbers of neighbouring rows stay apart
constexpr int kLargestCell = 48;
// Each zoom step multiplies or divides the cell width by this.
constexpr float kZoomStep = 1.25f;
// The overview's longer side, in pixels.
constexpr float kOverviewSide = 112.0f;
constexpr float kOverviewCentreX = 952.0f;  // under the controls on the right
constexpr float kOverviewBottom = 740.0f;

}  // namespace

GG_GRID gcGridView::gridAt(int cell) const {
    // The cell width is set exactly; the height and block shifts follow the same ratio, rounded.
    // Example: a 30×30 level with shift 4 at cell 15 gets 15×15 cells and shift 2. The height
    // never drops below 1.
    GG_GRID scaled = level_;
    const float ratio = static_cast<float>(cell) / static_cast<float>(std::max(1, level_.elSize.x));
    scaled.elSize = {cell, std::max(1, static_cast<int>(std::lround(static_cast<float>(level_.elSize.y) * ratio)))};
    scaled.shiftBlock = {static_cast<int>(std::lround(static_cast<float>(level_.shiftBlock.x) * ratio)),
                         static_cast<int>(std::lround(static_cast<float>(level_.shiftBlock.y) * ratio))};
    return scaled;
}

void gcGridView::setUpZoom() {
    // The clue panels at the level's own pitch decide where the viewport begins; it keeps
    // that place whatever the zoom, so nothing jumps while the player zooms.
    place();
    // The viewport starts at the play area and moves in past the ears plus a margin, but never
    // beyond the area's middle.
    const GG_PLAY_RECT area;
    viewport_ = area;
    viewport_.left = std::min(std::max(area.left, std::ceil(leftEar_.size + kViewMargin)), area.right - area.width() * 0.5f);
    viewport_.top = std::min(std::max(area.top, std::ceil(topEar_.size + kViewMargin)), area.bottom - area.height() * 0.5f);
    const int own = std::max(1, level_.elSize.x);
    int fit = 1;
    // Searches from the largest cell down for the first whose whole grid fits the viewport; when
    // none fits, fit stays 1.
    for (int cell = std::max(own, kLargestCell); cell > 1; --cell) {
        GG_GRID_GEOMETRY g;
        if (computeGridGeometry(gridAt(cell), g) && static_cast<float>(g.width) <= viewport_.width() &&
            static_cast<float>(g.height) <= viewport_.height()) {
            fit = cell;
            break;
        }
    }
    // With an own size of 30, a fit of 10 gives a minimum of 14 and a fit of 20 gives 20. A level
    // whose cells are under 14 keeps its own size as the minimum.
    minCell_ = std::clamp(fit, std::min(kSmallestCell, own), own);
    maxCell_ = std::max(own, kLargestCell);
    // The first look shows as much of the picture as the smallest readable cells allow, from
    // its top-left corner.
    grid_ = gridAt(minCell_);
    scrollX_ = 0.0f;
    scrollY_ = 0.0f;
    numbersCell_ = -1;
    applyCamera();
}

bool gcGridView::clampScroll() {
    GG_GRID_GEOMETRY g;
    if (!computeGridGeometry(grid_, g)) return false;
    const float oldX = scrollX_;
    const float oldY = scrollY_;
    // Scroll is how far the viewport's edge lies past the grid's edge. A grid of 300 in a room of
    // 500 gets −100, which centres it; a larger one is rounded to whole pixels and kept between 0
    // and extent − room.
    const auto clampAxis = [](float scroll, float extent, float room) {
        // A grid narrower than the viewport stands in its middle.
        if (extent <= room) return -std::floor((room - extent) * 0.5f);
        return std::clamp(std::round(scroll), 0.0f, extent - room);
    };
    scrollX_ = clampAxis(scrollX_, static_cast<float>(g.width), viewport_.width());
    scrollY_ = clampAxis(scrollY_, static_cast<float>(g.height), viewport_.height());
    // Reports whether clamping moved either axis.
    return scrollX_ != oldX || scrollY_ != oldY;
}

void gcGridView::applyCamera() {
    clampScroll();
    GG_GRID_GEOMETRY g;
    computeGridGeometry(grid_, g);
    // The centre is chosen so that the grid's left edge lies at viewport.left − scrollX; the
    // geometry and cells are then recomputed from it.
    grid_.position = {viewport_.left - scrollX_ + static_cast<float>(g.width) * 0.5f,
                      viewport_.top - scrollY_ + static_cast<float>(g.height) * 0.5f};
    computeGridGeometry(grid_, geometry_);
    place();
    // An optional callback, called after every camera change.
    if (cameraMoved) cameraMoved();
}

bool gcGridView::zoomTo(int cellSize, float x, float y) {
    if (!zoomable_) return false;
    // The size is clamped to the zoom range; an unchanged size returns false and moves nothing.
    const int size = std::clamp(cellSize, minCell_, maxCell_);
    if (size == grid_.elSize.x) return false;
    if (!viewport_.contains(x, y)) {
        x = viewport_.left + viewport_.width() * 0.5f;
        y = viewport_.top + viewport_.height() * 0.5f;
    }
    // The grid point under (x, y), as a share of the grid, stays under it.
    const float fx = (x - geometry_.left) / static_cast<float>(std::max(1, geometry_.width));
    const float fy = (y - geometry_.top) / static_cast<float>(std::max(1, geometry_.height));
    grid_ = gridAt(size);
    GG_GRID_GEOMETRY g;
    computeGridGeometry(grid_, g);
    // Example: grid left 0, width 400 and x 300 give a share of 0.75; at a new width of 600 the
    // grid's left goes to 300 − 450 = −150, so scrollX is viewport.left + 150. applyCamera then
    // clamps it.
    scrollX_ = viewport_.left - (x - fx * static_cast<float>(g.width));
    scrollY_ = viewport_.top - (y - fy * static_cast<float>(g.height));
    applyCamera();
    return true;
}

bool gcGridView::zoomAt(int steps, float x, float y) {
    int size = grid_.elSize.x;
    for (int i = 0; i < std::abs(steps); ++i) {
        // Each step changes the size by at least one pixel: from 14, two steps up give 18, then
        // 23, and one step down gives 11. zoomTo clamps the result.
        const float scaled = steps > 0 ? static_cast<float>(size) * kZoomStep : static_cast<float>(size) / kZoomStep;
        size = steps > 0 ? std::max(size + 1, static_cast<int>(std::lround(scaled)))
                         : std::min(size - 1, static_cast<int>(std::lround(scaled)));
    }
    return zoomTo(size, x, y);
}

bool gcGridView::panBy(float dx, float dy) {
    if (!zoomable_) return false;
    const float oldX = scrollX_;
    const float oldY = scrollY_;
    // Dragging by (dx, dy) moves the grid with the pointer, so scroll falls by the same amount.
    // The result is false when clamping leaves it in place, as when dragging past an edge.
    scrollX_ -= dx;
    scrollY_ -= dy;
    clampScroll();
    if (scrollX_ == oldX && scrollY_ == oldY) return false;
    applyCamera();
    return true;
}

bool gcGridView::reveal(int column, int row) {
    if (!zoomable_ || column < 0 || row < 0 || column >= grid_.columns() || row >= grid_.rows()) return false;
    const KS_VECTOR2 at = centres_[static_cast<std::size_t>(column + grid_.columns() * row)];
    const float w = static_cast<float>(grid_.elSize.x);
    const float h = static_cast<float>(grid_.elSize.y);
    // The cell and one more around it, where the viewport has room for three cells.
    const float mx = viewport_.width() >= 3.0f * w ? 1.5f * w : 0.5f * w;
    const float my = viewport_.height() >= 3.0f * h ? 1.5f * h : 0.5f * h;
    float dx = 0.0f;
    float dy = 0.0f;
    if (at.x - mx < viewport_.left) dx = viewport_.left - (at.x - mx);
    if (at.x + mx > viewport_.right) dx = viewport_.right - (at.x + mx);
    if (at.y - my < viewport_.top) dy = viewport_.top - (at.y - my);
    if (at.y + my > viewport_.bottom) dy = viewport_.bottom - (at.y + my);
    if (dx == 0.0f && dy == 0.0f) return false;
    // Rounded so that scroll stays on whole pixels.
    return panBy(std::round(dx), std::round(dy));
}

bool gcGridView::lineVisible(bool rows, int line) const {
    if (!zoomable_) return true;
    // A line is judged by its first cell's centre: row r by cell r × columns, column c by cell c.
    const std::size_t index = static_cast<std::size_t>(rows ? line * grid_.columns() : line);
    if (index >= centres_.size()) return false;
    const float middle = rows ? centres_[index].y : centres_[index].x;
    // Only the middle must lie inside, so a half-hidden line counts as visible.
    return rows ? middle >= viewport_.top && middle <= viewport_.bottom : middle >= viewport_.left && middle <= viewport_.right;
}

bool gcGridView::visibleLines(bool rows, int& first, int& last) const {
    const int count = rows ? grid_.rows() : grid_.columns();
    // Both stay −1, and false is returned, when no line is visible.
    first = -1;
    last = -1;
    for (int i = 0; i < count; ++i) {
        if (!lineVisible(rows, i)) continue;
        if (first < 0) first = i;
        last = i;
    }
    return first >= 0;
}

void gcGridView::placeOverview() {
    const float w = static_cast<float>(std::max(1, geometry_.width));
    const float h = static_cast<float>(std::max(1, geometry_.height));
    // Example: a 400×200 grid scales by 0.28 to 112×56 and is placed from x 896 with its bottom at
    // 740.
    const float scale = kOverviewSide / std::max(w, h);
    const float ow = std::round(w * scale);
    const float oh = std::round(h * scale);
    overview_ = {std::round(kOverviewCentreX - ow * 0.5f), kOverviewBottom - oh, std::round(kOverviewCentreX - ow * 0.5f) + ow,
                 kOverviewBottom};
}

GG_INK_BOX gcGridView::overviewView() const {
    const GG_INK_BOX shown = shownRect();
    // Maps the shown part of the grid into the overview with the overview's own scales.
    const float sx = overview_.width() / static_cast<float>(std::max(1, geometry_.width));
    const float sy = overview_.height() / static_cast<float>(std::max(1, geometry_.height));
    return {overview_.left + (shown.left - geometry_.left) * sx, overview_.top + (shown.top - geometry_.top) * sy,
            overview_.left + (shown.right - geometry_.left) * sx, overview_.top + (shown.bottom - geometry_.top) * sy};
}

bool gcGridView::cellShown(const gcElement& cell) const {
    if (!zoomable_) return true;
    // Strict comparisons: a cell that only touches the viewport's edge is not shown.
    return cell.topLeft.x < viewport_.right && cell.topLeft.x + static_cast<float>(cell.width) > viewport_.left &&
           cell.topLeft.y < viewport_.bottom && cell.topLeft.y + static_cast<float>(cell.height) > viewport_.top;
}

// Numbers run away from the grid, the last clue nearest to it. The across offset of
// "shift_first" is measured from the middle of the line so that one numbers file serves every
// cell size. Along a row two numbers stand "interval" apart, further where their ink would come
// closer than the clue gap; a column number wider than its column allows (its width less the
// clue gap) takes the narrow face, and is squeezed when even that is too wide.
void gcGridView::layoutNumbers(GG_NUMBERS_PANEL& panel, const gcProcess& process) {
    const gcNumbers& numbers = process.numbers();
    const bool rows = panel.alongRows;
    const int lines = rows ? numbers.rows() : numbers.columns();
    const int block = rows ? grid_.block.y : grid_.block.x;
    const float pitch = static_cast<float>(rows ? grid_.elSize.y : grid_.elSize.x);
    const float shift = static_cast<float>(rows ? grid_.shiftBlock.y : grid_.shiftBlock.x);
    // Every line gets empty places, texts and ages, so a panel without a font still has consistent
    // sizes.
    panel.places.assign(static_cast<std::size_t>(std::max(0, lines)), {});
    panel.texts.assign(static_cast<std::size_t>(std::max(0, lines)), {});
    panel.doneAge.assign(static_cast<std::size_t>(std::max(0, lines)), {});
    panel.reach = 0.0f;
    if (panel.font == nullptr) return;
    // The overlay's loaded position is added to every number's place.
    const float overlayX = panel.hasOverlay ? panel.overlay.transform().posX : 0.0f;
    const float overlayY = panel.hasOverlay ? panel.overlay.transform().posY : 0.0f;
    // Along a row the numbers only need to stand apart; across columns a wider gap keeps two
    // columns' numbers from reading as one.
    const float gap = rows ? clueGap(0.0f) : clueGap(pitch);
    const float widest = pitch - gap;  // a column number's ink
    const float edge = rows ? pinLeft() : pinTop();
    float across = (rows ? geometry_.top + panel.firstY : geometry_.left + panel.firstX) + pitch * 0.5f;
    for (int i = 0; i < lines; ++i) {
        if (block != 0 && i % block == 0) across -= shift;
        const std::vector<GG_NUMBER>& clues = numbers.clues({rows, i});
        std::vector<KS_VECTOR2>& places = panel.places[static_cast<std::size_t>(i)];
        std::vector<GG_CLUE_TEXT>& texts = panel.texts[static_cast<std::size_t>(i)];
        places.resize(clues.size());
        texts.resize(clues.size());
        // The nearest number stands firstX or firstY before the pinned edge; the loop walks from
        // the last clue outward.
        float along = edge - (rows ? panel.firstX : panel.firstY);
        const GG_CLUE_TEXT* nearer = nullptr;  // the number placed before, nearer the grid
        for (std::size_t k = clues.size(); k-- > 0;) {
            const std::u16string text = numberText(clues[k].length);
            GG_CLUE_TEXT& clue = texts[k];
            clue.font = panel.font;
            clue.ink = inkBox(*panel.font, text);
            // Only column numbers are narrowed: first the narrow face, then a squeeze that scales
            // the ink across. Example: widest 15 and ink 20 give a squeeze of 0.75.
            if (!rows && clue.ink.width() > widest) {
                if (panel.narrowFont != nullptr) {
                    clue.font = panel.narrowFont;
                    clue.ink = inkBox(*panel.narrowFont, text);
                }
                if (clue.ink.width() > widest && clue.ink.width() > 0.0f) {
                    clue.squeeze = widest / clue.ink.width();
                    clue.ink.left *= clue.squeeze;
                    clue.ink.right *= clue.squeeze;
                }
            }
            if (nearer != nullptr) {
                // The far side of the nearer number's ink, the gap, then this one's near side.
                const float room = rows ? nearer->ink.left - gap - clue.ink.right : nearer->ink.top - gap - clue.ink.bottom;
                // The further of the two is taken. Example: interval 18, nearer ink left −6, gap 4
                // and this ink's right 10 give a room of −20, so the number moves 20 back instead
                // of 18.
                along = std::min(along - panel.interval, along + room);
            }
            places[k] = rows ? KS_VECTOR2{along + overlayX, across + overlayY} : KS_VECTOR2{across + overlayX, along + overlayY};
            // reach is how far the farthest ink stands from the edge; place() sizes the ear from
            // it.
            panel.reach = std::max(panel.reach, edge - (along + (rows ? clue.ink.left : clue.ink.top)));
            nearer = &clue;
        }
        // −1 marks a clue not yet done; update() starts counting from 0 once it is done.
        panel.doneAge[static_cast<std::size_t>(i)].assign(clues.size(), -1.0f);
        across += pitch;
    }
}

bool gcGridView::cluesOnScreen(float width, float height) const {
    for (const GG_NUMBERS_PANEL* panel : {&left_, &top_}) {
        for (const std::vector<KS_VECTOR2>& line : panel->places) {
            for (const KS_VECTOR2& at : line) {
                // Empty panels pass, and a number lying exactly on the border counts as on screen.
                if (at.x < 0.0f || at.y < 0.0f || at.x > width || at.y > height) return false;
            }
        }
    }
    return true;
}

bool gcGridView::cellAtPoint(float x, float y, int& column, int& row) const {
    if (centres_.empty()) return false;
    // Cells scrolled out of the viewport are hidden under the clue panels: not there.
    if (zoomable_ && !viewport_.contains(x, y)) return false;
    // Line i begins at origin + i x pitch - (i div block) x shift. A point belongs to the line
    // whose middle is nearest, so a gap between two blocks is split between its neighbours.
    const auto axis = [](float p, float origin, int count, int pitch, int block, int shift, int& out) {
        if (pitch <= 0 || count <= 0) return false;
        const auto begin = [&](int i) {
            return origin + static_cast<float>(i * pitch) - static_cast<float>((block > 0 ? i / block : 0) * shift);
        };
        // A point before the first line or past the end of the last is outside the grid.
        if (p < begin(0) || p >= begin(count - 1) + static_cast<float>(pitch)) return false;
        int best = 0;
        float bestDistance = -1.0f;
        for (int i = 0; i < count; ++i) {
            const float distance = std::fabs(p - (begin(i) + static_cast<float>(pitch) * 0.5f));
            if (bestDistance < 0.0f || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        out = best;
        return true;
    };
    return axis(x, geometry_.originX, grid_.columns(), grid_.elSize.x, grid_.block.x, grid_.shiftBlock.x, column) &&
           axis(y, geometry_.originY, grid_.rows(), grid_.elSize.y, grid_.block.y, grid_.shiftBlock.y, row);
}

KS_VECTOR2 gcGridView::plainPoint(int column, int row) const {
    // A cell's centre in the level's own unzoomed layout from the stored origin, without block
    // shifts.
    return {modelOrigin_.x + (static_cast<float>(column) + 0.5f) * static_cast<float>(level_.elSize.x),
            modelOrigin_.y + (static_cast<float>(row) + 0.5f) * static_cast<float>(level_.elSize.y)};
}

// --- Events -------------------------------------------------------------------------------

void gcGridView::listenTo(KEZ::KCBroadcaster& events) {
    // The handlers are registered before this listener joins the broadcaster. Cancelling a
    // selection and leaving the grid both hide the highlight.
    listen(GEEvent::SelectionChanged, this, &gcGridView::onSelectionChanged);
    listen(GEEvent::SelectionCancelling, this, &gcGridView::hideHighlight);
    listen(GEEvent::PointerLeftGrid, this, &gcGridView::hideHighlight);
    listen(GEEvent::CellOpenedWrong, this, &gcGridView::onCellOpenedWrong);
    listen(GEEvent::OpenUndone, this, &gcGridView::onOpenUndone);
    events.addListener(this);
}

void gcGridView::onSelectionChanged(gcElement* cell, int) {
    // A null cell is ignored and the highlight stays.
    if (cell != nullptr) highlightCell(*cell);
}

void gcGridView::highlightCell(const gcElement& cell) {
    highlightVisible_ = true;
    highlightAt_ = cell.position;
    // The column and row are kept so that place() can re-centre the highlight after a zoom or pan.
    highlightColumn_ = cell.column;
    highlightRow_ = cell.row;
}

void gcGridView::setKeyboardCursor(bool shown, int column, int row) {
    // Only stored here; draw() shows the cursor when the process has a cell there and it is in
    // view.
    cursorShown_ = shown;
    cursorColumn_ = column;
    cursorRow_ = row;
}

void gcGridView::onCellOpenedWrong(gcElement*) {
    // An allowance larger than the panel shows as many marks as it has slots.
    if (errors_.shown + 1 > errors_.allowed || errors_.shown + 1 > errors_.columns * errors_.rows) return;
    ++errors_.shown;
    // A new mark waits ping seconds in pending before update() moves it into a slot. Example: with
    // an allowance of 3 and 8 slots, a fourth wrong cell adds nothing.
    errors_.pending.push_back(errors_.ping);
}

void gcGridView::showErrorMarks(int count) {
    errors_.reset();
    // Marks restored this way all wait one ping and so appear together.
    for (int i = 0; i < count; ++i) onCellOpenedWrong(nullptr);
}

void gcGridView::onOpenUndone(const gcCellList* cells) {
    if (cells == nullptr) return;
    for (const gcElement* cell : *cells) {
        // Only wrongly opened cells take a mark back, and only when the panel allows it; the
        // newest waiting mark goes first, then the newest placed one.
        if (cell->openedCorrectly || !errors_.undoTakesMarks) continue;
        if (!errors_.pending.empty()) {
            errors_.pending.pop_back();
            --errors_.shown;
        } else if (!errors_.placedAge.empty()) {
            errors_.placedAge.pop_back();
            --errors_.shown;
        }
    }
    // An undone cell is closed again: its mark disappears with it.
    if (process_ == nullptr) return;
    const gcCellList& all = process_->cells(GECellSet::All);
    for (std::size_t i = 0; i < all.size() && i < cells_.size(); ++i) {
        // Checked after the undo: closed cells lose their age, so reopening restarts their
        // animation.
        if (!all[i]->opened) cells_[i].openAge = -1.0f;
    }
}

void gcGridView::command(const std::vector<std::string>& tokens) {
    if (tokens.size() >= 3 && tokens[0] == "errors" && tokens[1] == "is_visible") {
        // Any value other than "true" hides the panel; other commands are ignored.
        errors_.visible = tokens[2] == "true";
    }
}

void gcGridView::resetLevel() {
    errors_.reset();
    // −1 means no win sweep, so the marks show in full again.
    sweepLength_ = -1.0f;
    sweepAge_ = 0.0f;
    highlightVisible_ = false;
    cursorShown_ = false;
    for (CellState& cell : cells_) cell = CellState{};
}

// --- Cell effects ---------------------------------------------------------------------------

void gcGridView::playOnCell(const gcElement& cell, const G_ANIMATION& animation) {
    // The index column + columns × row matches cells_, and out-of-range cells are ignored. A new
    // effect replaces any running one on the cell and starts from age 0; the animation is kept by
    // address.
    const std::size_t index = static_cast<std::size_t>(cell.column + grid_.columns() * cell.row);
    if (index >= cells_.size()) return;
    cells_[index].effect = &animation;
    cells_[index].effectAge = 0.0f;
}

void gcGridView::stopOnCell(const gcElement& cell) {
    const std::size_t index = static_cast<std::size_t>(cell.column + grid_.columns() * cell.row);
    if (index < cells_.size()) cells_[index].effect = nullptr;
}

bool gcGridView::effectPlaying(const gcElement& cell) const {
    const std::size_t index = static_cast<std::size_t>(cell.column + grid_.columns() * cell.row);
    return index < cells_.size() && cells_[index].effect != nullptr;
}

// --- Graphics -------------------------------------------------------------------------------

void gcGridView::loadGraphics() {
    // A second call returns at once; the flag is set before any loading.
    if (graphicsLoaded_) return;
    graphicsLoaded_ = true;
    if (frame_ != nullptr) {
        frame_->loadGraphics();
        // The corners are known now; lay the frame out again at its real minimum size.
        if (process_ != nullptr) layout(*const_cast<gcProcess*>(process_));
    }
    for (GG_EAR* ear : {&leftEar_, &topEar_}) {
        loadTexture(ear->background.get());
        loadTexture(ear->stick.get());
        loadTexture(ear->stickBlock.get());
    }
    loadTexture(highlightH_.get());
    loadTexture(highlightV_.get());
    loadTexture(cursor_.get());
    errors_.mark.loadTexture();
    errors_.lock.loadTexture();
    loadTexture(errors_.background.get());
    loadTexture(errors_.slotSprite.get());
    loadTexture(moneyIcon_.get());
    for (GG_NUMBERS_PANEL* panel : {&left_, &top_}) {
        if (panel->hasOverlay) panel->overlay.loadTexture();
    }
    loadTexture(block_.get());
    loadTexture(selectionYes_.get());
    loadTexture(selectionNo_.get());
}

void gcGridView::releaseGraphics() {
    // Mirrors loadGraphics; a second call does nothing.
    if (!graphicsLoaded_) return;
    graphicsLoaded_ = false;
    if (frame_ != nullptr) frame_->releaseGraphics();
    for (GG_EAR* ear : {&leftEar_, &topEar_}) {
        releaseTexture(ear->background.get());
        releaseTexture(ear->stick.get());
        releaseTexture(ear->stickBlock.get());
    }
    releaseTexture(highlightH_.get());
    releaseTexture(highlightV_.get());
    releaseTexture(cursor_.get());
    errors_.mark.releaseTexture();
    errors_.lock.releaseTexture();
    releaseTexture(errors_.background.get());
    releaseTexture(errors_.slotSprite.get());
    releaseTexture(moneyIcon_.get());
    for (GG_NUMBERS_PANEL* panel : {&left_, &top_}) {
        if (panel->hasOverlay) panel->overlay.releaseTexture();
    }
    releaseTexture(block_.get());
    releaseTexture(selectionYes_.get());
    releaseTexture(selectionNo_.get());
}

// --- Per frame ------------------------------------------------------------------------------

void gcGridView::update(float delta) {
    // Error marks wait for their ping, then take the next free slot.
    for (std::size_t i = 0; i < errors_.pending.size();) {
        // When an entry is erased, i does not advance, so the next entry is checked at the same
        // index. Marks that run out in the same frame take slots in queue order.
        errors_.pending[i] -= delta;
        if (errors_.pending[i] <= 0.0f) {
            errors_.pending.erase(errors_.pending.begin() + static_cast<std::ptrdiff_t>(i));
            errors_.placedAge.push_back(0.0f);
        } else {
            ++i;
        }
    }
    // Placed ages choose the frame each mark's animation shows.
    for (float& age : errors_.placedAge) age += delta;
    if (sweepLength_ >= 0.0f) sweepAge_ += delta;

    if (process_ == nullptr) return;
    const gcCellList& all = process_->cells(GECellSet::All);
    for (std::size_t i = 0; i < all.size() && i < cells_.size(); ++i) {
        CellState& state = cells_[i];
        if (all[i]->opened) {
            // A cell's first opened frame sets 0 and later frames add delta; a closed cell goes
            // back to −1.
            state.openAge = state.openAge < 0.0f ? 0.0f : state.openAge + delta;
        } else {
            state.openAge = -1.0f;
        }
        if (state.effect != nullptr) {
            state.effectAge += delta;
            // A non-looping effect clears itself once its last frame has played.
            if (finishedAt(*state.effect, state.effectAge)) state.effect = nullptr;
        }
    }
    const gcNumbers& numbers = process_->numbers();
    for (GG_NUMBERS_PANEL* panel : {&left_, &top_}) {
        for (std::size_t line = 0; line < panel->doneAge.size(); ++line) {
            const std::vector<GG_NUMBER>& clues = numbers.clues({panel->alongRows, static_cast<int>(line)});
            std::vector<float>& ages = panel->doneAge[line];
            for (std::size_t k = 0; k < ages.size() && k < clues.size(); ++k) {
                // Done clues age the same way: counting starts at 0 once done and is −1 otherwise.
                ages[k] = clues[k].done ? (ages[k] < 0.0f ? 0.0f : ages[k] + delta) : -1.0f;
            }
        }
    }
}

void gcGridView::draw(const gcProcess& process, int shownMoney) {
    // Block tiles lie under everything else.
    drawBlockTiles();
    // A zoomed grid draws its ears after the cells: they cover what is scrolled out of view.
    if (!zoomable_) {
        drawEar(topEar_, false);
        drawEar(leftEar_, true);
    }
    if (highlightVisible_ && highlightH_ && highlightV_) {
        if (zoomable_) {
            const GG_INK_BOX shown = shownRect();
            // Zoomed, a bar is drawn only for a line whose middle is in view, spanning the shown
            // part.
            if (lineVisible(true, highlightRow_)) highlightH_->drawAt(shown.left + shown.width() * 0.5f, highlightAt_.y);
            if (lineVisible(false, highlightColumn_)) highlightV_->drawAt(highlightAt_.x, shown.top + shown.height() * 0.5f);
        } else {
            const float W = static_cast<float>(geometry_.width);
            const float H = static_cast<float>(geometry_.height);
            highlightH_->drawAt(geometry_.left + W * 0.5f, highlightAt_.y);
            highlightV_->drawAt(highlightAt_.x, geometry_.top + H * 0.5f);
        }
    }
    drawCells(process);
    if (cursorShown_ && cursor_) {
        // The cursor is drawn only over a cell the process has at that place and that is in view.
        if (const gcElement* cell = process.cellAt(cursorColumn_, cursorRow_); cell != nullptr && cellShown(*cell)) {
            cursor_->drawAt(cell->position.x, cell->position.y);
        }
    }
    if (zoomable_) {
        drawCellEffects(process);
        drawBackdropAround();
        drawEar(topEar_, false);
        drawEar(leftEar_, true);
    }
    // A zoomed grid draws both panels' numbers, then both panels' marks of done clues: one
    // texture after the other, so they batch.
    drawNumbers(left_, process);
    if (!zoomable_) drawDoneOverlays(left_);
    drawNumbers(top_, process);
    if (zoomable_) drawDoneOverlays(left_);
    drawDoneOverlays(top_);
    // A grid that fits draws cell effects above the numbers and their overlays.
    if (!zoomable_) drawCellEffects(process);
    if (frame_ != nullptr) frame_->draw();
    if (zoomable_) drawOverview();
    drawErrorPanel();
    if (moneyIcon_) moneyIcon_->draw();
    // Money text needs both its loaded flag and a font.
    if (moneyLoaded_ && money_.font != nullptr) {
        money_.font->setColour(money_.colour);
        money_.font->setAlign(money_.hotSpot);
        money_.font->print(moneyAt_.x, moneyAt_.y, u"%i", shownMoney);
    }
    // Each HUD text is skipped when it did not load, has no font, or has no text.
    for (const auto& [hud, text] : {std::pair{&clock_, clockText()}, std::pair{&mistakesLeft_, mistakesLeftText()}}) {
        if (!hud->loaded || hud->font.font == nullptr || text.empty()) continue;
        hud->font.font->setColour(hud->font.colour);
        hud->font.font->setAlign(hud->font.hotSpot);
        hud->font.font->printText(hud->at.x, hud->at.y, text);
    }
}

// The pack background once more in the four strips around the viewport: cells, tiles and
// effects scrolled half out of it are cut off at its edges.
void gcGridView::drawBackdropAround() {
    // Needs a backdrop with a size and at least four vertices, because the texture corners are
    // read from vertices 0 and 2.
    if (backdrop_ == nullptr || backdrop_->width <= 0.0f || backdrop_->height <= 0.0f || backdrop_->mesh.vertices.size() < 4) return;
    const float bw = backdrop_->width;
    const float bh = backdrop_->height;
    // The image may cover only part of its texture: strips take their share of what it shows.
    std::vector<KCVertex>& quad = backdrop_->mesh.vertices;
    const float u0 = quad[0].u;
    const float v0 = quad[0].v;
    const float u1 = quad[2].u;
    const float v1 = quad[2].v;
    // Each strip is placed by its top-left corner; the sprite's own pivot comes back after.
    const std::int32_t savedHotSpot = backdrop_->hotSpot;
    const float hotX = backdrop_->transform().hotX;
    const float hotY = backdrop_->transform().hotY;
    backdrop_->hotSpot = HS_UL;
    const GG_PLAY_RECT& v = viewport_;
    // The strips lie above the viewport across the full width, below it, and to its left and right
    // between its top and bottom.
    const GG_INK_BOX strips[4] = {{0.0f, 0.0f, bw, v.top}, {0.0f, v.bottom, bw, bh}, {0.0f, v.top, v.left, v.bottom}, {v.right, v.top, bw, v.bottom}};
    for (const GG_INK_BOX& strip : strips) {
        if (strip.width() <= 0.0f || strip.height() <= 0.0f) continue;
        backdrop_->setSize(strip.width(), strip.height());
        // Texture coordinates follow the strip's share of the image: a strip from 0 to 100 of a
        // 1024-wide image spans the first 100/1024 of u0 to u1.
        backdrop_->mesh.setQuadTexCoords(u0 + (u1 - u0) * strip.left / bw, v0 + (v1 - v0) * strip.top / bh,
                                         u0 + (u1 - u0) * strip.right / bw, v0 + (v1 - v0) * strip.bottom / bh);
        backdrop_->drawAt(strip.left, strip.top);
    }
    // Size, texture coordinates, hot spot and pivot are restored, so the backdrop's normal draw is
    // unaffected.
    backdrop_->setSize(bw, bh);
    backdrop_->mesh.setQuadTexCoords(u0, v0, u1, v1);
    backdrop_->hotSpot = savedHotSpot;
    backdrop_->transform().hotX = hotX;
    backdrop_->transform().hotY = hotY;
}

// The whole grid in small on a block tile, the part the viewport shows lit over it.
void gcGridView::drawOverview() {
    if (block_ != nullptr && block_->width > 0.0f && block_->height > 0.0f) {
        const float w = block_->width;
        const float h = block_->height;
        // The tile is stretched over the overview, then its size is restored.
        block_->setSize(overview_.width(), overview_.height());
        block_->drawAt(overview_.left, overview_.top);
        block_->setSize(w, h);
    }
    const GG_INK_BOX view = overviewView();
    // The highlight bar and cursor sprites are reused to mark the lit part at least 2 pixels each
    // way; their sizes are restored after.
    for (G_SPRITE* sprite : {highlightH_.get(), cursor_.get()}) {
        if (sprite == nullptr || sprite->width <= 0.0f || sprite->height <= 0.0f) continue;
        const float w = sprite->width;
        const float h = sprite->height;
        sprite->setSize(std::max(2.0f, view.width()), std::max(2.0f, view.height()));
        sprite->drawAt((view.left + view.right) * 0.5f, (view.top + view.bottom) * 0.5f);
        sprite->setSize(w, h);
    }
}

// One tile per block, at the top-left corner of the block's first cell; the last block of a
// side that ends early shows only the part of its tile that covers its cells. A zoomed grid
// scales the tiles with its cells and draws only those in view.
void gcGridView::drawBlockTiles() {
    if (block_ == nullptr || grid_.block.x <= 0 || grid_.block.y <= 0) return;
    const float w = static_cast<float>(grid_.elSize.x);
    const float h = static_cast<float>(grid_.elSize.y);
    const float fullWidth = block_->width;
    const float fullHeight = block_->height;
    // Tiles are made for the level's cell size; a zoomed grid scales them by the ratio of its cell
    // to the level's.
    const float scaleX = w / static_cast<float>(std::max(1, level_.elSize.x));
    const float scaleY = h / static_cast<float>(std::max(1, level_.elSize.y));
    const bool scaled = scaleX != 1.0f || scaleY != 1.0f;
    for (int bx = 0; bx < geometry_.blocksAcross; ++bx) {
        // The cells in this block: 12 columns in blocks of 5 leave 2 in the last one, so u = 0.4,
        // and 40% of the tile is drawn with its texture cut to 0–0.4.
        const int across = std::min(grid_.block.x, grid_.columns() - bx * grid_.block.x);
        for (int by = 0; by < geometry_.blocksDown; ++by) {
            const int down = std::min(grid_.block.y, grid_.rows() - by * grid_.block.y);
            // The same corner as the block's first cell in cellCentres.
            const float x = geometry_.originX + static_cast<float>(bx * grid_.block.x) * w -
                            static_cast<float>(bx * grid_.shiftBlock.x);
            const float y = geometry_.originY + static_cast<float>(by * grid_.block.y) * h -
                            static_cast<float>(by * grid_.shiftBlock.y);
            // Zoomed, tiles wholly outside the viewport are skipped.
            if (zoomable_ && (x >= viewport_.right || y >= viewport_.bottom || x + static_cast<float>(across) * w <= viewport_.left ||
                              y + static_cast<float>(down) * h <= viewport_.top)) {
                continue;
            }
            const bool partial = across < grid_.block.x || down < grid_.block.y;
            const float u = static_cast<float>(across) / static_cast<float>(grid_.block.x);
            const float v = static_cast<float>(down) / static_cast<float>(grid_.block.y);
            if (partial || scaled) {
                block_->setSize(fullWidth * scaleX * u, fullHeight * scaleY * v);
                block_->mesh.setQuadTexCoords(0.0f, 0.0f, u, v);
            }
            block_->drawAt(x, y);
            // Size and texture coordinates are restored for the next tile.
            if (partial || scaled) {
                block_->setSize(fullWidth, fullHeight);
                block_->mesh.setQuadTexCoords(0.0f, 0.0f, 1.0f, 1.0f);
            }
        }
    }
}

void GG_HUD_TEXT::load(const pugi::xml_node& root, const char* name) {
    loaded = false;
    const pugi::xml_node node = root.child(name);
    float x = 0.0f;
    float y = 0.0f;
    // Stays unloaded when the node, the font or "pos" is missing; the position is truncated to
    // whole pixels.
    if (!node || !font.fill(node) || !readPair(node.attribute("pos").value(), x, y)) return;
    at = {std::trunc(x), std::trunc(y)};
    loaded = true;
}

void gcGridView::setLevelCounters(float elapsed, int mistakesLeft) {
    elapsed_ = elapsed;
    // A negative count shows as 0.
    mistakesLeftCount_ = std::max(0, mistakesLeft);
}

std::u16string gcGridView::clockText() const {
    if (!clock_.loaded) return {};
    // A negative time shows as 0, and fractions of a second are dropped.
    const std::string text = KEZ::timeText(static_cast<std::int32_t>(std::max(0.0f, elapsed_)));
    return {text.begin(), text.end()};
}

std::u16string gcGridView::mistakesLeftText() const {
    if (!mistakesLeft_.loaded) return {};
    const std::string count = std::to_string(mistakesLeftCount_);
    std::u16string text = mistakesFormat_;
    const std::size_t at = text.find(u"%i");
    // Example: a format of "Left: %i" with 3 gives "Left: 3". A format without "%i" gets the count
    // after a space, and only the first placeholder is replaced.
    if (at == std::u16string::npos) return text + u" " + std::u16string(count.begin(), count.end());
    return text.replace(at, 2, std::u16string(count.begin(), count.end()));
}

void gcGridView::drawEar(GG_EAR& ear, bool left) {
    // A zoomed grid's ears stay at the viewport's edges and run along the part in view.
    const GG_INK_BOX shown = shownRect();
    const float pinX = pinLeft();
    const float pinY = pinTop();
    const float angle = left ? kQuarterTurn : 0.0f;
    if (ear.background) {
        if (left) {
            // The turned background starts at the bottom of the shown part and runs up along it.
            ear.background->drawAt(pinX, shown.bottom, angle);
        } else {
            ear.background->drawAt(shown.left, pinY);
        }
    }
    const int lines = left ? grid_.rows() : grid_.columns();
    const int block = left ? grid_.block.y : grid_.block.x;
    const float pitch = static_cast<float>(left ? grid_.elSize.y : grid_.elSize.x);
    // Half of the block shift, truncated to whole pixels.
    const int half = static_cast<int>(static_cast<float>(left ? grid_.shiftBlock.y : grid_.shiftBlock.x) * 0.5f);
    const float start = left ? geometry_.top : geometry_.left;
    const float from = (left ? shown.top : shown.left) - 1.0f;
    const float to = (left ? shown.bottom : shown.right) + 1.0f;
    // Plain sticks first, then the block sticks: each pass uses one texture, so it batches
    // (interleaved, every block boundary would start two new draws). They never overlap.
    for (int pass = 0; pass < 2; ++pass) {
        G_SPRITE* sprite = pass == 0 ? ear.stick.get() : ear.stickBlock.get();
        if (sprite == nullptr) continue;
        float t = 0.0f;
        for (int i = 0; i <= lines; ++i) {
            // The grid's edges are block lines, also where the last block ends early.
            const bool blockLine = i == 0 || i == lines || (block != 0 && i % block == 0);
            float at = t;
            if (blockLine) {
                // A block stick sits half a shift back, in the middle of the overlap, and later
                // lines move a full shift back. Example: pitch 20, shift 4, block 5 give sticks at
                // −2, 16, 36, 56 and 76, the block stick at 94, then 112.
                at = t - static_cast<float>(half);
                t -= static_cast<float>(2 * half);
            }
            // One pixel of slack on each side.
            const bool inView = !zoomable_ || (start + at >= from && start + at <= to);
            if (blockLine == (pass == 1) && inView) {
                if (left) {
                    sprite->drawAt(pinX, start + at, angle);
                } else {
                    sprite->drawAt(start + at, pinY);
                }
            }
            t += pitch;
        }
    }
}

void gcGridView::drawCells(const gcProcess& process) {
    const gcCellList& all = process.cells(GECellSet::All);
    const float w = static_cast<float>(grid_.elSize.x);
    const float h = static_cast<float>(grid_.elSize.y);
    // Squares, then crosses, then the mistake marks over the cells opened in the wrong mode:
    // each pass uses one texture, so it batches. The win sweep fades crosses and marks away.
    const float shown = marksShown();
    // Example: a shown share of 0.5 gives alpha 128, so the colour is 0x80FFFFFF.
    const std::uint32_t fade = (static_cast<std::uint32_t>(shown * 255.0f + 0.5f) << 24) | 0x00FFFFFFu;
    for (int pass = 0; pass < 3; ++pass) {
        const G_ANIMATION* shared = pass == 0 ? square_ : pass == 1 ? cross_ : mistake_;
        if (shared == nullptr || (pass > 0 && shown <= 0.0f)) continue;
        auto* animation = const_cast<G_ANIMATION*>(shared);
        if (pass > 0) animation->setColor(fade);
        for (std::size_t i = 0; i < all.size() && i < cells_.size(); ++i) {
            const gcElement& cell = *all[i];
            if (!cell.opened || !cellShown(cell)) continue;
            // Pass 0 takes picture cells and pass 1 the others; pass 2 takes every wrongly opened
            // cell.
            if (pass < 2 && cell.isPicture() != (pass == 0)) continue;
            if (pass == 2 && cell.openedCorrectly) continue;
            drawFrame(*animation, cells_[i].openAge, cell.position.x, cell.position.y, w, h);
        }
        // The tint is reset to opaque white because the animations are shared.
        if (pass > 0) animation->setColor(0xFFFFFFFFu);
    }
    const gcCellList& selected = process.cells(GECellSet::Selected);
    // Fill mode uses the "yes" sprite; any other mode uses the "no" sprite.
    G_SPRITE* mark = process.currentMode() == GEMode::Fill ? selectionYes_.get() : selectionNo_.get();
    if (mark != nullptr) {
        // The level's selection sprites are made for its own cell size; a zoomed grid scales them.
        const float sx = w / static_cast<float>(std::max(1, level_.elSize.x));
        const float sy = h / static_cast<float>(std::max(1, level_.elSize.y));
        for (const gcElement* cell : selected) {
            if (cellShown(*cell)) mark->drawAt(cell->position.x, cell->position.y, 0.0f, sx, sy);
        }
    }
    // Cells are numbered from 1 in selection order. The counter also advances for hidden cells, so
    // the numbers do not change while scrolling.
    if (selected.size() >= 2 && selectionFont_ != nullptr && selectionFont_->font != nullptr) {
        KCMeshFont& font = *selectionFont_->font;
        font.setColour(selectionFont_->colour);
        font.setAlign(HS_MID);
        int n = 1;
        for (const gcElement* cell : selected) {
            if (cellShown(*cell)) font.print(cell->position.x, cell->position.y, u"%i", n);
            ++n;
        }
    }
}

void gcGridView::drawCellEffects(const gcProcess& process) {
    const gcCellList& all = process.cells(GECellSet::All);
    for (std::size_t i = 0; i < all.size() && i < cells_.size(); ++i) {
        // Effects are scaled to fill the current cell size.
        if (cells_[i].effect == nullptr || !cellShown(*all[i])) continue;
        drawFrame(*cells_[i].effect, cells_[i].effectAge, all[i]->position.x, all[i]->position.y,
                  static_cast<float>(grid_.elSize.x), static_cast<float>(grid_.elSize.y));
    }
}

// The screen rectangle of the glyph quads the font laid out for its last print.
GG_INK_BOX gcGridView::drawnInk(const KCMeshFont& font, float squeeze) {
    GG_INK_BOX box;
    // Four corners per quad, but only as many as the vertex list holds; with no quads a default
    // box is returned. The squeeze scales the x offsets.
    const std::size_t corners = static_cast<std::size_t>(font.quadCount()) * 4;
    for (std::size_t i = 0; i < corners && i < font.vertices.size(); ++i) {
        const float x = font.transform.posX + font.vertices[i].x * squeeze;
        const float y = font.transform.posY + font.vertices[i].y;
        box = i == 0 ? GG_INK_BOX{x, y, x, y}
                     : GG_INK_BOX{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
    return box;
}

void gcGridView::drawNumbers(GG_NUMBERS_PANEL& panel, const gcProcess& process) {
    if (panel.font == nullptr) return;
    const gcNumbers& numbers = process.numbers();
    KCMeshFont& font = *panel.font;
    // The panel font's alignment is restored at the end. Each face's alignment and x scale are
    // restored after every number, since the fonts are shared.
    const std::int32_t savedAlign = font.align;
    font.setAlign(HS_MID);
    // A zoomed grid draws the panel's face first, then the narrow one: each pass uses one
    // texture, so it batches (at small zooms many numbers take the narrow face, and every
    // switch between the two would start a new draw). A grid that fits draws line by line.
    const int passes = zoomable_ ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t line = 0; line < panel.places.size(); ++line) {
            if (!lineVisible(panel.alongRows, static_cast<int>(line))) continue;
            const std::vector<GG_NUMBER>& clues =
                numbers.clues({panel.alongRows, static_cast<int>(line)});
            const std::vector<KS_VECTOR2>& places = panel.places[line];
            const std::vector<GG_CLUE_TEXT>& texts = panel.texts[line];
            for (std::size_t k = 0; k < clues.size() && k < places.size() && k < texts.size();
                 ++k) {
                KCMeshFont& face = texts[k].font != nullptr ? *texts[k].font : font;
                // Zoomed, pass 0 draws only the panel's own face and pass 1 every other face.
                if (zoomable_ && (&face == &font) != (pass == 0)) continue;
                const std::int32_t faceAlign = face.align;
                face.setAlign(HS_MID);
                face.setColour(clues[k].done ? panel.doneColour : panel.normalColour);
                face.transform.scaleX = texts[k].squeeze;
                face.print(places[k].x, places[k].y, u"%i", static_cast<int>(clues[k].length));
                face.transform.scaleX = 1.0f;
                face.setAlign(faceAlign);
                // An optional callback receives the panel direction, line, clue index and the ink
                // just drawn, measured from the font's last print.
                if (clueDrawn)
                    clueDrawn({panel.alongRows, static_cast<int>(line), static_cast<int>(k),
                               drawnInk(face, texts[k].squeeze)});
            }
        }
    }
    font.setAlign(savedAlign);
}

void gcGridView::drawDoneOverlays(GG_NUMBERS_PANEL& panel) {
    // Needs the panel's font and a loaded overlay.
    if (panel.font == nullptr || !panel.hasOverlay) return;
    for (std::size_t line = 0; line < panel.places.size(); ++line) {
        if (!lineVisible(panel.alongRows, static_cast<int>(line))) continue;
        const std::vector<float>& ages = panel.doneAge[line];
        for (std::size_t k = 0; k < ages.size() && k < panel.places[line].size(); ++k) {
            if (ages[k] < 0.0f) continue;
            // Only done clues get the overlay, drawn unscaled at the number's place.
            drawFrame(panel.overlay, ages[k], panel.places[line][k].x, panel.places[line][k].y);
        }
    }
}

void gcGridView::drawErrorPanel() {
    if (!errors_.visible) return;
    if (errors_.background) errors_.background->draw();
    if (errors_.slotSprite) {
        // Empty slots are drawn for the allowed marks, up to the panel's slot count.
        for (int k = 0; k < std::min(errors_.allowed, errors_.columns * errors_.rows); ++k) {
            const KS_VECTOR2 at = errors_.slot(k);
            errors_.slotSprite->drawAt(at.x, at.y);
        }
    }
    // Placed marks are drawn in the order they arrived, slot 0 first.
    for (std::size_t k = 0; k < errors_.placedAge.size(); ++k) {
        const KS_VECTOR2 at = errors_.slot(static_cast<int>(k));
        drawFrame(errors_.mark, errors_.placedAge[k], at.x, at.y);
    }
    // A lock goes on every slot beyond the allowance, last first. Example: 2×4 slots with an
    // allowance of 3 draw slot sprites on 0–2 and locks on 3–7.
    for (int k = errors_.columns * errors_.rows - 1; k >= errors_.allowed && k >= 0; --k) {
        const KS_VECTOR2 at = errors_.slot(k);
        errors_.lock.drawAt(at.x, at.y);
    }
}
