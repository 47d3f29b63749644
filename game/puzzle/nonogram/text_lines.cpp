/*
 * Splits text into lines and lower-cases or unquotes strings for the puzzle readers; `splitLines`
 * returns views into its argument, so that text must outlive them.
 */
#include "game/puzzle/nonogram/text_lines.h"

#include <cctype>

namespace nonogram_text {

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // "a\nb\n" gives two lines because the loop stops once nothing follows the last '\n', while
    // "a\n\nb" keeps its blank middle line; empty text gives none.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string toLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // The cast to unsigned char keeps `std::tolower` defined for bytes above 127.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

std::string_view unquote(std::string_view text) {
    // Requiring two characters stops a lone '"' from counting as both quotes.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

}  // namespace nonogram_text
