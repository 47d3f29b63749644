// The level file: one puzzle picture plus the grid settings the game lays it out with.
//
//   <tessalune>
//     <level title="..." author="...">
//       <settings elSize="30 30" grid="10 10" block="5 5" shiftBlock="-2 -2"
//                 position="600 450" bonuses="2">
//         <block .../> <selection_yes .../> <selection_no .../>
//       </settings>
//       <gElements> <e type="100"/> <e type="101"/> ... </gElements>   (row-major)
//     </level>
//   </tessalune>
//
// The game reads the root's first element child whatever its name; so does this reader.
// Cells of type 100 are the picture, any other type is an empty cell. The sprite children
// are kept as they are (copied XML) since only the engine's sprite loader interprets them.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/nonogram/parse_error.h"
#include "game/puzzle/nonogram/picture.h"

namespace GEElement {
enum Type : int {
    Square = 100,  // picture cell
    Cross = 101,   // empty cell
};
}  // namespace GEElement

struct GG_INT_PAIR {
    int x = 0;
    int y = 0;
};

struct GG_FLOAT_PAIR {
    float x = 0.0f;
    float y = 0.0f;
};

struct GG_LEVEL_SETTINGS {
    GG_INT_PAIR elSize;      // cell width and height in pixels
    GG_INT_PAIR grid;        // columns and rows
    GG_INT_PAIR block;       // block size in cells
    GG_INT_PAIR shiftBlock;  // block offset in pixels
    GG_FLOAT_PAIR position;  // centre of the grid on screen
    unsigned bonuses = 0;
};

class gcLevelFile {
public:
    // The settings attributes and sprite children, in file order.
    static constexpr const char* kAttributes[] = {"elSize", "grid", "block", "shiftBlock", "position", "bonuses"};
    static constexpr const char* kSprites[] = {"block", "selection_yes", "selection_no"};

    gcLevelFile();
    gcLevelFile(const gcLevelFile& other);
    gcLevelFile& operator=(const gcLevelFile& other);

    GG_LEVEL_SETTINGS settings;
    std::string title;
    std::string author;
    std::vector<int> types;  // one per cell, row-major

    // Reads a complete level: every settings attribute and sprite child must be present, the
    // cell count must be columns x rows and the grid at most `maxSide` per side.
    bool parse(std::string_view xml, GG_PARSE_ERROR* error, int maxSide = gcPicture::kMaxSide);

    // Reads a template: takes whatever settings attributes and sprite children it has and
    // ignores cells. `has` tells which ones were found.
    bool parseTemplate(std::string_view xml, GG_PARSE_ERROR* error);
    bool has(std::string_view name) const;

    // What the game asks of a level on top of `parse`: no block side of 0 and at least one
    // picture cell, since such a level could never be laid out or won. The level tool
    // applies the same test so that it never passes a level the game refuses.
    bool checkPlayable(GG_PARSE_ERROR* error) const;
    static constexpr const char* kNoPictureCell = "the picture has no picture cell (type 100)";

    gcPicture picture() const;
    void setPicture(const gcPicture& picture);  // also sets "grid"

    // The sprite child with this name (an empty node when absent); replaceable.
    pugi::xml_node sprite(std::string_view name) const;
    void setSprite(pugi::xml_node source);

    std::string toXml() const;

private:
    bool read(std::string_view xml, GG_PARSE_ERROR* error, bool complete, int maxSide);

    std::vector<std::string> present_;
    pugi::xml_document sprites_;  // holds copies of the sprite children
};
