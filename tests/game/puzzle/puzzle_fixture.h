// Small levels for the puzzle tests, drawn as rows of '#' (picture cell) and '.' (empty cell).
#pragma once

#include <string>
#include <vector>

#include "game/puzzle/nonogram/level_file.h"
#include "game/puzzle/process.h"

namespace puzzle_fixture {

// A complete level file for the picture; cells of 10 x 10 pixels.
inline std::string levelXml(const std::vector<std::string>& rows, unsigned bonuses = 0, const char* block = "5 5") {
    gcLevelFile level;
    level.settings.elSize = {10, 10};
    level.settings.grid = {static_cast<int>(rows.empty() ? 0 : rows[0].size()), static_cast<int>(rows.size())};
    level.settings.bonuses = bonuses;
    level.types.clear();
    for (const std::string& row : rows) {
        for (char c : row) {
            level.types.push_back(c == '#' ? GEElement::Square : GEElement::Cross);
        }
    }
    std::string xml = level.toXml();
    const std::string from = "block=\"0 0\"";
    const std::size_t at = xml.find(from);
    if (at != std::string::npos) {
        xml.replace(at, from.size(), std::string("block=\"") + block + "\"");
    }
    return xml;
}

// Loads the picture into `process`; fails the calling test through the returned flag.
inline bool load(gcProcess& process, const std::vector<std::string>& rows, unsigned bonuses = 0) {
    return process.startLevel(levelXml(rows, bonuses));
}

// Opens a cell as a finished opening would, with the model's reactions.
inline void open(gcProcess& process, int column, int row) {
    gcElement* cell = process.cellAt(column, row);
    cell->opened = true;
    process.onCellOpened(*cell);
}

}  // namespace puzzle_fixture
