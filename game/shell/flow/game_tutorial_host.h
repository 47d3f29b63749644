// gcGameTutorialHost: what the tutorial asks of the game (commands, the message bus, level
// starts), answered by the game object.
#pragma once

#include "game/play/tutorial.h"

class gcGame;

class gcGameTutorialHost : public KITutorialHost {
public:
    explicit gcGameTutorialHost(gcGame& game) : game_(game) {}
    void runCommand(const std::string& text) override;
    KEZ::KCBroadcaster& events() override;
    bool startLevel(const std::string& levelName) override;

private:
    gcGame& game_;
};
