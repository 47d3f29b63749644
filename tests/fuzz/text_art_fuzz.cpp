// Text-art puzzles (header lines, a blank line, rows of '#' and '.'), and writing them back.
#include <string_view>

#include "fuzz_target.h"
#include "game/puzzle/nonogram/text_art.h"

FUZZ_TARGET(text_art) {
    gcTextArt art;
    GG_PARSE_ERROR error;
    if (art.parse(std::string_view(reinterpret_cast<const char*>(data), size), &error)) {
        gcTextArt again;
        again.parse(art.toText(), &error);
    }
}
