// gcContext: the game's shared services, owned by gcConfig: texts, windows, packs, sounds,
// players, the store, the trophies (fonts are the engine's global font list), the game object, its message bus and the language.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/media/sound_manager.h"
#include "game/puzzle/pack_manager.h"
#include "game/services/player_manager.h"
#include "game/services/store_item.h"
#include "game/services/trophy.h"
#include "game/shell/start/language.h"
#include "game/shell/start/string_table.h"

class gcGame;

// The game's numbered messages on `messageBus`.
namespace gcMessage {
constexpr std::int32_t kSoundVolume = 0;
constexpr std::int32_t kMusicVolume = 1;
constexpr std::int32_t kDisplay = 2;
constexpr std::int32_t kCursor = 3;
constexpr std::int32_t kStatistic = 28;  // a statistic of the current player changed
}  // namespace gcMessage

class gcContext {
public:
    KCStringTable stringTable;
    KEZ::KCWindowManager windowManager;
    KCPackManager packManager;
    KCSoundManager soundManager;
    KCPlayerManager playerManager;
    KCStore store;
    KCTrophyList trophies;
    std::vector<std::pair<std::string, std::string>> leaderboards;  // name, leaderboard_id
    // The game object lives above these services; it is deleted where its type is complete.
    struct GameDeleter {
        void operator()(gcGame* game) const;
    };
    std::unique_ptr<gcGame, GameDeleter> game;
    KEZ::KCBroadcaster messageBus;
    KCLanguage language;

    gcContext();
    ~gcContext();
    gcContext(const gcContext&) = delete;
    gcContext& operator=(const gcContext&) = delete;
};
