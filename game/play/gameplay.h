// gcGameplay: level play. It loads a level, runs it frame by frame, routes the player's
// presses to the grid, keeps the level's counters (time, errors, hints, money), reacts to the
// grid's events, decides win and loss, writes the results into the level, the pack and the
// player, and runs the "gameplay" command texts that windows and scripts send.
//
// The game owns one gcGameplay for the whole run; it owns the puzzle model, the grid view,
// the controls and the effects. What belongs to the game (the player, the packs, windows,
// sounds, saving) is reached through KIGameplayHost.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/property_map.h"
#include "engine/gui/bots/bot_list.h"
#include "engine/gui/bots/listener.h"
#include "engine/media/sprite.h"
#include "game/play/gameplay_controls.h"
#include "game/play/gameplay_effects.h"
#include "game/play/gameplay_host.h"
#include "game/play/grid_view.h"
#include "game/play/keyboard_play.h"
#include "game/puzzle/process.h"

class KCLevel;
class KCPack;
class gcTutorial;

namespace GEEvent {
enum : std::int32_t {
    LevelEnded = 5,
    FinishShown = 6,
    GamePaused = 7,
    GameResumed = 8,
    ItemBought = 11,
    HintStarted = 23,
};
}  // namespace GEEvent

class gcGameplay : public gcControl_Delegate, public KEZ::gListener, private KIControlWindows {
public:
    explicit gcGameplay(KIGameplayHost& host);
    ~gcGameplay() override;
    gcGameplay(const gcGameplay&) = delete;
    gcGameplay& operator=(const gcGameplay&) = delete;

    // Reads the per-run component files named by `gameplayFiles` ("settings", "effects" and
    // the five controls). A missing file is fatal, naming "gameplay." and its key. The view's
    // "ambient" and "numbers" files are read at every level start.
    void loadComponents(const KCPropertyMap& gameplayFiles);

    // Starts the level file `path` (a repository name). False when there is no player or the
    // level cannot be played (the reason is in lastError()); a missing file is fatal. The
    // graphics of a level shown before are released; prepareGraphics shows the new one.
    bool loadLevel(const std::string& path);
    void prepareGraphics();
    void releaseGraphics();

    void update(float delta);
    void draw();

    // Mouse input (keys 1 left, 2 right) at the pointer position.
    void buttonDown(std::int32_t key, const GG_POINTER& pointer);
    void pointerMoved(const GG_POINTER& pointer);
    void buttonUp(std::int32_t key, const GG_POINTER& pointer);
    // The same with the engine's input state.
    void buttonDown(std::int32_t key);
    void pointerMoved();
    void buttonUp(std::int32_t key);

    // A zoomable grid (one larger than the screen): the wheel turned `steps` notches (positive
    // up: larger cells) zooms around the pointer; zoom(steps, x, y) around a screen point.
    void wheel(std::int32_t steps);
    bool zoom(std::int32_t steps, float x, float y);
    // A drag with the middle button (or the left one while Space is held) is moving the grid.
    bool panning() const { return panKey_ != 0; }

    void useHint();
    // The tokens after "gameplay".
    void command(const std::vector<std::string>& tokens);
    // A whole command text ("gameplay::pause"); texts for other receivers are ignored.
    void commandText(const std::string& text);
    void onControl(std::int32_t control) override;

    void restart();
    // Leaves the level; one left half-way is first kept for resuming (see keepForResume).
    void close();
    // Writes the running level's state (opened cells, errors, time, hints, money) into the
    // player's record of the level, to be carried on when the level starts again. Nothing is
    // kept for a level that ended, a tutorial level, or one with no cell opened yet. True
    // when a state was written; the caller saves the player.
    bool keepForResume();
    // The running level carried on from a kept state when it started.
    bool resumed() const { return resumed_; }
    void secondChance();
    void pause();
    void resume();

    // Counters of the running level.
    bool running = false;
    bool paused = false;
    bool ended = false;
    bool inputBlocked = false;
    std::string levelPath;
    int allowedErrors = 6;
    unsigned maxHints = 4;
    int moneyPerCell = 0;
    int moneyPerBonus = 0;
    bool hintsLocked = false;
    float elapsed = 0.0f;
    int errorsMade = 0;
    int hintsGranted = 0;
    unsigned hintsAvailable = 0;
    int hintsUsed = 0;
    int levelMoney = 0;
    int shownMoney = 0;
    // Stars of the last win (0 before any), and levels won in this run.
    int lastStars = 0;
    int levelsWon = 0;
    int levelStarts = 0;  // levels started in this run (restarts included)

    const std::string& lastError() const { return lastError_; }
    gcProcess& process() { return process_; }
    gcGridView& view() { return view_; }
    gcGameplayEffects& effects() { return effects_; }
    gcControlSet& controls() { return controls_; }
    KEZ::KCBotList& bots() { return bots_; }
    // Keyboard play: the game passes level play's keys here (arrows, Space, Z, X, H, Tab).
    gcKeyboardPlay& keyboard() { return keyboard_; }
    bool inTutorial() const;
    // The game's tutorial: a restart begins the level's steps again, closing ends them, and
    // "tutorial::next_step" advances them. Null when the game has none.
    gcTutorial* tutorial = nullptr;

private:
    // The grid's gameplay controls see presses and releases before the grid.
    class ControlsInput : public KIGridControls {
    public:
        explicit ControlsInput(gcGameplay& gameplay) : gameplay_(gameplay) {}
        void onButtonDown(int key) override;
        void onButtonUp(int key) override;
        void onPointerMove() override;

    private:
        gcGameplay& gameplay_;
    };

    bool showWindow(const std::string& name) override;
    bool flashWindow(const std::string& name) override;
    void playSound(const std::string& name) override;
    std::string text(const std::string& key) const override;

    void onCellOpened(gcElement* cell);
    void onCellOpenedWrong(gcElement* cell);
    void onOpenFinished(const gcCellList* cells);
    void onOpenFinishedWithErrors(const gcCellList* cells);
    void onOpenUndone(const gcCellList* cells);
    // True the first time a cell asks to be paid for in this level.
    bool payOnce(const gcElement& cell);
    void onCellsRestored(const gcCellList* cells);
    // With the player's auto-cross on, the lines these cells finished get their rest crossed.
    void crossFinishedLines(const gcCellList* cells);
    void hintArrived(gcElement& cell);

    void end(bool won);
    void win();
    void lose();
    void resetLevelState();
    KCPropertyMap* levelRecord() const;
    bool restoreKept();
    void forgetKept();
    void refreshHints();
    GG_POINTER toModel(const GG_POINTER& pointer) const;
    bool startPan(std::int32_t key, const GG_POINTER& pointer);
    static GG_POINTER pointerNow();
    static bool isMouseButton(std::int32_t key);
    KCLevel* currentLevel() const;
    KCPack* currentPack() const;
    pugi::xml_document* acquire(const std::string& key);
    void processCommand(const std::vector<std::string>& tokens);
    static std::int32_t showFinish(std::uintptr_t self);
    void lowerMusicForJingle();
    static std::int32_t restoreMusic(std::uintptr_t self);

    KIGameplayHost& host_;
    KCPropertyMap files_;
    gcProcess process_;
    gcGridView view_;
    gcGameplayEffects effects_;
    gcControlSet controls_;
    ControlsInput controlsInput_;
    KEZ::KCBotList bots_;
    gcKeyboardPlay keyboard_{*this};
    std::unique_ptr<G_SPRITE> background_;
    bool graphicsPrepared_ = false;
    bool musicLowered_ = false;  // the win jingle plays under lowered music
    bool resumed_ = false;
    std::int32_t panKey_ = 0;  // the button dragging the grid around, 0 when none
    GG_POINTER panFrom_;
    bool replaying_ = false;  // kept cells open again: no sounds, money, errors or end
    bool scriptedUndo_ = false;  // an undo command of a script (the tutorial) is running
    std::set<std::pair<int, int>> paidCells_;  // (column, row) of the cells this level paid for

    int defaultMoneyPerCell_ = 0;
    int defaultMoneyPerBonus_ = 0;
    unsigned defaultMaxHints_ = 0;
    std::string lastError_;
};
