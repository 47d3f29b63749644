// Elapsed times as players read them: "MM:SS", or "H:MM:SS" style with two-digit fields once
// a whole hour has passed ("01:02:03").
#pragma once

#include <cstdint>
#include <string>

namespace KEZ {

std::string timeText(std::int32_t seconds);

}  // namespace KEZ
