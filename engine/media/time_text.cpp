/*
 * Formats seconds as zero-padded two-digit fields, adding an hours field only from 3600 seconds
 * on.
 */
#include "engine/media/time_text.h"

#include <cstdio>

namespace KEZ {

std::string timeText(std::int32_t seconds) {
    char text[48];
    const std::int32_t hours = seconds / 3600;
    if (hours != 0) {
        std::snprintf(text, sizeof text, "%0*i:%0*i:%0*i", 2, hours, 2, seconds / 60 % 60, 2,
                      seconds % 60);
    } else {
        // Under an hour the minutes are not wrapped: 754 seconds gives 754 / 60 = 12 and 754 % 60
        // = 34, so "12:34".
        std::snprintf(text, sizeof text, "%0*i:%0*i", 2, seconds / 60, 2, seconds % 60);
    }
    return text;
}

}  // namespace KEZ
