// The menu windows on a GUI stage with a fake game behind them: the fake records what the
// windows asked of the game ("openPacks", "saveAll", "post 1", ...) and keeps players and
// settings in plain fields the tests set and read.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/utf16.h"
#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/windows/window_manager.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/kit/menu_context.h"
#include "game/shell/windows/menu_windows.h"
#include "kit/frame_clock.h"
#include "kit/gui_assets.h"
#include "kit/gui_stage.h"

namespace menus_test {

// Menu context whose game actions only append a text to calls; called() and count() search that
// log. Players are names in a vector with current as an index, -1 meaning none is selected.
class FakeContext : public gcMenuContext {
public:
    // Must be set before windows() is used, since it is dereferenced unchecked; MenuTest::SetUp
    // sets it.
    KEZ::KCWindowManager* manager = nullptr;
    KCPackManager packManager;
    KEZ::KCBroadcaster bus;
    std::vector<std::string> calls;
    std::vector<std::u16string> players;
    int current = -1;
    bool mobile = false;
    bool fullscreenValue = false;
    std::int32_t desktopW = 1920, desktopH = 1080;
    float music = 0.8f, sound = 0.8f;
    bool cursor = true;
    std::int64_t moneyValue = 0;
    std::int32_t livesValue = 5;
    float remaining = 0.0f;
    bool startResult = true;
    bool playing = false;
    std::vector<std::string> flags;  // edition flags that are true

    void log(const std::string& call) { calls.push_back(call); }
    bool called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    KEZ::KCWindowManager& windows() override { return *manager; }
    KCPackManager& packs() override { return packManager; }
    KEZ::KCBroadcaster& messageBus() override { return bus; }
    // Every key comes back as "T:" plus the key, so tests can match which key a window asked for,
    // e.g. "first_desc" gives "T:first_desc".
    std::u16string localize(const std::string& key) const override { return KEZ::utf8ToUtf16("T:" + key); }
    bool isMobile() const override { return mobile; }
    bool editionFlag(const std::string& key) const override {
        return std::find(flags.begin(), flags.end(), key) != flags.end();
    }
    bool fullscreen() const override { return fullscreenValue; }
    void setFullscreen(bool value) override { fullscreenValue = value; }
    std::int32_t desktopWidth() const override { return desktopW; }
    std::int32_t desktopHeight() const override { return desktopH; }
    void quit() override { log("quit"); }
    void post(std::int32_t message) override { log("post " + std::to_string(message)); }

    bool hasPlayer() const override { return current >= 0; }
    // When current is 0 or more it must be a valid index into players.
    std::u16string playerName() const override { return current >= 0 ? players[static_cast<std::size_t>(current)] : u""; }
    std::vector<std::u16string> playerNames() const override { return players; }
    bool playerExists(const std::u16string& name) const override {
        return std::find(players.begin(), players.end(), name) != players.end();
    }
    // An unknown name returns false and leaves current and the log untouched.
    bool selectPlayer(const std::u16string& name) override {
        const auto it = std::find(players.begin(), players.end(), name);
        if (it == players.end()) return false;
        current = static_cast<int>(it - players.begin());
        log("select " + KEZ::utf16ToUtf8(name));
        return true;
    }
    // Keeps current on the same player: removing the current one sets it to -1, removing an
    // earlier one shifts it down. With A, B, C and current 2 (C), removing A gives current 1,
    // still C.
    bool removePlayer(const std::u16string& name) override {
        const auto it = std::find(players.begin(), players.end(), name);
        if (it == players.end()) return false;
        const int index = static_cast<int>(it - players.begin());
        players.erase(it);
        if (current == index) current = -1;
        else if (current > index) current -= 1;
        log("remove " + KEZ::utf16ToUtf8(name));
        return true;
    }
    // Duplicate names are refused; only the very first player created becomes current, later ones
    // leave the selection as it is.
    bool createPlayer(const std::u16string& name) override {
        if (playerExists(name)) return false;
        players.push_back(name);
        if (players.size() == 1) current = 0;
        log("create " + KEZ::utf16ToUtf8(name));
        return true;
    }
    float musicVolume() const override { return music; }
    float soundVolume() const override { return sound; }
    void setMusicVolume(float value) override { music = value; }
    void setSoundVolume(float value) override { sound = value; }
    bool gameCursor() const override { return cursor; }
    void setGameCursor(bool value) override { cursor = value; }
    std::int64_t money() const override { return moneyValue; }
    // No floor is applied, so moneyValue can go below zero.
    void subtractMoney(std::int64_t amount) override { moneyValue -= amount; }
    std::int32_t lives() const override { return livesValue; }
    float lifeRemaining() const override { return remaining; }

    void saveAll() override { log("saveAll"); }
    void openPacks() override { log("openPacks"); }
    void openLevels(bool immediate) override { log(immediate ? "openLevels now" : "openLevels"); }
    void openTrophies() override { log("openTrophies"); }
    void openTutorial() override { log("openTutorial"); }
    void hideMenuChrome() override { log("hideMenuChrome"); }
    // Calls notify(user) at once, so the caller's continuation runs inside this call rather than
    // after any hiding effect.
    void hideMenuChromeForLevels(KEZ::KCWindow*, void (*notify)(std::uintptr_t), std::uintptr_t user) override {
        log("hideMenuChromeForLevels");
        notify(user);
    }
    bool startLevel(const std::string& levelName) override {
        log("startLevel " + levelName);
        return startResult;
    }
    void runCommand(const std::string& command) override { log(command); }
    void showPlacement(const std::string& placement) override { log("placement " + placement); }
    void saveLives() override { log("saveLives"); }
    void startTutorial(const std::string& levelName) override { log("tutorial " + levelName); }
    bool levelPlaying() const override { return playing; }
    // Returns 12345 on every call, so anything timed from it repeats from run to run.
    std::uint32_t milliseconds() const override { return 12345; }
};

// Test art: five-frame buttons, a box, slider pieces and the block font.
class MenuTest : public ::testing::Test {
protected:
    kit::GuiStage stage;
    kit::FrameClock clock;
    KEZ::KCWindowManager windows;
    FakeContext context;
    // Each document parsed by add() is kept until the fixture ends, so element handles passed to
    // createFromElement stay valid; unique_ptr keeps each document at a fixed address when the
    // vector grows.
    std::vector<std::unique_ptr<pugi::xml_document>> documents;

    // Art is registered before any window is built, and the manager and factory are set before the
    // context is installed.
    void SetUp() override {
        ASSERT_TRUE(stage.ready());
        // One colour per frame: button.png gets five 40 x 20 frames for the five-frame buttons.
        kit::addStrip(stage.textures, "button.png", {0xFFC00000u, 0xFF00C000u, 0xFF0000C0u, 0xFFC0C000u, 0xFF606060u}, 40, 20);
        kit::addStrip(stage.textures, "box.png", {0xFF303060u}, 200, 30);
        kit::addStrip(stage.textures, "track.png", {0xFF404040u, 0xFF808080u}, 100, 10);
        kit::addStrip(stage.textures, "runner.png", {0xFFFFFFFFu}, 10, 10);
        kit::addStrip(stage.textures, "star.png", {0xFF000000u, 0xFFFFFF00u}, 16, 16);
        kit::addBlockFont(stage.textures, "block.xml", "block.png");
        context.manager = &windows;
        windows.factory = &menuWindowFactory;
        gcMenuContext::install(&context);
    }
    void TearDown() override { gcMenuContext::install(nullptr); }

    // A parse failure is recorded with the XML but does not stop the test; the window is built
    // from the document's first child.
    KEZ::KCWindow* add(const std::string& xml) {
        documents.push_back(std::make_unique<pugi::xml_document>());
        EXPECT_TRUE(documents.back()->load_string(xml.c_str())) << xml;
        return windows.createFromElement(documents.back()->first_child());
    }
    template <class Window>
    Window* addAs(const std::string& xml) {
        // If the built window is not a Window, the failure is recorded and null is returned, so
        // callers must not rely on the pointer after a failed check.
        auto* window = dynamic_cast<Window*>(add(xml));
        EXPECT_NE(window, nullptr);
        return window;
    }

    KCInput& input() { return stage.screen.input(); }
    // Each tick of the clock runs one window manager update.
    void frames(int n) { clock.run(n, [&] { windows.update(); }); }
    // Runs frames until every effect has ended (windows and the fade at rest).
    void settle() { frames(90); }
    // Input arrives between frames, as from the message pump: each event after one frame.
    void key(int virtualKey, char16_t typed) {
        // One frame passes first; then the input state records each edge before the window manager
        // dispatches it.
        frames(1);
        input().ageKeys();
        input().keyDown(virtualKey, false, typed);
        windows.buttonDown(virtualKey);
        input().ageKeys();
        input().keyUp(virtualKey);
        windows.buttonUp(virtualKey);
    }
    void typeText(const std::u16string& text) {
        // Every character goes through the same virtual key; only the typed character differs.
        for (char16_t c : text) key(65, c);
    }
    // A real move arrives as several events; the first may only tell a widget that the
    // pointer left it (the first event of a dispatch ends it), so the target hears the second.
    void moveTo(int x, int y) {
        frames(1);
        input().ageKeys();
        input().pointerMoved(x, y);
        windows.pointerMove();
        windows.pointerMove();
    }
    // The pointer moves over a frame first; down and up then follow with no frame between them.
    void click(int x, int y) {
        moveTo(x, y);
        input().buttonDown(1);
        windows.buttonDown(1);
        input().ageKeys();
        input().buttonUp(1);
        windows.buttonUp(1);
    }
    bool shown(const std::string& name) const { return windows.findShown(name) != nullptr; }
};

// A window of `type` named `name` in pixel coordinates at (0, 0), momentary effects unless
// `effects` says otherwise, with `gui` as its GUI and `extra` after it.
inline std::string windowXml(const std::string& type, const std::string& name, const std::string& gui,
                             const std::string& extra = "", const std::string& effects = "SH_MOMENTAL") {
    // The same effect name is used for both opening and closing.
    return "<window _type=\"" + type + "\" _name=\"" + name + "\" _typeOpen=\"" + effects + "\" _typeClose=\"" +
           effects + "\" _typePos=\"POS_IN_PIX\" _position=\"0 0\"><GUI>" + gui + "</GUI>" + extra + "</window>";
}

// A five-frame button numbered `id` at (x, y).
inline std::string button(int id, int x, int y) {
    return "<BUTTON5 ID=\"" + std::to_string(id) + "\" TEXTURE=\"button.png\"><POSITION>" + std::to_string(x) + " " +
           std::to_string(y) + "</POSITION></BUTTON5>";
}

// The text goes into the attribute as it is, so it must be valid inside double quotes.
inline std::string label(int id, const std::string& text, int x = 500, int y = 500) {
    return "<WLABEL ID=\"" + std::to_string(id) + "\" FONT=\"block.xml\" FONT_TEXTURE=\"block.png\" TEXT=\"" + text +
           "\"><POSITION>" + std::to_string(x) + " " + std::to_string(y) + "</POSITION></WLABEL>";
}

// The fade and the name entry that several flows go through.
inline const char* kFadeXml =
    R"(<window _type="G_WINDOW_SIMPLE" _name="Fade_Transition" _typeOpen="SH_FADE" _typeClose="SH_FADE"
        _timeShow="0.3" _typePos="POS_IN_PIX" _position="0 0" _layer="100"><GUI/></window>)";

// Line box 2 takes the name, buttons 3 and 4 sit below it, and label 5 carries the "taken" text.
inline std::string editBoxXml() {
    return windowXml("G_WINDOW_EDITBOX", "Players_EditBox",
                     "<LINEBOX ID=\"2\" TEXTURE=\"box.png\" FONT=\"block.xml\" FONT_TEXTURE=\"block.png\">"
                     "<POSITION>200 100</POSITION></LINEBOX>" +
                         button(3, 100, 200) + button(4, 200, 200) + label(5, "taken"),
                     "", "SH_MOMENTAL");
}

}  // namespace menus_test
