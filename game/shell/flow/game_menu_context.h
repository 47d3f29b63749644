// gcGameMenuContext: the game object's answer to what the menu and in-game windows ask of
// the game (gcMenuContext), kept apart from gcGame so that the two sets of operations with the
// same names (createPlayer, saveAll, ...) do not collide.
#pragma once

#include "game/shell/kit/menu_context.h"

class gcGame;

// Every override forwards to the gcGame it was built with, its shared context or the global
// config. It keeps no state of its own except the reference, so the game must outlive this object.
class gcGameMenuContext : public gcMenuContext {
public:
    // Only the reference is kept; nothing is read from the game until a method is called.
    explicit gcGameMenuContext(gcGame& game) : game_(game) {}

    KEZ::KCWindowManager& windows() override;
    KCPackManager& packs() override;
    KEZ::KCBroadcaster& messageBus() override;
    std::u16string localize(const std::string& key) const override;
    bool isMobile() const override;
    bool editionFlag(const std::string& key) const override;
    bool fullscreen() const override;
    void setFullscreen(bool value) override;
    // displayChoice and restoreDisplayChoice work as a pair: a snapshot taken by the first can be
    // handed back to the second to undo later display changes.
    DisplayChoice displayChoice() const override;
    void restoreDisplayChoice(const DisplayChoice& choice) override;
    std::int32_t desktopWidth() const override;
    std::int32_t desktopHeight() const override;
    void quit() override;
    // Posts the message on the game's bus and also marks the game for redraw.
    void post(std::int32_t message) override;

    bool hasPlayer() const override;
    std::u16string playerName() const override;
    GEGreeting greeting() const override;
    std::vector<std::u16string> playerNames() const override;
    bool playerExists(const std::u16string& name) const override;
    bool selectPlayer(const std::u16string& name) override;
    bool removePlayer(const std::u16string& name) override;
    bool createPlayer(const std::u16string& name) override;

    float musicVolume() const override;
    float soundVolume() const override;
    void setMusicVolume(float value) override;
    void setSoundVolume(float value) override;
    bool gameCursor() const override;
    bool autoCross() const override;
    void setAutoCross(bool value) override;
    void setGameCursor(bool value) override;
    std::int64_t money() const override;
    void subtractMoney(std::int64_t amount) override;
    std::int32_t lives() const override;
    float lifeRemaining() const override;

    void saveAll() override;
    void openPacks() override;
    void openLevels(bool immediate) override;
    void openTrophies() override;
    void openTutorial() override;
    void hideMenuChrome() override;
    // The window argument is ignored. notify is called with user once the level list, its title
    // and the chrome have been asked to hide, and a null notify is skipped.
    void hideMenuChromeForLevels(KEZ::KCWindow* window, void (*notify)(std::uintptr_t),
                                 std::uintptr_t user) override;
    bool startLevel(const std::string& levelName) override;
    bool playNextGenerated() override;
    std::string generatedHeadingKey() const override;
    void runCommand(const std::string& command) override;
    void showPlacement(const std::string& placement) override;
    void saveLives() override;
    void startTutorial(const std::string& levelName) override;
    bool levelPlaying() const override;
    bool levelResumed() const override;
    std::uint32_t milliseconds() const override;

private:
    // Held by reference, so every call reads the game's current state.
    gcGame& game_;
};
