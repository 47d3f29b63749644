// The player's own puzzles: the `.non`, text-art and PNG files a player drops into the
// puzzles/ folder of the per-user folder, each read and checked before it is offered.
//
// Every file gets a verdict. Only a puzzle with exactly one answer that the grid view can lay
// out is playable; everything else is listed with its reason and never played. The files are
// outside input: each is refused by size before it is read whole, an image by its header
// before it is decoded, and the answer check runs with a work limit, so that no file can
// stall loading or exhaust memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/nonogram/picture.h"

namespace GEPuzzleVerdict {
enum Kind : int {
    Playable = 0,
    Unreadable,   // cannot be read, or not a puzzle of a known format
    TooLarge,     // the file, the image or a side is larger than what is offered
    NoAnswer,     // no picture fits the clues
    ManyAnswers,  // more than one picture fits
    Undecided,    // the check gave up before it could tell
    Blank,        // the only answer has no filled cell: nothing to play
};
// The string table key of the short reason shown with a puzzle that cannot be played.
const char* reasonKey(Kind verdict);
}  // namespace GEPuzzleVerdict

struct GG_PLAYER_PUZZLE_LIMITS {
    std::uintmax_t maxFileBytes = 1024 * 1024;
    int maxSide = 30;  // the largest grid the game lays out; larger puzzles are "too large"
    std::size_t maxFiles = 240;  // files beyond these (in name order) are not listed
    // Work for one answer check (line-solver steps, see GG_SOLVE_LIMITS): a fair puzzle of the
    // largest size needs a small fraction of it.
    long long maxWork = 40'000'000;
    // Work for the whole folder: once it is spent, each further check gets only `minWork`,
    // which still settles any fair puzzle, so a folder of evil files cannot hold up the start.
    long long totalWork = 400'000'000;
    long long minWork = 4'000'000;
};

struct GG_PLAYER_PUZZLE {
    std::string fileName;  // as listed in the folder, with any byte that is not text as "?"
    std::string key;       // file name, "#" and the content's FNV-1a 64 hash in hex
    std::string title;     // the file's own title, when it has one
    GEPuzzleVerdict::Kind verdict = GEPuzzleVerdict::Unreadable;
    std::string detail;    // what exactly is wrong (English, for authors), empty when playable
    gcPicture answer;      // the one answer, when playable
    long long work = 0;    // what the answer check cost

    bool playable() const { return verdict == GEPuzzleVerdict::Playable; }
};

// Reads one puzzle from the bytes of the file `fileName` (the extension chooses the format:
// ".non", ".png", anything else text art) and checks it.
GG_PLAYER_PUZZLE checkPlayerPuzzle(const std::string& fileName, std::string_view bytes,
                                   const GG_PLAYER_PUZZLE_LIMITS& limits = {});

// Whether a file of this name is offered as a puzzle: ".non", ".png", ".txt" or ".art"
// (ASCII case ignored).
bool isPuzzleFileName(const std::string& fileName);

// Every puzzle file directly in `folder` (no subfolders, symbolic links to folders and other
// non-files skipped), in file-name order, each read and checked. `stop` is asked between
// files; when it says yes the list ends there. A missing folder gives an empty list.
std::vector<GG_PLAYER_PUZZLE> readPlayerPuzzles(const std::string& folder, const GG_PLAYER_PUZZLE_LIMITS& limits = {},
                                                const std::function<bool()>& stop = {});
