/*
 * Reads a text puzzle into title, author, licence, row and column clues and an optional goal
 * picture, reporting the first problem through failParse with a line number. parse walks the lines
 * once. Key lines set sizes or metadata, and a `rows` or `columns` key opens a section that takes
 * the next `height` or `width` non-blank lines as clue lists through parseClueLine. After the walk
 * it checks the line counts and that each clue list fits its line. It also checks that any goal,
 * read row by row, gives back exactly the clues that were read.
 */
#include "game/puzzle/nonogram/non_file.h"

#include <cctype>
#include <vector>

#include "game/puzzle/nonogram/text_lines.h"

namespace {

using nonogram_text::trim;

// One message for every sign of colour, whether it comes from a colour key or from a clue token
// such as "3r".
const char* const kColourRefusal = "colour puzzles are not supported (only black and white)";

// "2,1,3" (blanks around numbers allowed). A clue such as "2a" or "3r" names a colour.
bool parseClueLine(std::string_view text, gcClueLine& clues, int lineNumber, GG_PARSE_ERROR* error) {
    clues.clear();
    while (true) {
        // Each pass takes the text up to the next comma, or all that is left when there is none,
        // so "2, 1" gives "2" then "1".
        const std::size_t comma = text.find(',');
        const std::string_view token = trim(text.substr(0, comma));
        // Catches ",,", a trailing comma and a line that is only a comma, since each leaves an
        // empty token.
        if (token.empty()) {
            return failParse(error, lineNumber, "empty clue in '" + std::string(trim(text)) + "'");
        }
        const std::optional<long> value = nonogram_text::parseInteger(token);
        if (!value) {
            // A token that starts with a digit and ends with a letter ("3r") is refused as colour;
            // one such as "x3" is reported as not a number.
            const bool colour = std::isdigit(static_cast<unsigned char>(token.front())) &&
                                std::isalpha(static_cast<unsigned char>(token.back()));
            return failParse(error, lineNumber,
                             colour ? std::string(kColourRefusal) : "clue '" + std::string(token) + "' is not a number");
        }
        if (*value < 0) {
            return failParse(error, lineNumber, "negative clue " + std::to_string(*value));
        }
        // Only the absolute limit is checked here, because the line's real length may not be known
        // yet; parse checks the fit against width and height after the walk.
        if (*value > gcPicture::kMaxSide) {
            return failParse(error, lineNumber, "clue " + std::to_string(*value) + " is longer than any allowed line");
        }
        clues.push_back(static_cast<int>(*value));
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    // A lone 0 is how an empty line is written and is kept in the list as a single 0; "2,0" or
    // "0,0" fails.
    if (clues.size() > 1) {
        for (int length : clues) {
            if (length == 0) {
                return failParse(error, lineNumber, "clue 0 must stand alone on its line");
            }
        }
    }
    return true;
}

}  // namespace

bool gcNonFile::parse(std::string_view text, GG_PARSE_ERROR* error, int maxSide) {
    *this = gcNonFile();
    int width = 0;
    int height = 0;
    // Zero means no goal key was seen. The goal is checked only after the walk, since it may come
    // before the sizes and clues it depends on.
    int goalLine = 0;
    std::string goalText;
    std::vector<int> rowLines;
    std::vector<int> columnLines;
    // Clue lines still expected for the section being read.
    std::vector<gcClueLine>* section = nullptr;
    std::vector<int>* sectionLines = nullptr;
    int sectionLeft = 0;
    const char* sectionName = "";
    // A blank line inside a clue section, when the section then comes up short, was most
    // likely meant as an empty row or column.
    int blankInSection = 0;
    auto blankLineMeantAsEmpty = [&]() {
        return failParse(error, blankInSection,
                         std::string("blank line among the ") + sectionName + " clues: an empty line is written as 0 (" +
                             std::to_string(sectionLeft) + " clue lines missing)");
    };

    const std::vector<std::string_view> lines = nonogram_text::splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const std::string_view line = trim(lines[i]);
        if (line.empty()) {
            // Only the first blank line in a section is remembered, because it is the one most
            // likely meant as an empty line.
            if (sectionLeft > 0 && blankInSection == 0) {
                blankInSection = lineNumber;
            }
            continue;
        }
        if (sectionLeft > 0) {
            // A word line arriving while clue lines are still owed, after a blank was skipped,
            // points to that blank. For example, height 3 with the lines "1", blank, "2", then
            // "columns" fails at the blank line.
            if (blankInSection > 0 && std::isalpha(static_cast<unsigned char>(line.front()))) {
                return blankLineMeantAsEmpty();
            }
            gcClueLine clues;
            if (!parseClueLine(line, clues, lineNumber, error)) {
                return false;
            }
            section->push_back(std::move(clues));
            sectionLines->push_back(lineNumber);
            --sectionLeft;
            continue;
        }
        // The key is the first word in lower case. The value is the rest, trimmed and unquoted, or
        // empty when there is no blank.
        const std::size_t space = line.find_first_of(" \t");
        const std::string key = nonogram_text::toLower(line.substr(0, space));
        const std::string_view value =
            space == std::string_view::npos ? std::string_view() : nonogram_text::unquote(trim(line.substr(space)));

        if (key == "width" || key == "height") {
            const std::optional<long> size = nonogram_text::parseInteger(value);
            if (!size || *size <= 0) {
                return failParse(error, lineNumber, key + " must be a positive whole number");
            }
            if (*size > maxSide) {
                return failParse(error, lineNumber,
                                 key + " " + std::to_string(*size) + " is over the limit of " + std::to_string(maxSide));
            }
            (key == "width" ? width : height) = static_cast<int>(*size);
        } else if (key == "rows" || key == "columns") {
            const bool isRows = key == "rows";
            // Zero means the matching size has not been given yet, so the section would have no
            // length.
            const int count = isRows ? height : width;
            if (count == 0) {
                return failParse(error, lineNumber, std::string(isRows ? "height" : "width") + " must come before " + key);
            }
            if (!value.empty()) {
                return failParse(error, lineNumber, "clues for " + key + " belong on the lines after it");
            }
            section = isRows ? &clues.rows : &clues.columns;
            sectionLines = isRows ? &rowLines : &columnLines;
            // A section that was opened before already holds its lines, so a second `rows` or
            // `columns` fails here.
            if (!section->empty()) {
                return failParse(error, lineNumber, key + " given twice");
            }
            sectionLeft = count;
            sectionName = isRows ? "row" : "column";
            blankInSection = 0;
        } else if (key == "goal") {
            goalLine = lineNumber;
            goalText = std::string(value);
        } else if (key == "title") {
            title = std::string(value);
        } else if (key == "by") {
            author = std::string(value);
        } else if (key == "license") {
            license = std::string(value);
        } else if (key == "color" || key == "colour" || key == "colors" || key == "colours") {
            return failParse(error, lineNumber, kColourRefusal);
        }
        // Any other line (catalogue, copyright, notes, ...) carries nothing we use.
    }

    const int lastLine = static_cast<int>(lines.size());
    // The text ran out while a section still owed lines; a remembered blank is named as the likely
    // cause.
    if (sectionLeft > 0) {
        if (blankInSection > 0) {
            return blankLineMeantAsEmpty();
        }
        return failParse(error, lastLine, "file ends with " + std::to_string(sectionLeft) + " clue lines missing");
    }
    if (width == 0 || height == 0) {
        return failParse(error, 0, "width and height are required");
    }
    if (clues.rows.empty() || clues.columns.empty()) {
        return failParse(error, 0, "both rows and columns are required");
    }
    // A size key repeated after its clues can change the size, for example width 5, then five
    // column lines, then width 6, so the counts are compared again.
    if (static_cast<int>(clues.rows.size()) != height || static_cast<int>(clues.columns.size()) != width) {
        return failParse(error, 0, "width or height changed after the clues were read");
    }
    // rowLines[y] and columnLines[x] hold the line each clue list came from, so the error points
    // at the line that is too long.
    for (std::size_t y = 0; y < clues.rows.size(); ++y) {
        if (gcClues::minimumLength(clues.rows[y]) > width) {
            return failParse(error, rowLines[y],
                             "row clues " + gcClues::format(clues.rows[y]) + " do not fit in " + std::to_string(width) + " cells");
        }
    }
    for (std::size_t x = 0; x < clues.columns.size(); ++x) {
        if (gcClues::minimumLength(clues.columns[x]) > height) {
            return failParse(error, columnLines[x],
                             "column clues " + gcClues::format(clues.columns[x]) + " do not fit in " +
                                 std::to_string(height) + " cells");
        }
    }
    if (goalLine > 0) {
        std::string bits;
        // Blanks inside the goal are skipped, so it may be split into groups; any other character
        // fails.
        for (char c : goalText) {
            if (c == '0' || c == '1') {
                bits += c;
            } else if (!std::isspace(static_cast<unsigned char>(c))) {
                return failParse(error, goalLine, "goal may only hold 0 and 1");
            }
        }
        // For example, a 5 by 4 puzzle needs exactly 20 bits.
        if (bits.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
            return failParse(error, goalLine,
                             "goal has " + std::to_string(bits.size()) + " cells, expected " + std::to_string(width * height));
        }
        gcPicture picture(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Bits are row-major: bit x + y * width, so the first `width` bits form the top
                // row.
                picture.set(x, y, bits[static_cast<std::size_t>(x + y * width)] == '1');
            }
        }
        // The clues are rebuilt from the goal and compared whole, so any row or column that
        // differs fails.
        if (!(gcClues::fromPicture(picture) == clues)) {
            return failParse(error, goalLine, "goal does not match the clues");
        }
        goal = std::move(picture);
    }
    return true;
}
