/*
 * Implements the gallery context's localization and player lookup, and a string table read from a
 * tab-separated file. `load` keeps the rows in file order, and `lookup` scans them in that order,
 * giving back the key itself when no row matches.
 */
#include "tools/gallery/gallery_context.h"

#include <algorithm>
#include <fstream>

#include "engine/core/utf16.h"
#include "engine/gui/windows/window_manager.h"

std::u16string gcGalleryContext::localize(const std::string& key) const {
    // Without a string table the key itself is shown, so untranslated windows still draw readable
    // text.
    return KEZ::utf8ToUtf16(strings != nullptr ? strings->lookup(key) : key);
}

bool gcGalleryContext::playerExists(const std::u16string& name) const {
    return std::find(players.begin(), players.end(), name) != players.end();
}

bool gcTsvStrings::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    // Rows are cleared only once the file has opened, so a failed load keeps the rows of the last
    // one.
    rows_.clear();
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string text = line.substr(tab + 1);
        // After each two-character escape becomes one newline, the search resumes just past it, so
        // "Line\\nTwo" turns into "Line", a line break and "Two".
        for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
            text.replace(at, 2, "\n");
        }
        rows_.emplace_back(line.substr(0, tab), text);
    }
    return true;
}

std::string gcTsvStrings::lookup(const std::string& key) const {
    // The first row with a matching key wins, so a duplicated key keeps its earliest text.
    for (const auto& [k, text] : rows_) {
        if (k == key) return text;
    }
    return key;
}
