// gcConfig: the game's configuration in three layers (game.xml, the chosen edition of
// editions.xml, that edition's gameplay file) and the owner of the shared services. One global
// object, built on first use and destroyed at exit (or by destroyConfig).
#pragma once

#include <memory>
#include <string>

#include "engine/core/property_map.h"

class gcContext;

class gcConfig {
public:
    KCPropertyMap gameSettings;     // game.xml
    KCPropertyMap gameplayFiles;    // the edition's gameplay file
    KCPropertyMap editionSettings;  // the chosen edition
    std::unique_ptr<gcContext> context;

    gcConfig();
    ~gcConfig();
    gcConfig(const gcConfig&) = delete;
    gcConfig& operator=(const gcConfig&) = delete;

    // 0 desktop (default), 1 desktop with the first letter "O", 2 "I", 3 "A" of the edition's
    // "platform". Classes 0 and 1 are desktop classes.
    int platformClass() const;
    bool desktop() const { return platformClass() < 2; }
    // An edition boolean ("true"/"false").
    bool editionFlag(const std::string& key) const;
    // An edition text; empty when the edition does not set it.
    std::string editionText(const std::string& key) const;
    // The per-user folder: the user data folder + company + product, ending with "/".
    std::string userFolder() const;
    // Where the player puts puzzles of their own: "puzzles/" in the per-user folder.
    std::string puzzlesFolder() const { return userFolder() + "puzzles/"; }
};

// The one configuration; built on first call.
gcConfig& gConfig();
// Destroys it (the next gConfig() builds a new one). Used at shutdown and by tests.
void destroyConfig();

// Which edition game.xml names: walks the editions in document order, loading each into
// `edition` until the one whose "type" equals `type`. False when none matches (all are loaded).
bool chooseEdition(const pugi::xml_node& editions, const std::string& type,
                   KCPropertyMap& edition);

int platformClassOf(const std::string& platform);

// The fatal data error for a required file: always one line on stderr (also when a message
// box is shown, so logs and terminals say which file), then the engine's fatal load error.
[[noreturn]] void fatalDataError(const std::string& name, const std::string& why = {});
