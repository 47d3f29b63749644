/*
 * Reads the puzzle files a player puts in one folder and gives each of them a verdict.
 * readPlayerPuzzles lists the folder's matching names, sorts and caps them, and turns away
 * non-regular files and files over the size limit before it reads at most maxFileBytes plus one
 * byte. checkWithWork then picks a reader by extension (PNG, .non, otherwise text art), checks the
 * grid size, and runs the solver with a work budget that shrinks as the folder's total is spent,
 * but never below minWork. refuse writes a failing verdict and its detail into the puzzle being
 * built and returns that puzzle, so each step can end the check in one statement.
 */
#include "game/puzzle/player_puzzle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/text/png_chunks.h"
#include "engine/platform/texture.h"
#include "game/puzzle/nonogram/clues.h"
#include "game/puzzle/nonogram/content_hash.h"
#include "game/puzzle/nonogram/image_picture.h"
#include "game/puzzle/nonogram/non_file.h"
#include "game/puzzle/nonogram/solver.h"
#include "game/puzzle/nonogram/text_art.h"

namespace GEPuzzleVerdict {
// Playable maps to the empty string because a playable puzzle shows no reason.
const char* reasonKey(Kind verdict) {
    switch (verdict) {
        case Playable: return "";
        case Unreadable: return "mypuzzles_txt_unreadable";
        case TooLarge: return "mypuzzles_txt_too_large";
        case NoAnswer: return "mypuzzles_txt_no_answer";
        case ManyAnswers: return "mypuzzles_txt_many_answers";
        case Undecided: return "mypuzzles_txt_undecided";
        case Blank: return "mypuzzles_txt_blank";
    }
    // Reached only by a value that is none of the listed kinds, for example an int cast to Kind.
    return "mypuzzles_txt_unreadable";
}
}  // namespace GEPuzzleVerdict

namespace {

namespace fs = std::filesystem;

// Compares the last suffix.size() bytes pairwise. Each byte is lowered as an unsigned char, so a
// byte above 0x7F never reaches tolower as a negative value.
bool endsWithNoCase(const std::string& text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
}

// The name as it may be shown and written into the profile: valid UTF-8 without control
// characters. A file name is any bytes but zero and "/", and a byte that is not text would make
// the saved profile unreadable; each such byte becomes "?".
std::string readable(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx
        // is 4. A continuation byte or 0xF8 and above gives 0, which marks the byte as invalid.
        // For example, 0xC3 >> 5 is 6, so 0xC3 starts a 2-byte sequence.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && at + length <= text.size();
        // Each following byte must match 10xxxxxx. A sequence cut short by the end of the text has
        // already failed the bounds test above.
        for (std::size_t i = 1; valid && i < length; ++i) valid = (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
        if (valid && length > 1) {
            // No overlong forms, surrogates or values past U+10FFFF.
            std::uint32_t code = lead & (0x7Fu >> length);
            for (std::size_t i = 1; i < length; ++i) code = code << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
            // These are the smallest values each length may encode. C0 80 decodes to 0, which is
            // below 0x80, so it is refused as overlong. Its lead becomes "?", and the lone 0x80
            // then becomes a second "?".
            static const std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        }
        // ASCII control bytes and DEL are replaced as well. A bad sequence replaces only its first
        // byte and resumes at the next byte, so each stray byte gets its own "?".
        if (!valid || (length == 1 && (lead < 0x20 || lead == 0x7F))) {
            out += '?';
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

std::string sizeText(std::uintmax_t width, std::uintmax_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// Returns the same puzzle so that callers can write return refuse(...), which hands back the
// refused puzzle in a single statement.
GG_PLAYER_PUZZLE& refuse(GG_PLAYER_PUZZLE& puzzle, GEPuzzleVerdict::Kind verdict, std::string detail) {
    puzzle.verdict = verdict;
    puzzle.detail = std::move(detail);
    return puzzle;
}

std::string parseDetail(const GG_PARSE_ERROR& error) {
    return error.line > 0 ? "line " + std::to_string(error.line) + ": " + error.message : error.message;
}

// The clues (and the title) of the file, or false with the puzzle refused.
bool readClues(GG_PLAYER_PUZZLE& puzzle, std::string_view bytes, const GG_PLAYER_PUZZLE_LIMITS& limits, gcClues& clues) {
    GG_PARSE_ERROR error;
    // The extension alone picks the format. Any name that is neither .png nor .non, including .txt
    // and .art, falls through to the text-art parser below.
    if (endsWithNoCase(puzzle.fileName, ".png")) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        std::size_t width = 0;
        std::size_t height = 0;
        if (!KEZ::pngHeaderSize(data, bytes.size(), width, height)) {
            refuse(puzzle, GEPuzzleVerdict::Unreadable, "not a PNG image");
            return false;
        }
        // The header's size is checked before anything is decoded: an image that claims to be
        // huge is refused without the memory it asks for.
        if (width == 0 || height == 0 || width > static_cast<std::size_t>(limits.maxSide) ||
            height > static_cast<std::size_t>(limits.maxSide)) {
            // A zero side means the header describes no picture, so it counts as unreadable rather
            // than too large. For example, 0 x 5 gives Unreadable with "the image is 0 x 5
            // pixels".
            refuse(puzzle, width == 0 || height == 0 ? GEPuzzleVerdict::Unreadable : GEPuzzleVerdict::TooLarge,
                   "the image is " + sizeText(width, height) + " pixels");
            return false;
        }
        KS_IMAGE image;
        if (!KEZ::decodeImage(bytes.data(), bytes.size(), image)) {
            refuse(puzzle, GEPuzzleVerdict::Unreadable, "the image cannot be decoded");
            return false;
        }
        clues = gcClues::fromPicture(pictureFromPixels(image.rgba.data(), image.width, image.height));
        return true;
    }
    if (endsWithNoCase(puzzle.fileName, ".non")) {
        gcNonFile non;
        if (!non.parse(bytes, &error)) {
            refuse(puzzle, GEPuzzleVerdict::Unreadable, parseDetail(error));
            return false;
        }
        // The file's title passes through readable, as the file name does, because it may also be
        // shown.
        puzzle.title = readable(non.title);
        clues = non.clues;
        return true;
    }
    gcTextArt art;
    if (!art.parse(bytes, &error)) {
        refuse(puzzle, GEPuzzleVerdict::Unreadable, parseDetail(error));
        return false;
    }
    // Text art has a title only through a "title" header entry. Without one, the title stays
    // empty.
    if (const GG_HEADER_ENTRY* title = art.find("title")) puzzle.title = readable(title->value);
    clues = gcClues::fromPicture(art.picture);
    return true;
}

// The key is made from the readable name and the hash of the bytes before any check. A refused
// puzzle therefore still has a key that changes when its file changes.
GG_PLAYER_PUZZLE checkWithWork(const std::string& fileName, std::string_view bytes, const GG_PLAYER_PUZZLE_LIMITS& limits,
                               long long maxWork) {
    GG_PLAYER_PUZZLE puzzle;
    puzzle.fileName = readable(fileName);
    puzzle.key = puzzle.fileName + "#" + contentHash(bytes);
    // This size test matters when the bytes come straight through checkPlayerPuzzle rather than
    // from readPrefix.
    if (bytes.size() > limits.maxFileBytes) {
        return refuse(puzzle, GEPuzzleVerdict::TooLarge, "the file is larger than " + std::to_string(limits.maxFileBytes) + " bytes");
    }
    gcClues clues;
    if (!readClues(puzzle, bytes, limits, clues)) {
        return puzzle;
    }
    // For .non and text art the grid size is known only after parsing, so it is checked here. A
    // PNG's size was already checked against its header.
    if (clues.width() > limits.maxSide || clues.height() > limits.maxSide) {
        return refuse(puzzle, GEPuzzleVerdict::TooLarge,
                      "the puzzle is " + sizeText(static_cast<std::uintmax_t>(clues.width()), static_cast<std::uintmax_t>(clues.height())) +
                          " cells; the largest is " + sizeText(static_cast<std::uintmax_t>(limits.maxSide), static_cast<std::uintmax_t>(limits.maxSide)));
    }
    GG_SOLVE_LIMITS solveLimits;
    solveLimits.maxWork = maxWork;
    const GG_SOLVE_RESULT result = gcSolver(clues).solve(solveLimits);
    // The work is recorded even when the puzzle is refused, so the folder loop can charge every
    // check to its budget.
    puzzle.work = result.work;
    switch (result.verdict) {
        case GESolveVerdict::None:
            // The solver's own reason is preferred when it gives one.
            return refuse(puzzle, GEPuzzleVerdict::NoAnswer, result.reason.empty() ? "no picture fits the clues" : result.reason);
        case GESolveVerdict::Multiple: return refuse(puzzle, GEPuzzleVerdict::ManyAnswers, "more than one picture fits the clues");
        case GESolveVerdict::Undecided: return refuse(puzzle, GEPuzzleVerdict::Undecided, "the check gave up before it could tell");
        case GESolveVerdict::Unique: break;
    }
    // A Unique verdict with no stored picture is treated as undecided, so front() is never called
    // on an empty list.
    if (result.solutions.empty()) {
        return refuse(puzzle, GEPuzzleVerdict::Undecided, "the check found no picture");
    }
    puzzle.answer = result.solutions.front();
    if (puzzle.answer.filledCount() == 0) {
        return refuse(puzzle, GEPuzzleVerdict::Blank, "the answer has no filled cell");
    }
    puzzle.verdict = GEPuzzleVerdict::Playable;
    return puzzle;
}

// At most `limit` bytes of a regular file, and whether there was more.
bool readPrefix(const fs::path& path, std::uintmax_t limit, std::string& bytes, bool& more) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(static_cast<std::size_t>(limit) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return false;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    more = bytes.size() > limit;
    if (more) bytes.resize(static_cast<std::size_t>(limit));
    return true;
}

}  // namespace

bool isPuzzleFileName(const std::string& fileName) {
    return endsWithNoCase(fileName, ".non") || endsWithNoCase(fileName, ".png") || endsWithNoCase(fileName, ".txt") ||
           endsWithNoCase(fileName, ".art");
}

// A single check gets the full maxWork, with no folder budget.
GG_PLAYER_PUZZLE checkPlayerPuzzle(const std::string& fileName, std::string_view bytes, const GG_PLAYER_PUZZLE_LIMITS& limits) {
    return checkWithWork(fileName, bytes, limits, limits.maxWork);
}

// Any error from the directory iterator ends the listing quietly. A missing folder fails at
// construction, so the loop never runs and the list is empty.
std::vector<GG_PLAYER_PUZZLE> readPlayerPuzzles(const std::string& folder, const GG_PLAYER_PUZZLE_LIMITS& limits,
                                                const std::function<bool()>& stop) {
    std::vector<std::string> names;
    std::error_code error;
    // Only the folder's own entries: nothing is followed into subfolders, so a symbolic link
    // that loops back costs one failed look, never a walk.
    for (fs::directory_iterator it(fs::path(folder), error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (isPuzzleFileName(name)) names.push_back(std::move(name));
    }
    // Names are sorted by their raw bytes before the cap, so the files kept are the first maxFiles
    // in that order.
    std::sort(names.begin(), names.end());
    if (names.size() > limits.maxFiles) names.resize(limits.maxFiles);

    std::vector<GG_PLAYER_PUZZLE> puzzles;
    long long workLeft = limits.totalWork;
    for (const std::string& name : names) {
        // stop is asked before each file, so stopping keeps the puzzles already checked.
        if (stop && stop()) break;
        const fs::path path = fs::path(folder) / name;
        std::error_code statError;
        // A link to a folder is skipped like a folder. A broken or looping link sets statError and
        // is refused below.
        const fs::file_status status = fs::status(path, statError);  // follows a link to its file
        if (fs::is_directory(status)) continue;
        GG_PLAYER_PUZZLE puzzle;
        puzzle.fileName = readable(name);
        // No bytes are read on these paths, so a refused file's key is its name and "#" with no
        // hash.
        puzzle.key = puzzle.fileName + "#";
        std::string bytes;
        bool more = false;
        if (statError || !fs::is_regular_file(status)) {
            // A link that loops or leads nowhere, a device or a pipe: never opened, since
            // reading a pipe could wait for ever.
            refuse(puzzle, GEPuzzleVerdict::Unreadable, statError ? statError.message() : "not a regular file");
        } else if (fs::file_size(path, statError) > limits.maxFileBytes && !statError) {
            refuse(puzzle, GEPuzzleVerdict::TooLarge, "the file is larger than " + std::to_string(limits.maxFileBytes) + " bytes");
        } else if (!readPrefix(path, limits.maxFileBytes, bytes, more)) {
            refuse(puzzle, GEPuzzleVerdict::Unreadable, "the file cannot be read");
        } else if (more) {
            refuse(puzzle, GEPuzzleVerdict::TooLarge, "the file is larger than " + std::to_string(limits.maxFileBytes) + " bytes");
        } else {
            // The budget is min(maxWork, workLeft), floored at minWork. With the defaults, each
            // file gets 40M until workLeft falls below that. With 10M left a file gets 10M, and
            // below 4M (even negative) it gets 4M. checkWithWork replaces the key made above with
            // one that includes the content hash.
            puzzle = checkWithWork(name, bytes, limits, std::max(limits.minWork, std::min(limits.maxWork, workLeft)));
            workLeft -= puzzle.work;
        }
        puzzles.push_back(std::move(puzzle));
    }
    return puzzles;
}
