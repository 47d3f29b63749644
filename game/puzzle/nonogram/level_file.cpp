/*
 * Reads and writes level XML through pugixml, keeping settings, title, author, row-major cell
 * types and deep copies of the sprite children. read resets the object, locates the level element
 * and parses the settings attributes and sprite children. In complete mode it also requires every
 * one of them, bounds the grid and demands exactly columns × rows cells; template mode stops after
 * the settings. present_ records what was found and answers has. picture and setPicture convert
 * cells to and from a gcPicture, and toXml writes everything back.
 */
#include "game/puzzle/nonogram/level_file.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>

#include "game/puzzle/nonogram/text_lines.h"

namespace {

// 1-based line of a byte offset in the parsed text.
int lineOfOffset(std::string_view xml, std::ptrdiff_t offset) {
    // Clamps the offset into [0, size] before counting, so a negative or past-the-end offset
    // cannot run past the view. An offset on the third line passes two newlines and gives 3.
    const std::size_t end = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), xml.size());
    return 1 + static_cast<int>(std::count(xml.begin(), xml.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// 1-based line of a node; 0 for a missing node.
int lineOf(std::string_view xml, pugi::xml_node node) {
    const std::ptrdiff_t offset = node.offset_debug();
    return offset < 0 ? 0 : lineOfOffset(xml, offset);
}

// Two numbers separated by blanks, nothing else.
template <typename T>
bool parsePair(std::string_view text, T& x, T& y) {
    // Accepts exactly two blank-separated tokens: "30 30" gives 30 and 30, while "30" and "1 2 3"
    // both fail. x and y are written only on success.
    T values[2] = {};
    int found = 0;
    text = nonogram_text::trim(text);
    while (!text.empty() && found < 2) {
        // With no blank left, find_first_of gives npos, and the rest of the text becomes the
        // token.
        const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
        const std::string_view token = text.substr(0, end);
        if constexpr (std::is_same_v<T, float>) {
            char* stop = nullptr;
            // strtof needs a null-terminated string, which a string_view slice is not. The whole
            // token must be consumed.
            const std::string copy(token);
            values[found] = std::strtof(copy.c_str(), &stop);
            if (stop == copy.c_str() || *stop != '\0') {
                return false;
            }
        } else {
            const std::optional<long> value = nonogram_text::parseInteger(token);
            // Integers outside ±1,000,000 are refused rather than narrowed into T.
            if (!value || *value < -1'000'000 || *value > 1'000'000) {
                return false;
            }
            values[found] = static_cast<T>(*value);
        }
        ++found;
        text = nonogram_text::trim(text.substr(end));
    }
    if (found != 2 || !text.empty()) {
        return false;
    }
    x = values[0];
    y = values[1];
    return true;
}

std::string pairText(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

std::string floatText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes the shortest text that reads back as the same float; on failure "0" is
    // written.
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

}  // namespace

gcLevelFile::gcLevelFile() = default;

// pugi::xml_document cannot be copied, so the sprite copies are deep-copied with reset from the
// other document.
gcLevelFile::gcLevelFile(const gcLevelFile& other)
    : settings(other.settings), title(other.title), author(other.author), types(other.types), present_(other.present_) {
    sprites_.reset(other.sprites_);
}

gcLevelFile& gcLevelFile::operator=(const gcLevelFile& other) {
    if (this != &other) {
        settings = other.settings;
        title = other.title;
        author = other.author;
        types = other.types;
        present_ = other.present_;
        sprites_.reset(other.sprites_);
    }
    return *this;
}

bool gcLevelFile::has(std::string_view name) const {
    return std::find(present_.begin(), present_.end(), name) != present_.end();
}

pugi::xml_node gcLevelFile::sprite(std::string_view name) const {
    // pugixml looks up children by a null-terminated name, hence the temporary string.
    return sprites_.child(std::string(name).c_str());
}

void gcLevelFile::setSprite(pugi::xml_node source) {
    const std::string name = source.name();
    // Keeps at most one child per name. The old child is removed and the new copy appended, so
    // sprites_ order may differ from kSprites, but toXml writes in kSprites order.
    if (pugi::xml_node old = sprites_.child(name.c_str())) {
        sprites_.remove_child(old);
    }
    sprites_.append_copy(source);
    // "block" names both an attribute and a sprite, so present_ holds it once and has("block")
    // cannot tell which was found.
    if (!has(name)) {
        present_.push_back(name);
    }
}

bool gcLevelFile::parse(std::string_view xml, GG_PARSE_ERROR* error, int maxSide) {
    return read(xml, error, true, maxSide);
}

bool gcLevelFile::parseTemplate(std::string_view xml, GG_PARSE_ERROR* error) {
    return read(xml, error, false, gcPicture::kMaxSide);
}

// Resets the object first, so nothing from an earlier read survives. On failure, the fields filled
// before the error stay set.
bool gcLevelFile::read(std::string_view xml, GG_PARSE_ERROR* error, bool complete, int maxSide) {
    *this = gcLevelFile();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        return failParse(error, lineOfOffset(xml, parsed.offset), std::string("not well-formed XML: ") + parsed.description());
    }
    const pugi::xml_node level = document.document_element().first_child();
    pugi::xml_node element = level;
    while (element && element.type() != pugi::node_element) {
        element = element.next_sibling();
    }
    const pugi::xml_node settingsNode = element.child("settings");
    if (!settingsNode) {
        return failParse(error, lineOf(xml, element), "no <settings> element under the root's first element");
    }
    // A missing attribute reads as an empty string, which toXml then leaves out.
    title = element.attribute("title").value();
    author = element.attribute("author").value();

    const int settingsLine = lineOf(xml, settingsNode);
    // Attributes are checked in kAttributes order, and the first missing (in complete mode) or bad
    // one ends the read. present_ gets only those that parsed.
    for (const char* name : kAttributes) {
        const pugi::xml_attribute attribute = settingsNode.attribute(name);
        if (!attribute) {
            if (complete) {
                return failParse(error, settingsLine, std::string("settings lack the attribute \"") + name + "\"");
            }
            continue;
        }
        const std::string_view value = attribute.value();
        const std::string_view key = name;
        bool ok = true;
        if (key == "bonuses") {
            const std::optional<long> count = nonogram_text::parseInteger(nonogram_text::trim(value));
            ok = count && *count >= 0 && *count <= 1'000'000;
            settings.bonuses = ok ? static_cast<unsigned>(*count) : 0;
        } else if (key == "position") {
            ok = parsePair(value, settings.position.x, settings.position.y);
        } else {
            // Any name not matched here falls to shiftBlock. That is right only because bonuses
            // and position were taken by the branches above.
            GG_INT_PAIR& pair = key == "elSize" ? settings.elSize
                                : key == "grid" ? settings.grid
                                : key == "block" ? settings.block
                                                 : settings.shiftBlock;
            ok = parsePair(value, pair.x, pair.y);
        }
        if (!ok) {
            return failParse(error, settingsLine,
                             std::string("settings attribute \"") + name + "\" has a bad value \"" + std::string(value) + "\"");
        }
        present_.emplace_back(name);
    }
    for (const char* name : kSprites) {
        const pugi::xml_node child = settingsNode.child(name);
        if (!child) {
            if (complete) {
                return failParse(error, settingsLine, std::string("settings lack the sprite <") + name + ">");
            }
            continue;
        }
        setSprite(child);
    }
    // Templates stop here: the grid is not bounded and types stays empty.
    if (!complete) {
        return true;
    }

    const GG_INT_PAIR grid = settings.grid;
    // A grid of "0 10", or one with a side above maxSide, fails before any cell is read.
    if (grid.x <= 0 || grid.y <= 0 || grid.x > maxSide || grid.y > maxSide) {
        return failParse(error, settingsLine,
                         "grid " + pairText(grid.x, grid.y) + " must be between 1 and " + std::to_string(maxSide) + " per side");
    }
    const pugi::xml_node cells = element.child("gElements");
    if (!cells) {
        return failParse(error, lineOf(xml, element), "no <gElements> element");
    }
    for (pugi::xml_node cell = cells.first_child(); cell; cell = cell.next_sibling()) {
        // Comments and text between cells are skipped, and any element counts as a cell whatever
        // its name.
        if (cell.type() != pugi::node_element) {
            continue;
        }
        // As the game reads it: a missing, empty or non-numeric type is 0, an empty cell.
        const std::optional<long> type = nonogram_text::parseInteger(nonogram_text::trim(cell.attribute("type").value()));
        // Values outside int range become 0, an empty cell, just like non-numeric ones.
        types.push_back(type && *type >= INT32_MIN && *type <= INT32_MAX ? static_cast<int>(*type) : 0);
    }
    // A "10 10" grid needs exactly 100 cells; more or fewer fails and reports the gElements line.
    const std::size_t expected = static_cast<std::size_t>(grid.x) * static_cast<std::size_t>(grid.y);
    if (types.size() != expected) {
        return failParse(error, lineOf(xml, cells),
                         "<gElements> has " + std::to_string(types.size()) + " cells, grid " + pairText(grid.x, grid.y) +
                             " needs " + std::to_string(expected));
    }
    return true;
}

bool gcLevelFile::checkPlayable(GG_PARSE_ERROR* error) const {
    // The errors carry 0 because this check works on parsed fields with no XML position.
    if (settings.block.x == 0 || settings.block.y == 0) {
        return failParse(error, 0,
                         "settings \"block\" " + pairText(settings.block.x, settings.block.y) + " has a zero side");
    }
    // Only type 100 counts; 101, 0 or any other value is empty.
    if (std::none_of(types.begin(), types.end(), [](int type) { return type == GEElement::Square; })) {
        return failParse(error, 0, kNoPictureCell);
    }
    return true;
}

gcPicture gcLevelFile::picture() const {
    gcPicture picture(settings.grid.x, settings.grid.y);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Row-major index: with width 10, cell (3, 2) is types[23]. Indices past the end of
            // types, as after parseTemplate, read as empty.
            const std::size_t index = static_cast<std::size_t>(x + y * picture.width());
            picture.set(x, y, index < types.size() && types[index] == GEElement::Square);
        }
    }
    return picture;
}

void gcLevelFile::setPicture(const gcPicture& picture) {
    // Every cell is rewritten as 100 or 101, so any other type among the old cells is lost.
    settings.grid = {picture.width(), picture.height()};
    types.clear();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            types.push_back(picture.filled(x, y) ? GEElement::Square : GEElement::Cross);
        }
    }
}

std::string gcLevelFile::toXml() const {
    pugi::xml_document document;
    // The root is always written as tessalune, though reading accepts any root name.
    pugi::xml_node level = document.append_child("tessalune").append_child("level");
    if (!title.empty()) {
        level.append_attribute("title") = title.c_str();
    }
    if (!author.empty()) {
        level.append_attribute("author") = author.c_str();
    }
    pugi::xml_node settingsNode = level.append_child("settings");
    // All settings are written even when a template lacked them, so unset ones appear as zeros.
    settingsNode.append_attribute("elSize") = pairText(settings.elSize.x, settings.elSize.y).c_str();
    settingsNode.append_attribute("grid") = pairText(settings.grid.x, settings.grid.y).c_str();
    settingsNode.append_attribute("block") = pairText(settings.block.x, settings.block.y).c_str();
    settingsNode.append_attribute("shiftBlock") = pairText(settings.shiftBlock.x, settings.shiftBlock.y).c_str();
    settingsNode.append_attribute("position") =
        (floatText(settings.position.x) + " " + floatText(settings.position.y)).c_str();
    settingsNode.append_attribute("bonuses") = settings.bonuses;
    for (const char* name : kSprites) {
        if (const pugi::xml_node child = sprites_.child(name)) {
            settingsNode.append_copy(child);
        } else {
            settingsNode.append_child(name);  // the game requires the child; an empty one draws nothing
        }
    }
    pugi::xml_node cells = level.append_child("gElements");
    for (int type : types) {
        cells.append_child("e").append_attribute("type") = type;
    }
    std::ostringstream out;
    document.save(out, "  ");
    return out.str();
}
