// Where and why a puzzle or level source could not be read.
//
// Readers fill one of these instead of throwing; tools print it as "FILE:LINE: message"
// (line 0 means the problem is not tied to one line, for example an unreadable file).
#pragma once

#include <string>

struct GG_PARSE_ERROR {
    int line = 0;
    std::string message;
};

// Fills `error` (when given) and returns false, so readers can `return fail(...)`.
inline bool failParse(GG_PARSE_ERROR* error, int line, std::string message) {
    if (error != nullptr) {
        error->line = line;
        error->message = std::move(message);
    }
    return false;
}
