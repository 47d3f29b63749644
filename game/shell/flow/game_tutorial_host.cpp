/*
 * Forwards the tutorial's commands and level starts to the game object and hands it the context's
 * message bus.
 */
#include "game/shell/flow/game_tutorial_host.h"

#include "game/shell/start/context.h"
#include "game/shell/game.h"

void gcGameTutorialHost::runCommand(const std::string& text) { game_.runCommand(text); }

KEZ::KCBroadcaster& gcGameTutorialHost::events() { return game_.context().messageBus; }

bool gcGameTutorialHost::startLevel(const std::string& levelName) { return game_.startLevel(levelName); }
