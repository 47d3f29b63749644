// The date of the daily puzzle: today where the player is, as a day number (days since
// 1 January 1970). Tests set the date; the game reads the local calendar.
#pragma once

#include <functional>

namespace gcDailyClock {

long long today();

// Replaces the clock (an empty function brings the local calendar back).
void set(std::function<long long()> clock);

}  // namespace gcDailyClock
