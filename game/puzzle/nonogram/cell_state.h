// What a solver knows about one cell.
#pragma once

#include <cstdint>

enum class GECellState : std::uint8_t {
    Unknown = 0,
    Filled = 1,
    Empty = 2,
};
