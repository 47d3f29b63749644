/*
 * Parses a PACK/LEVEL target into a catalogue level name, or builds a one-line message listing
 * what exists. The pack part is looked up by name. The level part is taken as a 1-based index when
 * it is all digits; otherwise it is a base name, joined to the pack name with a dot.
 */
#include "game/play/play_target.h"

#include <cctype>

#include "game/puzzle/pack_manager.h"

namespace {

bool allDigits(const std::string& text) {
    // Six digits at most keeps std::stol from overflowing; a longer number goes to the name lookup
    // and fails there.
    if (text.empty() || text.size() > 6) return false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
    }
    return true;
}

std::string packList(const KCPackManager& packs) {
    std::string names;
    // Packs of the three kinds are joined in this order with commas; with none at all the list
    // reads "none".
    for (int kind : {GEPackKind::Normal, GEPackKind::Tutorial, GEPackKind::Player}) {
        for (const auto& pack : packs.packs(kind)) names += (names.empty() ? "" : ", ") + pack->name();
    }
    return names.empty() ? "none" : names;
}

}  // namespace

bool findPlayTarget(const KCPackManager& packs, const std::string& target, std::string& levelName,
                    std::string& message) {
    const std::size_t slash = target.find('/');
    // Rejects a missing slash, an empty pack ("/3") and an empty level ("pack01/"); a second slash
    // stays in the level part.
    if (slash == std::string::npos || slash == 0 || slash + 1 >= target.size()) {
        message = "-play expects PACK/LEVEL, for example pack01/1; packs: " + packList(packs);
        return false;
    }
    const std::string packName = target.substr(0, slash);
    const std::string level = target.substr(slash + 1);
    const KCPack* pack = packs.findPack(packName);
    if (pack == nullptr) {
        message = "-play: no pack \"" + packName + "\"; packs: " + packList(packs);
        return false;
    }
    const KCLevel* found = nullptr;
    if (allDigits(level)) {
        const long number = std::stol(level);
        // Number 3 picks index 2; 0, or a number past levelCount, leaves found null.
        if (number >= 1 && static_cast<std::size_t>(number) <= pack->levelCount()) {
            found = pack->level(static_cast<std::size_t>(number - 1));
        }
    } else {
        found = pack->findLevel(packName + "." + level);
    }
    if (found == nullptr || found->isPlaceholder()) {
        std::string names;
        for (std::size_t i = 0; i < pack->levelCount(); ++i) {
            const std::string name = pack->level(i)->name();
            // Strips the "pack." prefix, so "pack01.03_tree" is listed as "03_tree"; with no dot,
            // npos + 1 wraps to 0 and the whole name stays.
            names += (names.empty() ? "" : ", ") + name.substr(name.find('.') + 1);
        }
        message = "-play: pack \"" + packName + "\" has no level \"" + level + "\"; levels 1 to " +
                  std::to_string(pack->levelCount()) + ": " + (names.empty() ? "none" : names);
        return false;
    }
    levelName = found->name();
    return true;
}
