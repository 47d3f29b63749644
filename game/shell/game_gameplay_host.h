// gcGameGameplayHost: the game's answers to what level play asks of it (the player, the pack
// catalogue, the sounds, the windows at the end of a level, saving).
#pragma once

#include "game/play/gameplay_host.h"

class gcGame;

class gcGameGameplayHost : public KIGameplayHost {
public:
    explicit gcGameGameplayHost(gcGame& game) : game_(game) {}

    KEZ::KCBroadcaster& events() override;
    bool hasPlayer() const override;
    int playerItem(const std::string& name) const override;
    KCPropertyMap* statistics() override;
    void addStat(const std::string& key, int amount) override;
    void resetStat(const std::string& key) override;
    int lives() const override;
    KCPackManager* packs() override;
    GG_UNLOCK_RULES unlockRules() const override;
    KCSoundManager* sounds() override;
    float musicVolume() const override;
    void levelFinishShown(bool tutorial) override;
    void levelLost() override;
    void checkLevelTrophies() override;
    void saveGame() override;
    std::string text(const std::string& key) const override;
    bool showWindow(const std::string& name) override;

private:
    gcGame& game_;
};
