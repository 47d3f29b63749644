/*
 * Keeps the list of player profiles and the current one, and reads and writes them as one
 * players.xml with a "Players" root holding one element per player and the current player's name.
 * Loading records in lastLoad whether the file was missing, broken or read, moves a broken file
 * aside, and always tells the delegate. That broken state makes savePlayers retry the move before
 * writing. Players are owned by the vector, and current and the pointers handed out point at
 * objects it owns.
 */
#include "game/services/player_manager.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/core/atomic_file.h"
#include "engine/core/directory.h"
#include "engine/core/utf16.h"

namespace {

// A name for a file that could not be read, next to it, that no later save overwrites:
// "players.broken-20261213-172455.xml", with a number added when that exists too.
std::string brokenName(const std::string& folder) {
    // The stamp is UTC to the second; two breaks in the same second get -2, -3 and so on before
    // ".xml".
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    const std::string base = folder + "players.broken-" + stamp;
    std::string candidate = base + ".xml";
    std::error_code code;
    // A failing exists check, with its error in code, counts as absent and ends the search.
    for (int n = 2; std::filesystem::exists(candidate, code); ++n) {
        candidate = base + "-" + std::to_string(n) + ".xml";
    }
    return candidate;
}

}  // namespace

bool KCPlayerManager::renameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool KCPlayerManager::loadPlayers(const std::string& folder) {
    const std::string path = folder + kFileName;
    // Both are cleared first, so they only ever describe this load.
    brokenPath.clear();
    loadError.clear();
    pugi::xml_document document;
    std::error_code code;
    if (!std::filesystem::exists(path, code)) {
        lastLoad = KPlayersFile::kMissing;
        // The delegate hears every outcome, including a missing or broken file.
        if (delegate != nullptr) delegate->onPlayersLoaded(*this);
        return false;
    }
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    const pugi::xml_node root = document.document_element();
    if (!parsed || std::string(root.name()) != "Players") {
        loadError = !parsed ? parsed.description() : "the root element is not \"Players\"";
        lastLoad = KPlayersFile::kBroken;
        // Keep the player's data: move it aside so the next save does not overwrite it.
        moveBrokenAside(folder);
        if (delegate != nullptr) delegate->onPlayersLoaded(*this);
        return false;
    }
    lastLoad = KPlayersFile::kOk;
    const std::u16string remembered = KEZ::utf8ToUtf16(root.attribute("current").value());
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        auto player = std::make_unique<gcPlayer>();
        player->loadFromElement(child);
        // addPlayer drops an element whose name repeats an earlier one, and it makes the first
        // loaded player current.
        addPlayer(std::move(player));
    }
    if (delegate != nullptr) delegate->onPlayersLoaded(*this);
    // The remembered name replaces that default only when a loaded player has it.
    if (!remembered.empty()) selectByName(remembered);
    return true;
}

bool KCPlayerManager::moveBrokenAside(const std::string& folder) {
    const std::string aside = brokenName(folder);
    if (!moveFile(folder + kFileName, aside)) return false;
    brokenPath = aside;
    return true;
}

bool KCPlayerManager::savePlayers(const std::string& folder) {
    if (folder.empty() || !KEZ::makeDirectories(folder)) {
        lastSave = KPlayersFile::kUnwritable;
        return false;
    }
    // A file the game could not read is never written over: it goes aside first, and while
    // it cannot, nothing is saved.
    if (lastLoad == KPlayersFile::kBroken && brokenPath.empty()) {
        std::error_code code;
        // If the broken file has disappeared in the meantime there is nothing to protect, and the
        // save goes ahead.
        if (std::filesystem::exists(folder + kFileName, code) && !moveBrokenAside(folder)) {
            lastSave = KPlayersFile::kKeptBroken;
            return false;
        }
    }
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    pugi::xml_node root = document.append_child("Players");
    // With no current player the attribute is empty, which loadPlayers treats as nothing
    // remembered.
    root.append_attribute("current") =
        current != nullptr ? KEZ::utf16ToUtf8(current->name).c_str() : "";
    for (const auto& player : players) {
        pugi::xml_node element = root.append_child("player");
        player->saveToElement(element);
    }
    std::ostringstream text;
    document.save(text, "\t", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf8);
    std::string error;
    if (!KEZ::writeFileAtomically(folder + kFileName, text.str(), &error)) {
        lastSave = KPlayersFile::kUnwritable;
        return false;
    }
    lastSave = KPlayersFile::kOk;
    return true;
}

gcPlayer* KCPlayerManager::findPlayer(const std::u16string& name) const {
    for (const auto& player : players) {
        if (player->name == name) return player.get();
    }
    return nullptr;
}

bool KCPlayerManager::selectByName(const std::u16string& name) {
    gcPlayer* player = findPlayer(name);
    if (player == nullptr) return false;
    current = player;
    if (delegate != nullptr) delegate->onCurrentPlayerChanged(*this, player);
    return true;
}

bool KCPlayerManager::setCurrent(gcPlayer* player) {
    // Selection goes by name, so the listed player with that name becomes current and the delegate
    // is told.
    return player != nullptr && selectByName(player->name);
}

bool KCPlayerManager::removePlayer(const std::u16string& name) {
    for (auto it = players.begin(); it != players.end(); ++it) {
        if ((*it)->name != name) continue;
        // Removing the current player leaves no current player, and the delegate is not told.
        if (current == it->get()) current = nullptr;
        players.erase(it);
        return true;
    }
    return false;
}

std::vector<std::u16string> KCPlayerManager::playerNames() const {
    std::vector<std::u16string> names;
    names.reserve(players.size());
    for (const auto& player : players) names.push_back(player->name);
    return names;
}

gcPlayer* KCPlayerManager::addPlayer(std::unique_ptr<gcPlayer> player) {
    if (!player || findPlayer(player->name) != nullptr) return nullptr;
    players.push_back(std::move(player));
    gcPlayer* added = players.back().get();
    // The first player added becomes current through setCurrent, which also notifies the delegate.
    if (players.size() == 1) setCurrent(added);
    return added;
}
