/*
 * Reads hand-drawn text art into header entries and a picture, and writes it back out. `parse`
 * walks the lines once: "key: value" lines are taken only before the first row, every row of '#'
 * and '.' must match the first row's width, and a blank line after the rows ends the picture, so
 * any later text fails. The size is checked against `maxSide` and the picture filled only after
 * every line has passed, so a failed parse leaves `picture` as it was but `header` holding the
 * entries read so far. `find` and `toText` read the header that `parse` filled.
 */
#include "game/puzzle/nonogram/text_art.h"

#include <cctype>

#include "game/puzzle/nonogram/text_lines.h"

namespace {

// A line is a row only when it is non-empty and holds nothing but '#' and '.', so "..." is a row
// of three empty cells.
bool isArtLine(std::string_view line) {
    return !line.empty() && line.find_first_not_of("#.") == std::string_view::npos;
}

// Example: "Cell size" becomes "cell_size" and "Cell-Size" becomes "cell_size" too, so both
// spellings find the same entry.
std::string normaliseKey(std::string_view key) {
    std::string normal = nonogram_text::toLower(nonogram_text::trim(key));
    for (char& c : normal) {
        if (c == ' ' || c == '-' || c == '\t') {
            c = '_';
        }
    }
    return normal;
}

// "key: value" where the key starts with a letter.
bool splitHeader(std::string_view line, GG_HEADER_ENTRY& entry) {
    // The split is at the first colon, so "time: 12:30" keeps "12:30" as its value; a line that
    // starts with a colon or with anything but a letter is not a header.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(line.front()))) {
        return false;
    }
    entry.key = normaliseKey(line.substr(0, colon));
    entry.value = std::string(nonogram_text::trim(line.substr(colon + 1)));
    return true;
}

}  // namespace

const GG_HEADER_ENTRY* gcTextArt::find(std::string_view key) const {
    // Searching from the back means a key given twice yields its later line.
    for (auto it = header.rbegin(); it != header.rend(); ++it) {
        if (it->key == key) {
            return &*it;
        }
    }
    return nullptr;
}

bool gcTextArt::parse(std::string_view text, GG_PARSE_ERROR* error, int maxSide) {
    header.clear();
    std::vector<std::string_view> rows;
    int firstRowLine = 0;
    bool pictureEnded = false;
    const std::vector<std::string_view> lines = nonogram_text::splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const std::string_view line = nonogram_text::trim(lines[i]);
        // Blank lines before any row are skipped; one after a row sets `pictureEnded`, and further
        // blank lines keep it set because `rows` stays non-empty.
        if (line.empty()) {
            pictureEnded = !rows.empty();
            continue;
        }
        if (pictureEnded) {
            return failParse(error, lineNumber, "text after the end of the picture (rows must not be split by blank lines)");
        }
        // Rows are tested before headers, so a line made only of '#' and '.' is always a row.
        if (isArtLine(line)) {
            if (rows.empty()) {
                firstRowLine = lineNumber;
            } else if (line.size() != rows.front().size()) {
                return failParse(error, lineNumber,
                                 "row has " + std::to_string(line.size()) + " cells but the first row has " +
                                     std::to_string(rows.front().size()));
            }
            rows.push_back(line);
            continue;
        }
        GG_HEADER_ENTRY entry;
        // Once rows have begun, a "key: value" line is no longer accepted and falls through to the
        // error below.
        if (rows.empty() && splitHeader(line, entry)) {
            entry.line = lineNumber;
            header.push_back(std::move(entry));
            continue;
        }
        // In the row case the line is non-empty and not art, so `bad` always indexes a character
        // other than '#' and '.'.
        const std::size_t bad = line.find_first_not_of("#.");
        return failParse(error, lineNumber,
                         rows.empty() ? "expected 'key: value' or a row of '#' and '.'"
                                      : "unexpected character '" + std::string(1, line[bad]) + "' in a row (use '#' and '.')");
    }
    if (rows.empty()) {
        return failParse(error, 0, "no picture: expected rows of '#' and '.'");
    }
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    if (width > maxSide || height > maxSide) {
        return failParse(error, firstRowLine,
                         "picture is " + std::to_string(width) + " x " + std::to_string(height) +
                             ", larger than the limit of " + std::to_string(maxSide) + " per side");
    }
    picture = gcPicture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows hold only '#' and '.', so anything not '#' here is an empty cell.
            picture.set(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#');
        }
    }
    return true;
}

// Keys are written in their normalised form, so parsing and writing back turns "Cell size" into
// "cell_size" while keeping the header order and repeated keys.
std::string gcTextArt::toText() const {
    std::string text;
    for (const GG_HEADER_ENTRY& entry : header) {
        text += entry.key + ": " + entry.value + "\n";
    }
    if (!header.empty()) {
        text += "\n";
    }
    return text + picture.toText();
}
