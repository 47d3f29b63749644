// players.xml in the per-user folder: profiles, statistics, progress and the current player.
// An unreadable file is moved aside by the loader, so each run writes the file again.
#include "fuzz_target.h"
#include "game/services/player_manager.h"

FUZZ_TARGET(players) {
    const std::string folder = fuzz::scratchFolder() + "/";
    fuzz::scratchFile(data, size, KCPlayerManager::kFileName);
    KCPlayerManager manager;
    if (!manager.loadPlayers(folder)) return;
    for (const auto& name : manager.playerNames()) manager.selectByName(name);
    manager.savePlayers(folder);
    KCPlayerManager again;
    again.loadPlayers(folder);
}
