// KCPlayerManager: every player profile of this computer, the current one, and players.xml in
// the per-user folder that holds them all.
//
// Saving never loses data: the file is written to a temporary file in the same folder,
// flushed to disk and renamed over the old one, so the file on disk is always a complete old
// or new version. A players.xml that cannot be read is moved aside under a name that says it
// is broken, so the next save does not overwrite what the player might still recover; while
// it cannot be moved, nothing is saved over it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/services/player.h"

class KCPlayerManager;

class KIPlayerManagerDelegate {
public:
    virtual ~KIPlayerManagerDelegate() = default;
    virtual void onCurrentPlayerChanged(KCPlayerManager& manager, gcPlayer* player) = 0;
    virtual void onPlayersLoaded(KCPlayerManager& manager) = 0;
};

// What happened to players.xml at the last load or save.
enum class KPlayersFile {
    kOk,          // read or written
    kMissing,     // no file yet (a first start)
    kBroken,      // unreadable; moved aside to `brokenPath`
    kUnwritable,  // the folder or the file could not be written
    kKeptBroken,  // not written: an unreadable players.xml that could not be moved aside is there
};

class KCPlayerManager {
public:
    static constexpr const char* kFileName = "players.xml";

    gcPlayer* current = nullptr;
    std::vector<std::unique_ptr<gcPlayer>> players;
    KIPlayerManagerDelegate* delegate = nullptr;

    // Reads folder + "players.xml". False when it is missing or unreadable (no players).
    bool loadPlayers(const std::string& folder);
    // Writes folder + "players.xml" atomically. False when nothing could be written.
    bool savePlayers(const std::string& folder);

    gcPlayer* findPlayer(const std::u16string& name) const;
    bool selectByName(const std::u16string& name);
    bool setCurrent(gcPlayer* player);
    bool removePlayer(const std::u16string& name);
    std::vector<std::u16string> playerNames() const;
    // Appends a player (names must be unique); false when the name is taken.
    gcPlayer* addPlayer(std::unique_ptr<gcPlayer> player);

    KPlayersFile lastLoad = KPlayersFile::kOk;
    KPlayersFile lastSave = KPlayersFile::kOk;
    std::string brokenPath;  // where an unreadable file was moved
    std::string loadError;   // why it was unreadable

    // How a file is moved aside (a rename; tests make it fail).
    static bool renameFile(const std::string& from, const std::string& to);
    bool (*moveFile)(const std::string& from, const std::string& to) = &renameFile;

private:
    bool moveBrokenAside(const std::string& folder);
};
