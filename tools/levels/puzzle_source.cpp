/*
 * Loads any puzzle file the tools accept into a GG_PUZZLE_SOURCE, choosing the parser by the
 * path's extension after ruling out packed files. The ".xml" and text-art branches keep the parsed
 * picture and compute the clues from it. The ".non" branch takes the clues exactly as the file
 * states them and the picture from its goal. Every failure is printed through reportError and
 * makes loadPuzzle return false.
 */
#include "tools/levels/puzzle_source.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/puzzle/nonogram/level_file.h"
#include "game/puzzle/nonogram/non_file.h"

bool readWholeFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    // Copies the whole stream into the buffer, so an empty file gives empty contents and a true
    // result; only a hard read error on `in` is treated as failure.
    buffer << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    contents = buffer.str();
    return true;
}

bool hasExtension(const std::string& path, const char* extension) {
    const std::string ext(extension);
    // Keeps the iterator arithmetic below inside the string: a path shorter than the extension
    // cannot end with it.
    if (path.size() < ext.size()) {
        return false;
    }
    // Compares the path's last characters one by one after lowering both, so "LEVEL.XML" matches
    // ".xml"; the casts keep std::tolower's argument in the unsigned char range for bytes above
    // 127.
    return std::equal(ext.begin(), ext.end(), path.end() - static_cast<std::ptrdiff_t>(ext.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

void reportError(const std::string& path, const GG_PARSE_ERROR& error) {
    if (error.line > 0) {
        std::cerr << path << ":" << error.line << ": " << error.message << "\n";
    } else {
        std::cerr << path << ": " << error.message << "\n";
    }
}

bool loadPuzzle(const std::string& path, GG_PUZZLE_SOURCE& source) {
    // Starts from an empty source so nothing from a previous load survives into this one.
    source = GG_PUZZLE_SOURCE();
    source.path = path;
    std::string text;
    if (!readWholeFile(path, text)) {
        reportError(path, {0, "cannot read the file"});
        return false;
    }
    // Checked before the extension so a packed ".xml" or ".non" file gets this message instead of
    // a parse error from the wrong parser.
    if (text.starts_with(kPackedMagic)) {
        reportError(path, {0, "the file is kezlzo-packed; unpack it first (morvane-pack cat) and give the plain file"});
        return false;
    }
    GG_PARSE_ERROR error;
    if (hasExtension(path, ".xml")) {
        gcLevelFile level;
        if (!level.parse(text, &error)) {
            reportError(path, error);
            return false;
        }
        source.title = level.title;
        source.author = level.author;
        source.picture = level.picture();
        source.level = level;
        // The clues are computed from the drawn picture, the same way as for text art.
        source.clues = gcClues::fromPicture(*source.picture);
        return true;
    }
    if (hasExtension(path, ".non")) {
        gcNonFile non;
        if (!non.parse(text, &error)) {
            reportError(path, error);
            return false;
        }
        source.title = non.title;
        source.author = non.author;
        source.license = non.license;
        // Clues are kept as written rather than recomputed from the goal.
        source.clues = non.clues;
        source.picture = non.goal;
        return true;
    }
    // Anything that is neither ".xml" nor ".non" is parsed as text art, straight into
    // source.textArt, so its header stays available to the caller.
    if (!source.textArt.parse(text, &error)) {
        reportError(path, error);
        return false;
    }
    // Title and author are optional header entries; when one is absent, the field stays empty from
    // the reset above.
    if (const GG_HEADER_ENTRY* title = source.textArt.find("title")) {
        source.title = title->value;
    }
    if (const GG_HEADER_ENTRY* author = source.textArt.find("author")) {
        source.author = author->value;
    }
    source.picture = source.textArt.picture;
    source.clues = gcClues::fromPicture(*source.picture);
    return true;
}
