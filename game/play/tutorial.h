// The tutorial: step windows laid over the grid while a level of a tutorial pack is played.
//
// gcTutorial keeps, for every tutorial level, the ordered names of its step windows and shows
// one step at a time. A step window (gcWindow_TutorialStep) runs its start messages (command
// texts, some delayed) to prepare the level -- block cells, hide buttons, switch the mode --
// and then waits for its finish: a set of cells opened, a named player action, or a click on
// its next button. An opening the step does not allow is taken back and an error image flashes.
//
// The tutorial reaches the game only through KITutorialHost (commands, events, starting a
// level), so it needs no shell header.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/property_map.h"
#include "engine/gui/bots/bot.h"
#include "engine/gui/bots/bot_list.h"
#include "engine/gui/bots/listener.h"
#include "engine/gui/windows/window.h"
#include "engine/platform/color.h"
#include "game/puzzle/cell_sets.h"
#include "game/puzzle/process.h"

class KCPackManager;

namespace KEZ {
class KCBroadcaster;
class KCWindowManager;
class KC_GUI_IMAGE;
}  // namespace KEZ

// Events the step windows follow besides the grid's own (the shop's messages).
namespace GEEvent {
enum : std::int32_t {
    ShopOpened = 25,
    ShopClosed = 27,
};
}  // namespace GEEvent

class KITutorialHost {
public:
    virtual ~KITutorialHost() = default;
    // Runs a command text ("gameplay::process::undo", "windows::open::Shop").
    virtual void runCommand(const std::string& text) = 0;
    // The game's event registry the step windows listen to while they are open.
    virtual KEZ::KCBroadcaster& events() = 0;
    // Starts a level by its name, as a click in the level list does; false when it cannot.
    virtual bool startLevel(const std::string& levelName) = 0;
};

class gcTutorial;

// One command text run after a delay.
class gcBot_Message : public KEZ::KCBot {
public:
    gcBot_Message(std::string command, float delay, KITutorialHost& host);
    void onStart() override;
    std::int32_t update(float delta) override;
    void stop() override;

    const std::string& command() const { return command_; }

private:
    std::string command_;
    KITutorialHost& host_;
    bool ran_ = false;
};

class gcWindow_TutorialStep : public KEZ::KCWindow, public KEZ::gListener {
public:
    struct Message {
        std::string command;
        float delay = 0.0f;
    };

    KCPropertyMap settings;
    KEZ::KCBotList messageBots;
    std::vector<Message> messagesStart;
    std::vector<Message> messagesEnd;
    gcTutorial* tutorial = nullptr;
    bool finishOnCells = false;
    std::vector<GG_POINT> finishCells;
    std::vector<GG_POINT> remainingCells;
    std::vector<std::string> finishActions;
    KEZ::KC_GUI_IMAGE* errorImage = nullptr;
    float errorTime = 0.0f;
    KS_COLORf errorColorStart{0.0f, 0.0f, 0.0f, 0.0f};
    KS_COLORf errorColorEnd{0.0f, 0.0f, 0.0f, 0.0f};

    gcWindow_TutorialStep();
    ~gcWindow_TutorialStep() override;

    void loadCustom(const pugi::xml_node& element) override;
    void loadSettings(const pugi::xml_node& element) override;
    void onOpenBegin() override;
    void onCloseBegin() override;
    void onClosed() override;
    void onUpdate() override;
    void onClick(std::int32_t object) override;

    // The step shown again while it is the current one: its end messages, then its start
    // messages; the cells still to open and the error image stay as they are.
    void restartStep();
    // Takes back the opening just made and flashes the error image.
    void wrongMove();
    // Flashes the error image (a press on a cell the step keeps shut).
    void flashError();
    // An opening taken back that has not been undone yet (it is, at the next update).
    bool undoPending() const { return undoPending_; }
    bool listening() const { return listening_; }

private:
    void runStartMessages();
    void setErrorVisible(bool visible);
    void flash(const KS_COLORf& from, const KS_COLORf& to, bool thenBack);
    bool wantsAction(const std::string& word) const;
    void advance();
    KITutorialHost* host() const;

    void onOpenFinished(const gcCellList* cells);
    void onOpenFinishedWithErrors(const gcCellList* cells);
    void onSelectionCancelled();
    void onHintUsed();
    void onShopOpened();
    void onShopClosed();
    void onItemBought(std::string item);
    void onFinishShown();
    void onGamePaused();
    void onGameResumed();

    static void setErrorColor(std::uintptr_t self, const KS_COLORf& colour);
    static std::int32_t flashBack(std::uintptr_t self);

    KEZ::KCBroadcaster* registry_ = nullptr;  // where this window listens while open
    bool listening_ = false;
    bool undoPending_ = false;
};

class gcTutorial {
public:
    KEZ::KCWindowManager& windows;
    KEZ::KCWindow* currentWindow = nullptr;
    std::map<std::string, std::vector<std::string>> steps;
    std::string currentName;
    std::uint32_t currentStep = 0;

    gcTutorial(KEZ::KCWindowManager& windows, KITutorialHost& host);
    gcTutorial(const gcTutorial&) = delete;
    gcTutorial& operator=(const gcTutorial&) = delete;

    KITutorialHost& host() const { return host_; }

    // Creates the step windows of every level of every tutorial pack (once, while loading).
    // Files whose window is not a step window are left out with a message naming them.
    void build(KCPackManager& packs, const std::string& postfix);
    // Whether a level's tutorial file is one of this edition's: a file name without "_" is
    // for every edition; one with "_" only when the text from its first "_" up to its first
    // "." is the postfix ("s2_pc.xml" for "_pc"). Only the file's own name counts, not the
    // folders of its resource name (a pack folder is named "tutorial_basics").
    static bool keepsFile(const std::string& resourceName, const std::string& postfix);

    // Shows step `index` of the named level; past the end (or for a level without steps) the
    // shown step closes and nothing else changes.
    void startStep(const std::string& levelName, std::uint32_t index);
    void nextStep() { startStep(currentName, currentStep + 1); }
    // The level restarted: its tutorial begins again at its first step.
    void restartLevel();
    // Level play closed: the step window goes at once and no tutorial runs.
    void end();
    // Leaves the tutorial for the first level of the first normal pack (behind the fade).
    void startGameBehindFade();
    // The fade is in: start that level, drop the step, take the fade away.
    void startGame();
    // The player pressed a cell the current step keeps shut: the step flashes its error.
    void refusedPress();

    bool running() const { return !currentName.empty(); }
    // Level play sends a hint to `cell`: its opening is the game's move, which no step takes
    // for the player's. takeHintOpening is true (once) for the opening that holds that cell.
    void hintSent(const gcElement* cell) { hintCell_ = cell; }
    bool takeHintOpening(const gcCellList* cells);
    const std::vector<std::string>* stepsOf(const std::string& levelName) const;

private:
    void closeCurrent();
    static void onFadeOpened(std::uintptr_t self);

    KITutorialHost& host_;
    KCPackManager* packs_ = nullptr;
    const gcElement* hintCell_ = nullptr;  // compared only, never read through
};
