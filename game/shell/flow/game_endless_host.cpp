/*
 * Answers endless play's requests by forwarding each one to the gcGame it holds by reference, so
 * that game must outlive this host.
 */
#include "game/shell/flow/game_endless_host.h"

#include "engine/core/application.h"
#include "game/shell/game.h"
#include "game/shell/start/context.h"

KEZ::KCWindowManager& gcGameEndlessHost::windows() { return game_.context().windowManager; }
KEZ::KCBroadcaster& gcGameEndlessHost::events() { return game_.context().messageBus; }
gcPlayer* gcGameEndlessHost::player() { return game_.currentPlayer(); }
gcGameplay* gcGameEndlessHost::gameplay() { return game_.gameplay.get(); }
// False when the path is empty or the level fails to load; the current pack is cleared either way.
bool gcGameEndlessHost::playGenerated(const std::string& path) { return game_.startGeneratedLevel(path); }
void gcGameEndlessHost::openSection() { game_.openEndless(); }
void gcGameEndlessHost::save() { game_.saveAll(); }
// Marks the game dirty, then asks the application to wake with no delay.
void gcGameEndlessHost::wake() {
    game_.markDirty();
    gApplication.wakeAfter(0.0f);
}
