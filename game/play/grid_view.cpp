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

constexpr float kQuarterTurn = -1.5707964f;

bool fail(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// "a b" into two numbers; false unless both are there and finite.
bool readPair(const char* text, float& a, float& b) {
    std::istringstream in(text != nullptr ? text : "");
    float x = 0.0f;
    float y = 0.0f;
    if (!(in >> x >> y) || !std::isfinite(x) || !std::isfinite(y)) return false;
    a = x;
    b = y;
    return true;
}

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
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 16);
    if (end == text || *end != '\0' || value > 0xFFFFFFFFul) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

std::unique_ptr<G_SPRITE> optionalSprite(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node node = parent.child(name);
    if (!node) return nullptr;
    return std::make_unique<G_SPRITE>(node);
}

// The frame an animation shows `age` seconds after it started: it stops on its last frame
// unless it loops.
int frameAt(const G_ANIMATION& animation, float age) {
    const int frames = std::max(1, animation.frames);
    const int n = static_cast<int>(std::max(0.0f, age) * std::max(0.0f, animation.fps));
    if (animation.loop) return n % frames;
    return std::min(n, frames - 1);
}

bool finishedAt(const G_ANIMATION& animation, float age) {
    if (animation.loop || animation.fps <= 0.0f) return false;
    return age * animation.fps >= static_cast<float>(std::max(1, animation.frames));
}

// The named animations are shared by every cell; each draw shows the frame of its own age.
// With a cell size, the frame is scaled to fill the cell: one effects file serves every grid.
void drawFrame(const G_ANIMATION& shared, float age, float x, float y, float cellWidth = 0.0f, float cellHeight = 0.0f) {
    auto& animation = const_cast<G_ANIMATION&>(shared);
    animation.showFrame(frameAt(animation, age));
    float sx = 1.0f;
    float sy = 1.0f;
    if (cellWidth > 0.0f && animation.width > 0.0f && animation.height > 0.0f) {
        sx = cellWidth / animation.width;
        sy = cellHeight / animation.height;
    }
    animation.drawAt(x, y, 0.0f, sx, sy);
}

void loadTexture(G_SPRITE* sprite) {
    if (sprite != nullptr) sprite->loadTexture();
}

void releaseTexture(G_SPRITE* sprite) {
    if (sprite != nullptr) sprite->releaseTexture();
}

}  // namespace

float clueGap(float pitch) { return std::max(4.0f, std::round(pitch * 0.25f)); }

namespace {

// The rectangle the glyphs of `text` cover when it is printed centred at (0, 0), as the font
// lays it out (HS_MID).
GG_INK_BOX inkBox(const KCMeshFont& font, const std::u16string& text) {
    GG_INK_BOX box;
    float pen = -static_cast<float>(font.lineWidth(text)) * 0.5f;
    const float top = -static_cast<float>(font.textHeight(text)) * 0.5f;
    bool any = false;
    for (const char16_t c : text) {
        const auto found = font.glyphs.find(c);
        if (found == font.glyphs.end()) continue;
        const KCMeshGlyph& g = *found->second;
        const float x0 = pen + static_cast<float>(g.xoffset);
        const float y0 = top + static_cast<float>(g.yoffset);
        const float x1 = x0 + static_cast<float>(g.width);
        const float y1 = y0 + static_cast<float>(g.height);
        box = any ? GG_INK_BOX{std::min(box.left, x0), std::min(box.top, y0), std::max(box.right, x1), std::max(box.bottom, y1)}
                  : GG_INK_BOX{x0, y0, x1, y1};
        any = true;
        pen += static_cast<float>(g.xadvance);
    }
    return box;
}

std::u16string numberText(unsigned value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace

bool computeGridGeometry(const GG_GRID& grid, GG_GRID_GEOMETRY& out) {
    const int w = grid.elSize.x;
    const int h = grid.elSize.y;
    const int bx = grid.block.x;
    const int by = grid.block.y;
    if (grid.columns() <= 0 || grid.rows() <= 0 || w <= 0 || h <= 0 || bx <= 0 || by <= 0) return false;
    GG_GRID_GEOMETRY g;
    g.blocksAcross = (grid.columns() + bx - 1) / bx;
    g.blocksDown = (grid.rows() + by - 1) / by;
    // The last block of a side whose line count is no multiple of the block is shorter.
    g.width = grid.columns() * w - (g.blocksAcross + 1) * grid.shiftBlock.x;
    g.height = grid.rows() * h - (g.blocksDown + 1) * grid.shiftBlock.y;
    g.left = grid.position.x - static_cast<float>(g.width) * 0.5f;
    g.top = grid.position.y - static_cast<float>(g.height) * 0.5f;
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
    float x = geometry.originX + w * 0.5f;
    float y = geometry.originY + h * 0.5f;
    int c = 0;
    int r = 0;
    for (int i = 0; i < grid.cellCount(); ++i) {
        centres.push_back({x, y});
        ++c;
        if (grid.block.x > 0 && c % grid.block.x == 0) x -= sx;
        x += w;
        if (c == grid.columns()) {
            c = 0;
            ++r;
            x = geometry.originX + w * 0.5f;
            if (grid.block.y > 0 && r % grid.block.y == 0) y -= sy;
            y += h;
        }
    }
    return centres;
}

KS_VECTOR2 GG_ERROR_PANEL::slot(int index) const {
    const int gc = std::max(1, columns);
    const float w = mark.width > 0.0f ? mark.width : 0.0f;
    const float h = mark.height > 0.0f ? mark.height : 0.0f;
    return {x + static_cast<float>(index % gc) * (w + spacingX), y + static_cast<float>(index / gc) * (h + spacingY)};
}

void GG_ERROR_PANEL::reset() {
    placedAge.clear();
    pending.clear();
    shown = 0;
}

gcGridView::gcGridView() = default;

gcGridView::~gcGridView() { releaseGraphics(); }

// --- Loading ------------------------------------------------------------------------------

bool gcGridView::loadAmbient(const pugi::xml_node& root, std::string* error) {
    ambientLoaded_ = false;
    // Frame: the first GUI object of "border" (a nine-patch).
    const pugi::xml_node border = root.child("border");
    if (!border) return fail(error, "no \"border\" element");
    frameObject_ = KEZ::createObject(border.first_child());
    frame_ = dynamic_cast<KEZ::KC_GUI_PANEL9*>(frameObject_.get());
    if (frame_ == nullptr) return fail(error, "\"border\" holds no PANEL9");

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
    if (!highlight || !highlight.attribute("vertical") || !highlight.attribute("horisontal") ||
        !readPair(highlight.attribute("shift").value(), shiftX, shiftY)) {
        return fail(error, "\"highlight\" needs \"vertical\", \"horisontal\" and \"shift\"");
    }
    highlightV_ = std::make_unique<G_SPRITE>(std::string(highlight.attribute("vertical").value()));
    highlightH_ = std::make_unique<G_SPRITE>(std::string(highlight.attribute("horisontal").value()));
    highlightV_->setHotSpot(HS_MID);
    highlightH_->setHotSpot(HS_MID);
    cursor_.reset();
    if (const pugi::xml_node cursor = root.child("cursor"); cursor && cursor.attribute("file")) {
        cursor_ = std::make_unique<G_SPRITE>(std::string(cursor.attribute("file").value()));
        cursor_->setHotSpot(HS_MID);
    }

    const pugi::xml_node panel = root.child("error_panel");
    if (!panel) return fail(error, "no \"error_panel\" element");
    float columns = 0.0f;
    float rows = 0.0f;
    if (!readPair(panel.attribute("pos").value(), errors_.x, errors_.y) ||
        !readPair(panel.attribute("grid").value(), columns, rows) ||
        !readPair(panel.attribute("interval").value(), errors_.spacingX, errors_.spacingY) ||
        !readFloat(panel.attribute("ping").value(), errors_.ping) || columns < 1.0f || rows < 1.0f ||
        columns * rows > 64.0f) {
        return fail(error, "\"error_panel\" needs \"pos\", \"grid\" (1 to 64 slots), \"interval\" and \"ping\"");
    }
    errors_.columns = static_cast<int>(columns);
    errors_.rows = static_cast<int>(rows);
    if (!panel.child("sprite") || !panel.child("sprite_lock")) {
        return fail(error, "\"error_panel\" needs \"sprite\" and \"sprite_lock\"");
    }
    errors_.mark.load(panel.child("sprite"));
    errors_.lock.load(panel.child("sprite_lock"));
    errors_.background = optionalSprite(panel, "background");
    errors_.slotSprite = optionalSprite(panel, "sprite_slot");
    errors_.reset();
    errors_.visible = true;

    clock_.load(root, "clock");
    mistakesLeft_.load(root, "mistakes_left");
    moneyLoaded_ = false;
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
    for (auto [panel, name] : {std::pair{&left_, "left"}, std::pair{&top_, "top"}}) {
        pugi::xml_node node;
        for (const pugi::xml_node candidate : root.children(name)) {
            const pugi::xml_attribute limit = candidate.attribute("cells_up_to");
            if (!limit || limit.as_int() >= cellSize) {
                node = candidate;
                break;
            }
        }
        if (!node) return fail(error, std::string("no \"") + name + "\" panel");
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
        if (const char* narrow = node.attribute("font_narrow").value(); *narrow != '\0') {
            panel->narrowFont = KEZ::findFont(narrow);
            if (panel->narrowFont == nullptr) return fail(error, std::string("panel \"") + name + "\": no font \"" + narrow + "\"");
        }
        panel->hasOverlay = node.child("FILE") && node.child("ANIMATION");
        if (panel->hasOverlay) panel->overlay.load(node);
    }
    return true;
}

void gcGridView::setCellAnimations(const G_ANIMATION* square, const G_ANIMATION* cross, const G_ANIMATION* mistake) {
    square_ = square;
    cross_ = cross;
    mistake_ = mistake;
}

void gcGridView::startWinSweep(float seconds) {
    sweepLength_ = std::max(0.0f, seconds);
    sweepAge_ = 0.0f;
}

float gcGridView::marksShown() const {
    if (sweepLength_ < 0.0f) return 1.0f;
    if (sweepLength_ <= 0.0f) return 0.0f;
    return std::clamp(1.0f - sweepAge_ / sweepLength_, 0.0f, 1.0f);
}

void gcGridView::setLevelSprites(const gcLevelFile& level) {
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
    process_ = &process;
    grid_ = process.grid();
    if (!computeGridGeometry(grid_, geometry_)) return false;
    process.grid().origin = {geometry_.originX, geometry_.originY};
    centres_ = cellCentres(grid_, geometry_);
    const gcCellList& all = process.cells(GECellSet::All);
    for (std::size_t i = 0; i < all.size() && i < centres_.size(); ++i) {
        gcElement& cell = *all[i];
        cell.width = grid_.elSize.x;
        cell.height = grid_.elSize.y;
        cell.position = centres_[i];
        cell.topLeft = {centres_[i].x - 0.5f * static_cast<float>(cell.width),
                        centres_[i].y - 0.5f * static_cast<float>(cell.height)};
    }
    cells_.assign(all.size(), CellState{});
    layoutNumbers(left_, process);
    layoutNumbers(top_, process);

    const float W = static_cast<float>(geometry_.width);
    const float H = static_cast<float>(geometry_.height);
    // Each ear is as thick as its numbers reach and a margin as wide as the nearest number
    // stands off the grid, so a small picture does not carry a wide empty strip.
    for (auto [ear, panel] : {std::pair{&leftEar_, &left_}, std::pair{&topEar_, &top_}}) {
        const float margin = panel->alongRows ? panel->firstX : panel->firstY;
        ear->size = panel->reach > 0.0f ? std::ceil(panel->reach + std::max(4.0f, margin * 0.5f)) : ear->fileSize;
        for (G_SPRITE* stick : {ear->stick.get(), ear->stickBlock.get()}) {
            if (stick != nullptr && stick->width > 0.0f) stick->setSize(stick->width, ear->size);
        }
    }
    if (topEar_.background) topEar_.background->setSize(W, topEar_.size);
    if (leftEar_.background) leftEar_.background->setSize(H, leftEar_.size);
    if (highlightH_) highlightH_->setSize(W, static_cast<float>(grid_.elSize.y));
    if (highlightV_) highlightV_->setSize(static_cast<float>(grid_.elSize.x), H);
    if (cursor_) cursor_->setSize(static_cast<float>(grid_.elSize.x), static_cast<float>(grid_.elSize.y));
    highlightVisible_ = false;
    if (frame_ != nullptr) {
        const int e = static_cast<int>(frame_->minWidth);
        const int f = static_cast<int>(frame_->minHeight);
        const int fw = std::max(e, geometry_.width + e / 2);
        const int fh = std::max(f, geometry_.height + f / 2);
        frame_->setSize(fw, fh);
        const float cx = geometry_.left + static_cast<float>(geometry_.width / 2);
        const float cy = geometry_.top + static_cast<float>(geometry_.height / 2);
        // The nine-patch is placed by its middle.
        frame_->setPosition(cx, cy, 0.0f);
    }
    return true;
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
    panel.places.assign(static_cast<std::size_t>(std::max(0, lines)), {});
    panel.texts.assign(static_cast<std::size_t>(std::max(0, lines)), {});
    panel.doneAge.assign(static_cast<std::size_t>(std::max(0, lines)), {});
    panel.reach = 0.0f;
    if (panel.font == nullptr) return;
    const float overlayX = panel.hasOverlay ? panel.overlay.transform().posX : 0.0f;
    const float overlayY = panel.hasOverlay ? panel.overlay.transform().posY : 0.0f;
    // Along a row the numbers only need to stand apart; across columns a wider gap keeps two
    // columns' numbers from reading as one.
    const float gap = rows ? clueGap(0.0f) : clueGap(pitch);
    const float widest = pitch - gap;  // a column number's ink
    const float edge = rows ? geometry_.left : geometry_.top;
    float across = (rows ? geometry_.top + panel.firstY : geometry_.left + panel.firstX) + pitch * 0.5f;
    for (int i = 0; i < lines; ++i) {
        if (block != 0 && i % block == 0) across -= shift;
        const std::vector<GG_NUMBER>& clues = numbers.clues({rows, i});
        std::vector<KS_VECTOR2>& places = panel.places[static_cast<std::size_t>(i)];
        std::vector<GG_CLUE_TEXT>& texts = panel.texts[static_cast<std::size_t>(i)];
        places.resize(clues.size());
        texts.resize(clues.size());
        float along = edge - (rows ? panel.firstX : panel.firstY);
        const GG_CLUE_TEXT* nearer = nullptr;  // the number placed before, nearer the grid
        for (std::size_t k = clues.size(); k-- > 0;) {
            const std::u16string text = numberText(clues[k].length);
            GG_CLUE_TEXT& clue = texts[k];
            clue.font = panel.font;
            clue.ink = inkBox(*panel.font, text);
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
                along = std::min(along - panel.interval, along + room);
            }
            places[k] = rows ? KS_VECTOR2{along + overlayX, across + overlayY} : KS_VECTOR2{across + overlayX, along + overlayY};
            panel.reach = std::max(panel.reach, edge - (along + (rows ? clue.ink.left : clue.ink.top)));
            nearer = &clue;
        }
        panel.doneAge[static_cast<std::size_t>(i)].assign(clues.size(), -1.0f);
        across += pitch;
    }
}

bool gcGridView::cluesOnScreen(float width, float height) const {
    for (const GG_NUMBERS_PANEL* panel : {&left_, &top_}) {
        for (const std::vector<KS_VECTOR2>& line : panel->places) {
            for (const KS_VECTOR2& at : line) {
                if (at.x < 0.0f || at.y < 0.0f || at.x > width || at.y > height) return false;
            }
        }
    }
    return true;
}

bool gcGridView::cellAtPoint(float x, float y, int& column, int& row) const {
    if (centres_.empty()) return false;
    // Line i begins at origin + i x pitch - (i div block) x shift. A point belongs to the line
    // whose middle is nearest, so a gap between two blocks is split between its neighbours.
    const auto axis = [](float p, float origin, int count, int pitch, int block, int shift, int& out) {
        if (pitch <= 0 || count <= 0) return false;
        const auto begin = [&](int i) {
            return origin + static_cast<float>(i * pitch) - static_cast<float>((block > 0 ? i / block : 0) * shift);
        };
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
    return {geometry_.originX + (static_cast<float>(column) + 0.5f) * static_cast<float>(grid_.elSize.x),
            geometry_.originY + (static_cast<float>(row) + 0.5f) * static_cast<float>(grid_.elSize.y)};
}

// --- Events -------------------------------------------------------------------------------

void gcGridView::listenTo(KEZ::KCBroadcaster& events) {
    listen(GEEvent::SelectionChanged, this, &gcGridView::onSelectionChanged);
    listen(GEEvent::SelectionCancelling, this, &gcGridView::hideHighlight);
    listen(GEEvent::PointerLeftGrid, this, &gcGridView::hideHighlight);
    listen(GEEvent::CellOpenedWrong, this, &gcGridView::onCellOpenedWrong);
    listen(GEEvent::OpenUndone, this, &gcGridView::onOpenUndone);
    events.addListener(this);
}

void gcGridView::onSelectionChanged(gcElement* cell, int) {
    if (cell == nullptr) return;
    highlightVisible_ = true;
    highlightAt_ = cell->position;
}

void gcGridView::highlightCell(const gcElement& cell) {
    highlightVisible_ = true;
    highlightAt_ = cell.position;
}

void gcGridView::setKeyboardCursor(bool shown, int column, int row) {
    cursorShown_ = shown;
    cursorColumn_ = column;
    cursorRow_ = row;
}

void gcGridView::onCellOpenedWrong(gcElement*) {
    // An allowance larger than the panel shows as many marks as it has slots.
    if (errors_.shown + 1 > errors_.allowed || errors_.shown + 1 > errors_.columns * errors_.rows) return;
    ++errors_.shown;
    errors_.pending.push_back(errors_.ping);
}

void gcGridView::showErrorMarks(int count) {
    errors_.reset();
    for (int i = 0; i < count; ++i) onCellOpenedWrong(nullptr);
}

void gcGridView::onOpenUndone(const gcCellList* cells) {
    if (cells == nullptr) return;
    for (const gcElement* cell : *cells) {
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
        if (!all[i]->opened) cells_[i].openAge = -1.0f;
    }
}

void gcGridView::command(const std::vector<std::string>& tokens) {
    if (tokens.size() >= 3 && tokens[0] == "errors" && tokens[1] == "is_visible") {
        errors_.visible = tokens[2] == "true";
    }
}

void gcGridView::resetLevel() {
    errors_.reset();
    sweepLength_ = -1.0f;
    sweepAge_ = 0.0f;
    highlightVisible_ = false;
    cursorShown_ = false;
    for (CellState& cell : cells_) cell = CellState{};
}

// --- Cell effects ---------------------------------------------------------------------------

void gcGridView::playOnCell(const gcElement& cell, const G_ANIMATION& animation) {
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
        errors_.pending[i] -= delta;
        if (errors_.pending[i] <= 0.0f) {
            errors_.pending.erase(errors_.pending.begin() + static_cast<std::ptrdiff_t>(i));
            errors_.placedAge.push_back(0.0f);
        } else {
            ++i;
        }
    }
    for (float& age : errors_.placedAge) age += delta;
    if (sweepLength_ >= 0.0f) sweepAge_ += delta;

    if (process_ == nullptr) return;
    const gcCellList& all = process_->cells(GECellSet::All);
    for (std::size_t i = 0; i < all.size() && i < cells_.size(); ++i) {
        CellState& state = cells_[i];
        if (all[i]->opened) {
            state.openAge = state.openAge < 0.0f ? 0.0f : state.openAge + delta;
        } else {
            state.openAge = -1.0f;
        }
        if (state.effect != nullptr) {
            state.effectAge += delta;
            if (finishedAt(*state.effect, state.effectAge)) state.effect = nullptr;
        }
    }
    const gcNumbers& numbers = process_->numbers();
    for (GG_NUMBERS_PANEL* panel : {&left_, &top_}) {
        for (std::size_t line = 0; line < panel->doneAge.size(); ++line) {
            const std::vector<GG_NUMBER>& clues = numbers.clues({panel->alongRows, static_cast<int>(line)});
            std::vector<float>& ages = panel->doneAge[line];
            for (std::size_t k = 0; k < ages.size() && k < clues.size(); ++k) {
                ages[k] = clues[k].done ? (ages[k] < 0.0f ? 0.0f : ages[k] + delta) : -1.0f;
            }
        }
    }
}

void gcGridView::draw(const gcProcess& process, int shownMoney) {
    const float W = static_cast<float>(geometry_.width);
    const float H = static_cast<float>(geometry_.height);
    drawBlockTiles();
    drawEar(topEar_, false);
    drawEar(leftEar_, true);
    if (highlightVisible_ && highlightH_ && highlightV_) {
        highlightH_->drawAt(geometry_.left + W * 0.5f, highlightAt_.y);
        highlightV_->drawAt(highlightAt_.x, geometry_.top + H * 0.5f);
    }
    drawCells(process);
    if (cursorShown_ && cursor_) {
        if (const gcElement* cell = process.cellAt(cursorColumn_, cursorRow_)) {
            cursor_->drawAt(cell->position.x, cell->position.y);
        }
    }
    drawNumbers(left_, process);
    drawNumbers(top_, process);
    drawCellEffects(process);
    if (frame_ != nullptr) frame_->draw();
    drawErrorPanel();
    if (moneyIcon_) moneyIcon_->draw();
    if (moneyLoaded_ && money_.font != nullptr) {
        money_.font->setColour(money_.colour);
        money_.font->setAlign(money_.hotSpot);
        money_.font->print(moneyAt_.x, moneyAt_.y, u"%i", shownMoney);
    }
    for (const auto& [hud, text] : {std::pair{&clock_, clockText()}, std::pair{&mistakesLeft_, mistakesLeftText()}}) {
        if (!hud->loaded || hud->font.font == nullptr || text.empty()) continue;
        hud->font.font->setColour(hud->font.colour);
        hud->font.font->setAlign(hud->font.hotSpot);
        hud->font.font->printText(hud->at.x, hud->at.y, text);
    }
}

// One tile per block, at the top-left corner of the block's first cell; the last block of a
// side that ends early shows only the part of its tile that covers its cells.
void gcGridView::drawBlockTiles() {
    if (block_ == nullptr || grid_.block.x <= 0 || grid_.block.y <= 0) return;
    const float w = static_cast<float>(grid_.elSize.x);
    const float h = static_cast<float>(grid_.elSize.y);
    const float fullWidth = block_->width;
    const float fullHeight = block_->height;
    for (int bx = 0; bx < geometry_.blocksAcross; ++bx) {
        const int across = std::min(grid_.block.x, grid_.columns() - bx * grid_.block.x);
        for (int by = 0; by < geometry_.blocksDown; ++by) {
            const int down = std::min(grid_.block.y, grid_.rows() - by * grid_.block.y);
            const float x = geometry_.originX + static_cast<float>(bx * grid_.block.x) * w -
                            static_cast<float>(bx * grid_.shiftBlock.x);
            const float y = geometry_.originY + static_cast<float>(by * grid_.block.y) * h -
                            static_cast<float>(by * grid_.shiftBlock.y);
            const bool partial = across < grid_.block.x || down < grid_.block.y;
            if (partial) {
                const float u = static_cast<float>(across) / static_cast<float>(grid_.block.x);
                const float v = static_cast<float>(down) / static_cast<float>(grid_.block.y);
                block_->setSize(fullWidth * u, fullHeight * v);
                block_->mesh.setQuadTexCoords(0.0f, 0.0f, u, v);
            }
            block_->drawAt(x, y);
            if (partial) {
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
    if (!node || !font.fill(node) || !readPair(node.attribute("pos").value(), x, y)) return;
    at = {std::trunc(x), std::trunc(y)};
    loaded = true;
}

void gcGridView::setLevelCounters(float elapsed, int mistakesLeft) {
    elapsed_ = elapsed;
    mistakesLeftCount_ = std::max(0, mistakesLeft);
}

std::u16string gcGridView::clockText() const {
    if (!clock_.loaded) return {};
    const std::string text = KEZ::timeText(static_cast<std::int32_t>(std::max(0.0f, elapsed_)));
    return {text.begin(), text.end()};
}

std::u16string gcGridView::mistakesLeftText() const {
    if (!mistakesLeft_.loaded) return {};
    const std::string count = std::to_string(mistakesLeftCount_);
    std::u16string text = mistakesFormat_;
    const std::size_t at = text.find(u"%i");
    if (at == std::u16string::npos) return text + u" " + std::u16string(count.begin(), count.end());
    return text.replace(at, 2, std::u16string(count.begin(), count.end()));
}

void gcGridView::drawEar(GG_EAR& ear, bool left) {
    const float H = static_cast<float>(geometry_.height);
    const float angle = left ? kQuarterTurn : 0.0f;
    if (ear.background) {
        if (left) {
            ear.background->drawAt(geometry_.left, geometry_.top + H, angle);
        } else {
            ear.background->drawAt(geometry_.left, geometry_.top);
        }
    }
    const int lines = left ? grid_.rows() : grid_.columns();
    const int block = left ? grid_.block.y : grid_.block.x;
    const float pitch = static_cast<float>(left ? grid_.elSize.y : grid_.elSize.x);
    const int half = static_cast<int>(static_cast<float>(left ? grid_.shiftBlock.y : grid_.shiftBlock.x) * 0.5f);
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
                at = t - static_cast<float>(half);
                t -= static_cast<float>(2 * half);
            }
            if (blockLine == (pass == 1)) {
                if (left) {
                    sprite->drawAt(geometry_.left, geometry_.top + at, angle);
                } else {
                    sprite->drawAt(geometry_.left + at, geometry_.top);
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
    const std::uint32_t fade = (static_cast<std::uint32_t>(shown * 255.0f + 0.5f) << 24) | 0x00FFFFFFu;
    for (int pass = 0; pass < 3; ++pass) {
        const G_ANIMATION* shared = pass == 0 ? square_ : pass == 1 ? cross_ : mistake_;
        if (shared == nullptr || (pass > 0 && shown <= 0.0f)) continue;
        auto* animation = const_cast<G_ANIMATION*>(shared);
        if (pass > 0) animation->setColor(fade);
        for (std::size_t i = 0; i < all.size() && i < cells_.size(); ++i) {
            const gcElement& cell = *all[i];
            if (!cell.opened) continue;
            if (pass < 2 && cell.isPicture() != (pass == 0)) continue;
            if (pass == 2 && cell.openedCorrectly) continue;
            drawFrame(*animation, cells_[i].openAge, cell.position.x, cell.position.y, w, h);
        }
        if (pass > 0) animation->setColor(0xFFFFFFFFu);
    }
    const gcCellList& selected = process.cells(GECellSet::Selected);
    G_SPRITE* mark = process.currentMode() == GEMode::Fill ? selectionYes_.get() : selectionNo_.get();
    if (mark != nullptr) {
        for (const gcElement* cell : selected) mark->drawAt(cell->position.x, cell->position.y);
    }
    if (selected.size() >= 2 && selectionFont_ != nullptr && selectionFont_->font != nullptr) {
        KCMeshFont& font = *selectionFont_->font;
        font.setColour(selectionFont_->colour);
        font.setAlign(HS_MID);
        int n = 1;
        for (const gcElement* cell : selected) font.print(cell->position.x, cell->position.y, u"%i", n++);
    }
}

void gcGridView::drawCellEffects(const gcProcess& process) {
    const gcCellList& all = process.cells(GECellSet::All);
    for (std::size_t i = 0; i < all.size() && i < cells_.size(); ++i) {
        if (cells_[i].effect == nullptr) continue;
        drawFrame(*cells_[i].effect, cells_[i].effectAge, all[i]->position.x, all[i]->position.y,
                  static_cast<float>(grid_.elSize.x), static_cast<float>(grid_.elSize.y));
    }
}

// The screen rectangle of the glyph quads the font laid out for its last print.
GG_INK_BOX gcGridView::drawnInk(const KCMeshFont& font, float squeeze) {
    GG_INK_BOX box;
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
    const std::int32_t savedAlign = font.align;
    font.setAlign(HS_MID);
    for (std::size_t line = 0; line < panel.places.size(); ++line) {
        const std::vector<GG_NUMBER>& clues = numbers.clues({panel.alongRows, static_cast<int>(line)});
        const std::vector<KS_VECTOR2>& places = panel.places[line];
        const std::vector<GG_CLUE_TEXT>& texts = panel.texts[line];
        for (std::size_t k = 0; k < clues.size() && k < places.size() && k < texts.size(); ++k) {
            KCMeshFont& face = texts[k].font != nullptr ? *texts[k].font : font;
            const std::int32_t faceAlign = face.align;
            face.setAlign(HS_MID);
            face.setColour(clues[k].done ? panel.doneColour : panel.normalColour);
            face.transform.scaleX = texts[k].squeeze;
            face.print(places[k].x, places[k].y, u"%i", static_cast<int>(clues[k].length));
            face.transform.scaleX = 1.0f;
            face.setAlign(faceAlign);
            if (clueDrawn) clueDrawn({panel.alongRows, static_cast<int>(line), static_cast<int>(k), drawnInk(face, texts[k].squeeze)});
        }
    }
    font.setAlign(savedAlign);
    if (!panel.hasOverlay) return;
    for (std::size_t line = 0; line < panel.places.size(); ++line) {
        const std::vector<float>& ages = panel.doneAge[line];
        for (std::size_t k = 0; k < ages.size() && k < panel.places[line].size(); ++k) {
            if (ages[k] < 0.0f) continue;
            drawFrame(panel.overlay, ages[k], panel.places[line][k].x, panel.places[line][k].y);
        }
    }
}

void gcGridView::drawErrorPanel() {
    if (!errors_.visible) return;
    if (errors_.background) errors_.background->draw();
    if (errors_.slotSprite) {
        for (int k = 0; k < std::min(errors_.allowed, errors_.columns * errors_.rows); ++k) {
            const KS_VECTOR2 at = errors_.slot(k);
            errors_.slotSprite->drawAt(at.x, at.y);
        }
    }
    for (std::size_t k = 0; k < errors_.placedAge.size(); ++k) {
        const KS_VECTOR2 at = errors_.slot(static_cast<int>(k));
        drawFrame(errors_.mark, errors_.placedAge[k], at.x, at.y);
    }
    for (int k = errors_.columns * errors_.rows - 1; k >= errors_.allowed && k >= 0; --k) {
        const KS_VECTOR2 at = errors_.slot(k);
        errors_.lock.drawAt(at.x, at.y);
    }
}
