/*
 * Turns a parsed text-art picture and its header into a level file's settings. buildLevel starts
 * from a copy of the template (or a blank level), then applies each header entry, with readPair
 * parsing the numeric values. It then fills in a cell size and position for whatever neither the
 * header nor the template gave. gridExtent gives the pixel size of the grid, used both to pick the
 * largest cell that fits the play area and to word the oversize warning.
 */
#include "tools/levels/level_builder.h"

#include "game/puzzle/nonogram/text_lines.h"

// Lists only the main spelling of each key; aliases such as "by", "cell_size" or "shiftblock" are
// accepted too.
const char* const kHeaderKeys = "title, author, license, cell, block, shift, position, bonuses";

namespace {

// "7" or "7 9": one number stands for both.
bool readPair(const std::string& text, int& x, int& y, bool allowNegative) {
    std::string_view rest = nonogram_text::trim(text);
    // With no space this is npos, and substr(0, npos) keeps the whole text as the first number.
    const std::size_t space = rest.find_first_of(" \t");
    const std::optional<long long> first = nonogram_text::parseInteger(rest.substr(0, space));
    // A lone number is copied to both axes, so "7" reads as 7 x 7.
    const std::optional<long long> second = space == std::string_view::npos
                                           ? first
                                           : nonogram_text::parseInteger(nonogram_text::trim(rest.substr(space)));
    // Sizes and counts must be 1 to 1000, so zero is refused; offsets and positions may be -1000
    // to 1000.
    const long long low = allowNegative ? -1000 : 1;
    if (!first || !second || *first < low || *second < low || *first > 1000 || *second > 1000) {
        return false;
    }
    // x and y are written only on success, so a rejected value leaves the previous setting
    // untouched.
    x = static_cast<int>(*first);
    y = static_cast<int>(*second);
    return true;
}

// Hands back failParse's result, which buildLevel returns as its own.
bool badValue(GG_PARSE_ERROR* error, const GG_HEADER_ENTRY& entry, const char* expected) {
    return failParse(error, entry.line, "bad value \"" + entry.value + "\" for " + entry.key + ": expected " + expected);
}

}  // namespace

// Blocks are rounded up, so a partial block takes a full block's width. Example: 12 cells of 20 px
// in blocks of 5 with shift 2 gives 3 blocks, 3 x 100 - 4 x 2 = 292 px.
int gridExtent(int cells, int cellSize, int blockCells, int blockShift) {
    if (blockCells <= 0) {
        return cells * cellSize;
    }
    const int blocks = (cells + blockCells - 1) / blockCells;
    return blocks * (cellSize * blockCells) - (blocks + 1) * blockShift;
}

bool buildLevel(const gcTextArt& source, const gcLevelFile* templateLevel, gcLevelFile& level, GG_PARSE_ERROR* error,
                std::vector<std::string>& warnings, const GG_PLAY_AREA& area) {
    // The title and author are cleared after the copy, so they come only from the header.
    level = templateLevel != nullptr ? *templateLevel : gcLevelFile();
    level.title.clear();
    level.author.clear();
    // has() takes the level file's own setting names ("shiftBlock", "elSize"), not the header
    // keys.
    auto fromTemplate = [&](const char* name) { return templateLevel != nullptr && templateLevel->has(name); };
    GG_LEVEL_SETTINGS& settings = level.settings;
    if (!fromTemplate("block")) {
        settings.block = {5, 5};
    }
    if (!fromTemplate("shiftBlock")) {
        settings.shiftBlock = {0, 0};
    }
    if (!fromTemplate("bonuses")) {
        settings.bonuses = 0;
    }
    bool cellGiven = fromTemplate("elSize");
    bool positionGiven = fromTemplate("position");

    // Entries are applied in order, so a repeated key keeps its last value.
    for (const GG_HEADER_ENTRY& entry : source.header) {
        const std::string& key = entry.key;
        if (key == "title") {
            level.title = entry.value;
        } else if (key == "author" || key == "by") {
            level.author = entry.value;
        } else if (key == "license") {
            // Kept in the text art only; the level file has no place for it.
        } else if (key == "cell" || key == "cell_size" || key == "elsize") {
            if (!readPair(entry.value, settings.elSize.x, settings.elSize.y, false)) {
                return badValue(error, entry, "one or two positive pixel sizes");
            }
            cellGiven = true;
        } else if (key == "block" || key == "block_size") {
            if (!readPair(entry.value, settings.block.x, settings.block.y, false)) {
                return badValue(error, entry, "one or two positive cell counts");
            }
        } else if (key == "shift" || key == "shift_block" || key == "shiftblock") {
            if (!readPair(entry.value, settings.shiftBlock.x, settings.shiftBlock.y, true)) {
                return badValue(error, entry, "one or two pixel offsets");
            }
        } else if (key == "position") {
            int x = 0;
            int y = 0;
            if (!readPair(entry.value, x, y, true)) {
                return badValue(error, entry, "two pixel coordinates");
            }
            // Positions are read as integers and stored as floats.
            settings.position = {static_cast<float>(x), static_cast<float>(y)};
            positionGiven = true;
        } else if (key == "bonuses") {
            const std::optional<long> count = nonogram_text::parseInteger(entry.value);
            // The count may not exceed the picture's filled cells.
            if (!count || *count < 0 || *count > source.picture.filledCount()) {
                return badValue(error, entry, "a count from 0 to the number of filled cells");
            }
            settings.bonuses = static_cast<unsigned>(*count);
        } else {
            return failParse(error, entry.line, "unknown header key \"" + key + "\" (known: " + kHeaderKeys + ")");
        }
    }
    // The header cannot give a non-positive block, since readPair refuses it, but a template can.
    if (settings.block.x <= 0 || settings.block.y <= 0) {
        return failParse(error, 0, "the block size must be positive on both axes");
    }

    const int columns = source.picture.width();
    const int rows = source.picture.height();
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    auto fits = [&](int cellWidth, int cellHeight) {
        return gridExtent(columns, cellWidth, settings.block.x, settings.shiftBlock.x) <= areaWidth &&
               gridExtent(rows, cellHeight, settings.block.y, settings.shiftBlock.y) <= areaHeight;
    };
    if (!cellGiven) {
        int size = area.largestCell;
        // Shrinks until both axes fit. Example: a 768 x 568 area with a 20 x 15 picture in blocks
        // of 5 refuses 38 (15 rows need 570 px) and takes 37 (740 x 555). It stops at 1 even if
        // that still does not fit, which leads to the warning below.
        while (size > 1 && !fits(size, size)) {
            --size;
        }
        settings.elSize = {size, size};
    }
    if (!positionGiven) {
        // Centres the position in the play area.
        settings.position = {(area.left + area.right) * 0.5f, (area.top + area.bottom) * 0.5f};
    }
    // This also checks a cell size given by the header or the template, which is never shrunk.
    if (!fits(settings.elSize.x, settings.elSize.y)) {
        warnings.push_back("the grid (" + std::to_string(gridExtent(columns, settings.elSize.x, settings.block.x, settings.shiftBlock.x)) +
                           " x " + std::to_string(gridExtent(rows, settings.elSize.y, settings.block.y, settings.shiftBlock.y)) +
                           " pixels) is larger than the play area (" + std::to_string(areaWidth) + " x " +
                           std::to_string(areaHeight) + ")");
    }
    if (settings.elSize.x < 12 || settings.elSize.y < 12) {
        warnings.push_back("cells of " + std::to_string(settings.elSize.x) + " x " + std::to_string(settings.elSize.y) +
                           " pixels are too small to play comfortably");
    }
    // The picture is set only after every check; on failure `level` still holds the template copy
    // with any settings already applied.
    level.setPicture(source.picture);
    return true;
}
