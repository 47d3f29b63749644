// gcDemoDriver: the attract mode (-demo). The game plays itself the way a visitor would see a
// person play it: every frame the driver looks at what is on screen and answers with pointer
// moves, clicks and typed keys sent through the engine's input object, the same path the
// window's message pump feeds. It goes from the title to the profile list, picks the profile
// "Demo" (or makes it), walks the pack and level lists to the first unfinished level, plays it
// with the autoplay moves and goes on through the finish window's Next button. When every open
// level is finished it starts again from the first one.
//
// It never selects, renames or deletes another profile. The profile that was current when the
// run started is made current again in players.xml at the end of the run (`handBack`), after
// the last save of Demo's progress, so the next normal start greets the same player as before.
//
// Anything it does not recognise for a few seconds is logged and answered with Escape, which
// closes the top dialog or pauses the level; the driver then finds its way again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class gcGame;
class gcAutoplay;
class KIPointerSink;
class KCPack;
class KCLevel;

namespace KEZ {
class KCWindow;
class KC_GUI_OBJECT;
class KC_GUI_BUTTON5;
}  // namespace KEZ

class gcDemoDriver {
public:
    static constexpr const char16_t* kProfileName = u"Demo";
    // Seconds without anything recognisable on screen before the driver presses Escape.
    static constexpr float kStallSeconds = 6.0f;

    explicit gcDemoDriver(gcGame& game);
    ~gcDemoDriver();
    gcDemoDriver(const gcDemoDriver&) = delete;
    gcDemoDriver& operator=(const gcDemoDriver&) = delete;

    // How fast the driver acts: 1 is a pace a visitor can follow; tests go faster.
    float pace = 1.0f;

    // One frame of the game (called before the window manager's update).
    void update(float delta);
    // At the end of the run, after the game's last save: the profile that was current before
    // the demo becomes current again in players.xml. Nothing else is written.
    void handBack();

    int levelsWon() const { return levelsWon_; }
    int stalls() const { return stalls_; }

private:
    enum class Step { Idle, Glide, Settle, Press, Hold, Release, Rest, Key };

    // The pointer's way to a point, then a click there (a button is pressed only once it lights
    // up under the pointer).
    void clickAt(float x, float y, const KEZ::KC_GUI_BUTTON5* button = nullptr);
    bool clickObject(const std::string& window, std::int32_t number);
    void pressKey(int code, bool upperCase, char16_t text);
    void runPointer(float delta);
    // Looks at the screen and starts the next action; true when it recognised something.
    bool decide();
    bool stackAtRest() const;
    bool atRest(const std::string& window) const;
    bool onTitle();
    bool onPlayers();
    bool onNameEntry();
    bool onPacks();
    bool onLevels();
    bool playLevel(float delta);
    // The pack and level to play next: the first open level without stars in an open pack,
    // else the first level of the first open pack (replaying).
    void chooseTarget(KCPack*& pack, KCLevel*& level) const;
    void recover();
    std::string shownWindows() const;

    gcGame& game_;
    std::unique_ptr<KIPointerSink> sink_;
    std::unique_ptr<gcAutoplay> autoplay_;
    std::u16string previousPlayer_;
    bool hadPreviousPlayer_ = false;

    Step step_ = Step::Idle;
    float wait_ = 0.0f;
    float x_ = 0.0f, y_ = 0.0f;            // where the driver's pointer is
    float toX_ = 0.0f, toY_ = 0.0f;        // where it is going
    const KEZ::KC_GUI_BUTTON5* button_ = nullptr;
    int nudges_ = 0;
    int keyCode_ = 0;
    float idle_ = 0.0f;
    int seenStarts_ = -1;
    int seenWins_ = 0;
    int levelsWon_ = 0;
    int stalls_ = 0;
    int lingeredFor_ = -1;
    bool warnedFull_ = false;
    bool waiting_ = false;         // decide() saw a wait that is no stall
    bool waitingForLife_ = false;
};
