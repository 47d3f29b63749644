// Reading any puzzle file the tool accepts into clues (and the picture when the file has one).
//
// By extension: ".xml" is a level file, ".non" the community format, anything else text art.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/puzzle/nonogram/clues.h"
#include "game/puzzle/nonogram/level_file.h"
#include "game/puzzle/nonogram/parse_error.h"
#include "game/puzzle/nonogram/picture.h"
#include "game/puzzle/nonogram/text_art.h"

struct GG_PUZZLE_SOURCE {
    std::string path;
    std::string title;
    std::string author;
    std::string license;
    gcClues clues;
    std::optional<gcPicture> picture;  // the intended answer, when the file draws one
    gcTextArt textArt;                 // header and picture of a text-art file
    std::optional<gcLevelFile> level;  // the level file itself, for .xml
};

// The first bytes of a file in the engine's packed format.
constexpr std::string_view kPackedMagic = "kezlzo";

bool readWholeFile(const std::string& path, std::string& contents);
bool hasExtension(const std::string& path, const char* extension);  // case-insensitive

// Prints "PATH:LINE: message" (or "PATH: message" for line 0) to stderr.
void reportError(const std::string& path, const GG_PARSE_ERROR& error);

// Loads the file; on failure reports the error and returns false.
bool loadPuzzle(const std::string& path, GG_PUZZLE_SOURCE& source);
