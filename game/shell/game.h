// gcGame: the game object. Loads everything on the loader thread, opens the first window, and
// from then on routes every frame and every input event to the window manager and to level
// play; saves on focus loss and at exit.
//
// Construction, loading, start, the frame and input routing, saving and teardown live in
// flow/game.cpp; the menu flow (sections, commands, players, trophies) lives in
// flow/game_flow.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/gui/bots/listener.h"
#include "engine/media/animation.h"
#include "engine/media/sprite.h"
#include "game/services/ad_service.h"
#include "game/services/leaderboard_service.h"
#include "game/services/player.h"
#include "game/services/purchase_service.h"
#include "game/services/trophy.h"
#include "game/services/player_manager.h"
#include "game/shell/windows/window_factory.h"

class gcContext;
class gcGameMenuContext;
class gcGameShopContext;
class gcGameGameplayHost;
class gcGameTutorialHost;
class gcGameEndlessHost;
class gcEndless;
class gcGameplay;
class gcTutorial;
class gcPlaySession;
class gcDemoDriver;
class KCLevel;

// Player volumes are kept as 0..1 or, in older files, as percentages; sound groups and the
// options' sliders take a gain of 0..1.
float volumeGain(float volume);

class gcGame : public KEZ::KC_IGP_DELEGATE, public KIAdDelegate, public KIPlayerManagerDelegate,
               public KCGameCenter_Delegate, public KEZ::gListener {
public:
    // Level play, built while loading and kept for the whole run; the -play, -autoplay and
    // -quit-after options of this run.
    std::unique_ptr<gcGameplay> gameplay;
    std::unique_ptr<gcPlaySession> playSession;
    // -demo: the driver that plays the game through its menus (made at start).
    std::unique_ptr<gcDemoDriver> demoDriver;
    // The tutorial's step windows, built while loading; level play starts and ends them.
    std::unique_ptr<gcTutorial> tutorial;
    // Endless play and the daily puzzle (made with the game).
    std::unique_ptr<gcEndless> endless;

    // The window kinds the manager's factory hook creates.
    gcWindowKinds windowKinds;

    bool useGameCursor = false;
    std::unique_ptr<G_SPRITE> gameCursor;
    gcPlayer playerTemplate;
    std::u16string notificationText;

    struct PurchaseOverlay {
        bool shown = false;
        std::unique_ptr<G_ANIMATION> animation;
        std::unique_ptr<G_SPRITE> background;
    } purchaseOverlay;

    // The leaderboard service is ready (at once when the edition has none); the "start_game"
    // placement asked before that waits for it.
    bool serviceReady = false;
    bool pendingStartPlacement = false;
    std::vector<std::int32_t> adQueue;
    std::vector<std::int32_t> menuAdQueue;
    std::string purchasedItem;
    bool purchaseSucceeded = false;  // a success was reported during the running purchase

    // Registers the message handlers (3, 2, 1, 0) and listens to the context's message bus.
    explicit gcGame(gcContext& context);
    ~gcGame() override;
    gcGame(const gcGame&) = delete;
    gcGame& operator=(const gcGame&) = delete;

    gcContext& context() const { return context_; }

    // --- loading (loader thread) -----------------------------------------------------------
    bool loadResources();
    bool onLoaded();

    // A required file that loading could not read (and why): the main thread ends the game
    // with the fatal data error naming it once the loader thread has stopped.
    std::string fatalFile;
    std::string fatalWhy;

    // --- main thread ---------------------------------------------------------------------
    void start();
    void update();
    void draw();
    std::int32_t keyDown(std::int32_t code);
    std::int32_t keyUp(std::int32_t code);
    std::int32_t pointerMove();
    // The mouse wheel turned `steps` notches (positive up): a big grid zooms.
    std::int32_t wheel(std::int32_t steps);
    void focusLost();
    void focusGained();
    // Releases graphics and sounds and, when `save`, saves everything (the game's part of
    // shutdown; nothing is saved when loading never finished).
    void teardown(bool save = true);

    // Something on screen may have changed since the last drawn frame (input, a window
    // opening or moving, an animation). The frame loop skips drawing while nothing did.
    // Something on screen changed or moves: the frame of this step is drawn.
    bool needsRedraw() const;
    void markDirty() { dirty_ = true; }
    // Asks the frame loop for the next step: at once while something moves (a window's effect,
    // a purchase, the end of a level, autoplay), and for endless animations (a level's, a
    // window's own bots) only while the player was active in the last kAmbientSeconds; at rest
    // nothing, and the loop waits for input.
    void scheduleNextStep() const;
    static constexpr float kAmbientSeconds = 5.0f;
    // A level is being played (not paused, not over): its clock counts the seconds on screen.
    bool levelClockTicking() const;

    // --- menu flow (flow/game_flow.cpp) ----------------------------------------------------
    void runCommand(const std::string& text);
    void saveAll();
    void openPacks();
    void openLevels(bool immediate);
    void openTrophies();
    void openTutorial();
    void showMenuChrome();
    void closeOtherSections(const std::string& listWindow);
    bool startLevel(const std::string& levelName);
    // The endless section, and a level made by it (a file of no pack) started like a shipped one.
    void openEndless();
    bool startGeneratedLevel(const std::string& path);
    // "Next" after a generated level: the next endless puzzle, or the calendar after the daily
    // one. False when the level was not a generated one.
    bool nextGenerated();
    // Spends a life for a level lost, left or restarted (non-tutorial packs, editions with
    // lives) and saves when one was spent.
    void spendLife();
    // Closes the running level and goes back to the level list (to the title when no menu
    // section was open, as after -play).
    void leaveLevel();
    // A level is loaded and shown.
    bool levelPlaying() const;
    gcPlayer* createPlayer(const std::u16string& name);
    // The profile the edition makes on a fresh start ("default_player"): the player never named
    // it, so the title does not greet it as someone who came back.
    static constexpr const char16_t* kDefaultPlayerName = u"player";
    // A player made in this run (named in the name entry, or made by the game).
    bool madeThisRun(const gcPlayer& player) const;
    // --- trophies, purchases and ads (flow/game_services.cpp) ------------------------------
    void onTrophyEarned(const std::string& key);
    void updateTrophies(gcPlayer* player);
    // After a level ended: tests the tutorial, pack and statistics trophies and announces
    // each one earned.
    void checkLevelTrophies();
    // Grants what the purchase service sold (`purchasedItem`).
    void applyPurchase();
    // Grants a store item just paid for with money where level play alone would not: a bought
    // life refill or more lives refill the lives at once.
    void grantBoughtItem(const std::string& item);
    // An interstitial for the placement ("start_game" when the menu first opens, others on
    // the way between menu sections in free editions).
    void showPlacement(const std::string& placement);
    // The menu's banner, for players who bought nothing.
    void showMenuPlacement();
    void showBanner();
    void hideBanners();

    // --- KC_IGP_DELEGATE ---------------------------------------------------------------------
    void onProductsChanged() override;
    void onPurchaseStarted() override;
    void onPurchaseFailed(const KCProduct* product, bool flag) override;
    void onPurchaseSucceeded(const KCProduct* product) override;

    // --- KIAdDelegate ------------------------------------------------------------------------
    void onAdReward(std::int32_t amount) override;
    void onAdOpened() override;
    void onAdHidden() override;
    void onAdClosed(std::int32_t provider) override;
    void onAdReady(std::int32_t provider, std::int32_t kind, const std::string& text) override;
    void onOfferAvailable(std::int32_t provider) override;

    // --- KCGameCenter_Delegate ------------------------------------------------------------
    void onServiceReady() override;
    void onServiceReadyAgain() override;

    // --- KIPlayerManagerDelegate -----------------------------------------------------------
    void onCurrentPlayerChanged(KCPlayerManager& manager, gcPlayer* player) override;
    void onPlayersLoaded(KCPlayerManager& manager) override;

    // --- message handlers ------------------------------------------------------------------
    void onSoundVolumeChanged();
    void onMusicVolumeChanged();
    void onDisplayChanged();
    void onCursorChanged();

    // Applies the display mode (full screen forced on desktops smaller than 1024 x 768) and
    // decides the letterbox orientation.
    void setUpDisplay();
    // Shows or hides the system cursor and sets `useGameCursor` (desktop classes only).
    void applyCursor(bool gameCursorOn);

    // The current player, or null.
    gcPlayer* currentPlayer() const;

    // Letterbox orientation decided by the display set-up.
    bool letterboxWider = false;
    bool letterboxTaller = false;
    // -windowed / -fullscreen: this run only, never saved. -1 none, 0 windowed, 1 full screen.
    int displayOverride = -1;
    // Full screen as the display set-up decided it.
    bool fullscreenNow() const;

private:
    gcContext& context_;
    std::vector<std::u16string> madeThisRun_;  // names of the players made since the start
    std::unique_ptr<gcGameMenuContext> menuContext_;  // what the windows ask of the game
    std::unique_ptr<gcGameGameplayHost> gameplayHost_;  // what level play asks of the game
    std::unique_ptr<gcGameShopContext> shopContext_;    // what the shop and trophy windows ask
    // Loading steps of the trophies, the purchase and ad services and the store (loader
    // thread); a file the game cannot use is recorded as the fatal file with the reason.
    bool loadTrophyList(const std::string& file);
    bool startServices();
    bool loadStoreFile(const std::string& file);
    // Reads the edition's leaderboard list and starts the leaderboard service with it.
    void startLeaderboards(const std::string& file);
    // Asks the providers of `queue`, from its back, to show an ad of `kind` until one that is
    // registered takes it; each provider asked leaves the queue.
    void showFromQueue(std::vector<std::int32_t>& queue, std::int32_t kind, const std::string& text);
    // Tests one trophy with the value; announces it when `announce` and it was earned.
    void testTrophy(const std::string& key, const KCTrophyValue& value, bool announce);
    void testStatisticTrophies(const gcPlayer& player, bool announce, bool all);
    // Trophies whose condition reads a value type the game does not give them (never earned).
    void reportTrophyTypes(std::vector<std::string>& problems) const;
    std::unique_ptr<gcGameTutorialHost> tutorialHost_;  // what the tutorial asks of the game
    std::unique_ptr<gcGameEndlessHost> endlessHost_;    // what endless play asks of the game
    // Loads the level file and hands it to the screen; the start window is the caller's.
    bool beginLevel(const std::string& path);
    // After -play: a level that cannot be found ends the run before the first window.
    void startRequestedLevel();
    bool offersTutorialFirst(const KCLevel& level) const;
    static void onTutorialQuestion(std::uintptr_t self, std::int32_t answer);
    gcPlayer* trophiesPlayer_ = nullptr;
    bool trophiesRan_ = false;
    bool dirty_ = true;
    std::uint32_t lastInputMs_ = 0;  // the time source's ms at the last input or focus change
    void noteInput();
    // Moving now, whatever the player does; endless animations are on screen.
    bool transientMotion() const;
    bool ambientMotion() const;
    bool playerActive() const;
    int clockSecond() const;          // the whole seconds the level's clock shows
    int drawnClockSecond_ = -1;       // ... in the last frame drawn (-1: no clock on screen)
    bool loading_ = false;         // loadResources runs (loader thread): no display calls
    bool warnedUnwritable_ = false;
    bool brokenReported_ = false;

    // Once, at start: an unreadable players.xml was moved aside and the game has no players.
    void reportBrokenPlayersFile();

    bool loadWindows(const std::string& scenesFile);
    void loadPlayerPuzzles();
    pugi::xml_document* requireXml(const std::string& name, const std::string& why = {});
    bool saveSettingsCopy(const std::string& folder) const;
    static void playSoundHook(std::uintptr_t user, const std::string& sound);
};
