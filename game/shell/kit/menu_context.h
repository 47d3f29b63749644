// gcMenuContext: what the menu and in-game windows ask of the game. The windows are created
// by the window manager from descriptions, long before they are used, so they reach the game
// through this one installed object instead of holding pointers of their own. The game object
// answers for the real program; tests install a small fake.
//
// Players are named by their wide names; "the player" is the current one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KCPackManager;


namespace KEZ {
class KCBroadcaster;
class KCWindow;
class KCWindowManager;
}  // namespace KEZ

// The counters of the level just won, as the finish window shows them.
struct GG_LEVEL_RESULT {
    float timePlayed = 0.0f;  // seconds
    std::int32_t hintsUsed = 0;
    std::int32_t errors = 0;
    std::int32_t moneyEarned = 0;
};

// How the title greets the current player: by name as someone who came back, by name as
// someone new (made in this run), or with no name (no player, or the profile the game made on
// its own at a fresh start).
enum class GEGreeting { Anonymous, New, Returning };

class gcMenuContext {
public:
    virtual ~gcMenuContext() = default;

    // The installed context; null before the game made one.
    static gcMenuContext* get();
    static void install(gcMenuContext* context);

    // ---- shared services ----
    virtual KEZ::KCWindowManager& windows() = 0;
    virtual KCPackManager& packs() = 0;
    virtual KEZ::KCBroadcaster& messageBus() = 0;
    // The text of a string-table key (the key itself when the table has no row).
    virtual std::u16string localize(const std::string& key) const = 0;
    virtual bool isMobile() const = 0;
    virtual bool editionFlag(const std::string& key) const = 0;
    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool value) = 0;
    // The display choice as it stands, to be put back exactly (options cancelled): what the
    // settings hold (-1 nothing, 0 windowed, 1 full screen) and a choice for this run only
    // (the command line's, never saved; -1 none).
    struct DisplayChoice {
        std::int32_t saved = -1;
        std::int32_t thisRun = -1;
    };
    virtual DisplayChoice displayChoice() const { return {fullscreen() ? 1 : 0, -1}; }
    virtual void restoreDisplayChoice(const DisplayChoice& choice) {
        setFullscreen(choice.saved == 1);
    }
    virtual std::int32_t desktopWidth() const = 0;
    virtual std::int32_t desktopHeight() const = 0;
    // Ends the program after this frame.
    virtual void quit() = 0;
    // Posts a numbered message on the bus for the listeners at once.
    virtual void post(std::int32_t message) = 0;

    // ---- players ----
    virtual bool hasPlayer() const = 0;
    virtual std::u16string playerName() const = 0;
    virtual GEGreeting greeting() const { return hasPlayer() ? GEGreeting::Returning : GEGreeting::Anonymous; }
    virtual std::vector<std::u16string> playerNames() const = 0;
    virtual bool playerExists(const std::u16string& name) const = 0;
    // Makes the named player current; false when there is none of that name.
    virtual bool selectPlayer(const std::u16string& name) = 0;
    virtual bool removePlayer(const std::u16string& name) = 0;
    // A new player from the template; false when the name is taken or unusable. The first
    // player becomes current by itself.
    virtual bool createPlayer(const std::u16string& name) = 0;

    // The current player's settings (neutral values without one).
    virtual float musicVolume() const = 0;
    virtual float soundVolume() const = 0;
    virtual void setMusicVolume(float value) = 0;
    virtual void setSoundVolume(float value) = 0;
    virtual bool gameCursor() const = 0;
    virtual void setGameCursor(bool value) = 0;
    // Crossing the rest of a line once its clues are all done (off without a player).
    virtual bool autoCross() const { return false; }
    virtual void setAutoCross(bool) {}
    virtual std::int64_t money() const = 0;
    virtual void subtractMoney(std::int64_t amount) = 0;
    virtual std::int32_t lives() const = 0;
    // Seconds until the next life comes back; 0 or less when the lives are full.
    virtual float lifeRemaining() const = 0;

    // ---- game flow ----
    virtual void saveAll() = 0;
    virtual void openPacks() = 0;
    virtual void openLevels(bool immediate) = 0;
    virtual void openTrophies() = 0;
    virtual void openTutorial() = 0;
    virtual void hideMenuChrome() = 0;
    // Closes the chrome before a level; `notify` runs once it has gone (at once when nothing
    // was shown).
    virtual void hideMenuChromeForLevels(KEZ::KCWindow* window, void (*notify)(std::uintptr_t),
                                         std::uintptr_t user) = 0;
    virtual bool startLevel(const std::string& levelName) = 0;
    // After a won level that was made rather than shipped: plays the next made one (or shows
    // its section). False when the level was a shipped one.
    virtual bool playNextGenerated() { return false; }
    // The string key of the running made level's heading ("Endless", "Daily puzzle"); empty for
    // a shipped level, which is headed by its number.
    virtual std::string generatedHeadingKey() const { return {}; }
    virtual void runCommand(const std::string& command) = 0;
    virtual void showPlacement(const std::string& placement) = 0;
    // Lives saving after a level was lost or left.
    virtual void saveLives() = 0;
    // Starts the tutorial steps of the named level; nothing when it has none.
    virtual void startTutorial(const std::string& levelName) = 0;
    // A level is being played: on screen and not yet won or lost.
    virtual bool levelPlaying() const = 0;
    // The level on screen carried on from where the player left it.
    virtual bool levelResumed() const { return false; }
    // The frame clock's millisecond reading (seeds the start window's tip).
    virtual std::uint32_t milliseconds() const = 0;
};
