// `.non` puzzle files as the level tool imports them: keys, clues and an optional goal.
#include <string_view>

#include "fuzz_target.h"
#include "game/puzzle/nonogram/non_file.h"

FUZZ_TARGET(non_file) {
    gcNonFile non;
    GG_PARSE_ERROR error;
    non.parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
}
