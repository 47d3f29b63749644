// gcGameEndlessHost: the game object's answer to what endless play asks of the game.
#pragma once

#include "game/shell/endless/endless_host.h"

class gcGame;

class gcGameEndlessHost : public KIEndlessHost {
public:
    explicit gcGameEndlessHost(gcGame& game) : game_(game) {}

    KEZ::KCWindowManager& windows() override;
    KEZ::KCBroadcaster& events() override;
    gcPlayer* player() override;
    gcGameplay* gameplay() override;
    bool playGenerated(const std::string& path) override;
    void openSection() override;
    void save() override;
    void wake() override;

private:
    gcGame& game_;
};
