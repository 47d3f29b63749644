// gcGameGameplayHost: the game's answers to what level play asks of it (the player, the pack
// catalogue, the sounds, the windows at the end of a level, saving).
#pragma once

#include <cstdint>
#include <string>

#include "game/play/gameplay_host.h"

class gcGame;

class gcGameGameplayHost : public KIGameplayHost {
public:
    explicit gcGameGameplayHost(gcGame& game) : game_(game) {}

    KEZ::KCBroadcaster& events() override;
    bool hasPlayer() const override;
    int playerItem(const std::string& name) const override;
    KCPropertyMap* statistics() override;
    KIProgressProfile* progress() override;
    void addStat(const std::string& key, int amount) override;
    void resetStat(const std::string& key) override;
    bool autoCross() const override;
    int lives() const override;
    KCPackManager* packs() override;
    GG_UNLOCK_RULES unlockRules() const override;
    KCSoundManager* sounds() override;
    float musicVolume() const override;
    void setMusicGain(float gain) override;
    float soundLength(const std::string& name) const override;
    void levelWon(bool tutorial) override;
    void levelFinishShown(bool tutorial) override;
    void levelLost() override;
    void checkLevelTrophies() override;
    void saveGame() override;
    std::string text(const std::string& key) const override;
    bool showWindow(const std::string& name) override;
    bool flashWindow(const std::string& name) override;

    // The store could not sell the second chance: the lost level asks again.
    void secondChanceRefused();

    // The dialogs after a loss, and their answers (1 yes, -1 no, 0 cancel).
    static void onSecondChance(std::uintptr_t self, std::int32_t answer);
    static void onSecondChanceBuy(std::uintptr_t self, std::int32_t answer);
    static void onSecondChanceRefused(std::uintptr_t self, std::int32_t answer);
    static void onRestartFinish(std::uintptr_t self, std::int32_t answer);
    static void onHealthEmpty(std::uintptr_t self, std::int32_t answer);

private:
    gcGame& game_;
    bool toShop_ = false;  // leaving a lost level for the shop rather than the level list

    // Shows a loss dialog once the grid has been seen for a moment; it pauses play when it
    // has appeared. False when the data has no such window.
    // The first dialog after the loss waits so the grid is seen for a moment.
    static constexpr float kLossDialogDelay = 2.0f;
    bool showLossDialog(const std::string& name, void (*answer)(std::uintptr_t, std::int32_t),
                        float delay = kLossDialogDelay);
    void restartOrHealthEmpty();
    void leaveToMenu(bool toShop);
    static void pauseWhenShown(std::uintptr_t self);
    static void leaveStep(std::uintptr_t self);
};
