// KIEndlessHost: what endless play needs from the game that owns it. The game flow answers
// for the real program; the endless section never includes the flow.
#pragma once

#include <string>

class gcPlayer;
class gcGameplay;

namespace KEZ {
class KCBroadcaster;
class KCWindowManager;
}  // namespace KEZ

class KIEndlessHost {
public:
    virtual ~KIEndlessHost() = default;

    virtual KEZ::KCWindowManager& windows() = 0;
    // The broadcaster level play sends its events on.
    virtual KEZ::KCBroadcaster& events() = 0;
    // The current player, or null.
    virtual gcPlayer* player() = 0;
    // Level play, or null before loading made it.
    virtual gcGameplay* gameplay() = 0;
    // Starts the level file `path`, which belongs to no pack, as the shipped levels start
    // (the start window first). False when it cannot be played.
    virtual bool playGenerated(const std::string& path) = 0;
    // Leaves any level and shows the menu with the endless section.
    virtual void openSection() = 0;
    virtual void save() = 0;
    // Asks the frame loop for another frame soon, while a puzzle is being made.
    virtual void wake() = 0;
};
