/*
 * Checks the edition's two exit settings and opens only those that are web addresses, through an
 * opener the caller passes in. It gathers one problem line for each setting it refused or that the
 * opener failed to open.
 */
#include "game/shell/start/exit_address.h"

#include <algorithm>
#include <cctype>

bool isWebAddress(const std::string& text) {
    std::string lower = text.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t hostAt = 0;
    if (lower.rfind("https://", 0) == 0) {
        hostAt = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        hostAt = 7;
    } else {
        return false;
    }
    // Something to reach: the host starts right after the scheme.
    if (hostAt >= text.size() || text[hostAt] == '/' || text[hostAt] == '?' || text[hostAt] == '#') return false;
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

std::vector<std::string> openExitAddresses(const KCPropertyMap& edition, const gcDesktopOpener& open) {
    std::vector<std::string> problems;
    for (const char* key : {"url_file", "exe_file"}) {
        const std::string target = edition.contains(key) ? edition.find(key).asString : std::string();
        // An unset key and an empty value are both skipped silently; only a non-empty value
        // produces a line.
        if (target.empty()) continue;
        const std::string named = std::string(key) + " \"" + target + "\"";
        if (!isWebAddress(target)) {
            problems.push_back(named + " not opened: only an http or https address is opened at exit");
            continue;
        }
        std::string error;
        // The opener fills error itself, and its text follows the setting's name and value in the
        // problem line.
        if (!open(target, error)) problems.push_back(named + " not opened: " + error);
    }
    return problems;
}
