// Level play on a small, exactly known data root: solid-colour textures, the block font, the
// gameplay component files and levels drawn as rows of '#' (picture) and '.' (empty).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/property_map.h"
#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/text/font_list.h"
#include "game/play/gameplay.h"
#include "game/puzzle/pack_manager.h"
#include "kit/frame_clock.h"
#include "kit/gui_assets.h"
#include "kit/gui_stage.h"

namespace play_fixture {

// Solid colours of the fixture's textures: square.png is drawn in kInk, cross.png in kCross,
// block.png in kBlock and mistake.png in kMistake, so a drawn colour can be traced back to the
// texture it came from.
constexpr std::uint32_t kInk = 0xFF101010u;
constexpr std::uint32_t kCross = 0xFFC00000u;
constexpr std::uint32_t kBlock = 0xFF707070u;
constexpr std::uint32_t kClue = 0xFF00C000u;
constexpr std::uint32_t kMistake = 0xFFFF8000u;

// Levels are described by their rows, top row first. Each row is a string of '#' (picture) or '.'
// (empty), and every row should be as long as the first, because the column count is taken from
// row 0. cell is the element size in pixels, shift is used as shiftBlock on both axes, x and y
// place the grid, and bonuses is written as given.
struct LevelShape {
    std::vector<std::string> rows;
    int cell = 30;
    int shift = 0;
    float x = 600.0f;
    float y = 420.0f;
    unsigned bonuses = 0;
};

// Builds the level document from a shape. For the five rows of five in kLevel with the default
// cell of 30, this gives elSize '30 30' and grid '5 5'. With no rows, grid is written as '0 0'.
// Positions go through std::to_string(float), so 600 is written as "600.000000".
inline std::string levelXml(const LevelShape& shape) {
    const std::size_t columns = shape.rows.empty() ? 0 : shape.rows[0].size();
    const std::string cell = std::to_string(shape.cell);
    std::string xml = "<tessalune><level title='t'><settings elSize='" + cell + " " + cell + "' grid='" +
                      std::to_string(columns) + " " + std::to_string(shape.rows.size()) + "' block='5 5' shiftBlock='" +
                      std::to_string(shape.shift) + " " + std::to_string(shape.shift) + "' position='" +
                      std::to_string(shape.x) + " " + std::to_string(shape.y) + "' bonuses='" +
                      std::to_string(shape.bonuses) + "'>";
    // The block sprite spans 5 by 5 cells to match block='5 5'. With a cell of 30 that is 150 by
    // 150, the size of block.png.
    xml += "<block><FILE>block.png</FILE><HOT_SPOT>HS_UL</HOT_SPOT><SIZE>" + std::to_string(5 * shape.cell) + " " +
           std::to_string(5 * shape.cell) + "</SIZE></block>";
    xml += "<selection_yes><FILE>select.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><SIZE>" + cell + " " + cell +
           "</SIZE></selection_yes>";
    xml += "<selection_no><FILE>select.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><SIZE>" + cell + " " + cell +
           "</SIZE></selection_no></settings><gElements>";
    // Elements are written row by row and left to right, which is the order the grid is read back.
    // Only '#' becomes type 100; every other character, not just '.', becomes type 101.
    for (const std::string& row : shape.rows) {
        for (char c : row) xml += c == '#' ? "<e type='100'/>" : "<e type='101'/>";
    }
    return xml + "</gElements></level></tessalune>";
}

// What the game would be: plain fields, counters of what level play asked for.
class FakeHost : public KIGameplayHost {
public:
    // Every event level play raises on the host goes through this broadcaster.
    KEZ::KCBroadcaster broadcaster;
    bool player = true;
    // Starting values of the player's items. Tests change entries before loading components; the
    // keyboard test sets hint_start to 1 this way.
    std::map<std::string, int> items{{"error", 3}, {"hint_start", 0}, {"life", 5}};
    KCPropertyMap stats;
    int finishShown = 0;
    int lost = 0;
    int saves = 0;
    int won = 0;
    std::vector<std::string> windows;
    float playerMusic = 0.0f;          // the player's music gain
    std::vector<float> musicGains;     // every gain level play set on the music
    float jingleLength = 0.0f;         // seconds of "levelwin"
    const KEZ::KIStringTable* strings = nullptr;  // texts by key; without it a key shows itself

    KEZ::KCBroadcaster& events() override { return broadcaster; }
    bool hasPlayer() const override { return player; }
    // Uses find, not operator[], so the const lookup inserts nothing, and a name with no entry
    // reads as 0.
    int playerItem(const std::string& name) const override {
        const auto it = items.find(name);
        return it == items.end() ? 0 : it->second;
    }
    KCPropertyMap* statistics() override { return &stats; }
    // Adds the amount to the statistic's current value and stores the sum under the same key.
    void addStat(const std::string& key, int amount) override { stats.setInt(key, stats.find(key).asInt + amount); }
    void resetStat(const std::string& key) override { stats.setInt(key, 0); }
    bool crossFinished = false;  // the player's auto-cross option
    bool autoCross() const override { return crossFinished; }
    // Fixed at 5 whatever items["life"] holds.
    int lives() const override { return 5; }
    // No pack manager and no sound manager are offered, so level play gets nullptr from both.
    KCPackManager* packs() override { return nullptr; }
    GG_UNLOCK_RULES unlockRules() const override { return {}; }
    KCSoundManager* sounds() override { return nullptr; }
    float musicVolume() const override { return playerMusic; }
    void setMusicGain(float gain) override { musicGains.push_back(gain); }
    // Only "levelwin" has a length, taken from jingleLength; every other sound reports 0 seconds.
    float soundLength(const std::string& name) const override { return name == "levelwin" ? jingleLength : 0.0f; }
    void levelWon(bool) override { ++won; }
    void levelFinishShown(bool) override { ++finishShown; }
    void levelLost() override { ++lost; }
    void saveGame() override { ++saves; }
    std::string text(const std::string& key) const override {
        return strings != nullptr ? strings->lookup(key) : key;
    }
    // Records each window name asked for and reports success.
    bool showWindow(const std::string& name) override {
        windows.push_back(name);
        return true;
    }
    // Flash requests go into the same list with a "flash " prefix, so tests can tell a flash from
    // a plain show and see both in call order.
    bool flashWindow(const std::string& name) override {
        windows.push_back("flash " + name);
        return true;
    }
};

// The gameplay files of the fixture: every component, small and exactly placed.
inline void addComponents(kit::TextureRoot& textures) {
    // The block font's files are written here, but the font list is loaded from fonts.xml only
    // later, in SetUp.
    kit::addBlockFont(textures, "clue.xml", "clue.png");
    textures.addFile("fonts.xml", "<fonts><font name='clue' texture='clue.png' xml='clue.xml'/></fonts>");
    textures.addImage("block.png", 150, 150, kBlock);
    textures.addImage("select.png", 30, 30, 0x802080FFu);
    textures.addImage("square.png", 30, 30, kInk);
    textures.addImage("cross.png", 30, 30, kCross);
    textures.addImage("mistake.png", 30, 30, kMistake);
    textures.addImage("mark.png", 20, 20, 0xFFFF0000u);
    textures.addImage("lock.png", 20, 20, 0xFF0000FFu);
    textures.addImage("frame.png", 8, 8, 0xFF303030u);
    textures.addImage("button.png", 200, 40, 0xFF00FFFFu);
    textures.addImage("hint.png", 10, 10, 0xFFFFFF00u);
    // One file per component key; each name matches the one componentFiles maps the key to.
    textures.addFile("settings.xml", "<g><level sunime_one='2' sunime_bonus='7' max_hints='4'/></g>");
    textures.addFile("ambient.xml",
                     "<a><border><PANEL9 ID='1' TX_1_1='frame.png' TX_1_2='frame.png' TX_1_3='frame.png'"
                     " TX_2_1='frame.png' TX_2_3='frame.png' TX_3_1='frame.png' TX_3_2='frame.png'"
                     " TX_3_3='frame.png'/></border>"
                     "<up_ear size='60'/><left_ear size='80'/>"
                     "<highlight vertical='select.png' horisontal='select.png' shift='0 0'/>"
                     "<error_panel pos='30 30' grid='5 1' interval='4 0' ping='0.5'>"
                     "<sprite><FILE>mark.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><ANIMATION frames='1' fps='1' loop='false'/></sprite>"
                     "<sprite_lock><FILE>lock.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT></sprite_lock></error_panel>"
                     "<sunime fntName='clue' fntColor='FFFFFFFF' pos='40 80'/>"
                     "<clock fntName='clue' fntColor='FF00C000' fntHotSpot='HS_ML' pos='30 120'/>"
                     "<mistakes_left fntName='clue' fntColor='FF00C000' fntHotSpot='HS_ML' pos='30 150'/></a>");
    // Shared attributes of the left and top number panels, which differ only in the direction of
    // shift_first.
    const std::string panel = "font='clue' font_color='FF00C000' font_cross='FF006000' interval='12'";
    textures.addFile("numbers.xml", "<n><left " + panel + " shift_first='10 0'/><top " + panel + " shift_first='0 10'/></n>");
    textures.addFile("effects.xml",
                     "<e><animations>"
                     "<a name='square'><FILE>square.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><ANIMATION frames='1' fps='10' loop='false'/></a>"
                     "<a name='cross'><FILE>cross.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><ANIMATION frames='1' fps='10' loop='false'/></a>"
                     "<a name='mistake'><FILE>mistake.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><ANIMATION frames='1' fps='1' loop='false'/></a>"
                     "<a name='end_level'><FILE>hint.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><ANIMATION frames='2' fps='4' loop='false'/></a>"
                     "<a name='hint'><FILE>hint.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><POS>900 100</POS><ANIMATION frames='1' fps='1'/></a>"
                     "</animations><font_selected fntName='clue' fntColor='FFFFFFFF'/>"
                     "<settings><param key='open_delay' value='0.1'/><param key='end_level_time' value='1.5'/></settings>"
                     "<hint_fly deflection1='-50' deflection2='-20' speed='1000'/></e>");
    // An empty check_mode component; the keyboard test points the key at a real switch instead.
    textures.addFile("check_mode.xml", "<c/>");
    textures.addFile("hint_button.xml",
                     "<h speed='0.2'><button_sprite><FILE>button.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><POS>900 100</POS>"
                     "<SIZE>200 40</SIZE></button_sprite></h>");
    textures.addFile("pause_button.xml", "<p><BUTTON5 ID='1' TEXTURE='button.png'><POSITION>900 20</POSITION></BUTTON5></p>");
    textures.addFile("store_button.xml", "<s><BUTTON5 ID='1' TEXTURE='button.png'><POSITION>900 100</POSITION></BUTTON5></s>");
    textures.addFile("reset_selection.xml",
                     "<r time='0.1'><sprite><FILE>hint.png</FILE><HOT_SPOT>HS_MID</HOT_SPOT><POS>900 200</POS>"
                     "<SIZE>40 40</SIZE><ANIMATION frames='1' fps='1' loop='false'/></sprite></r>");
}

// Maps each component key to "<key>.xml", for example "effects" to "effects.xml", the files
// addComponents wrote. Callers can override single keys before loading.
inline KCPropertyMap componentFiles() {
    KCPropertyMap files;
    for (const char* key : {"settings", "effects", "numbers", "ambient", "check_mode", "hint_button", "pause_button",
                            "store_button", "reset_selection"}) {
        files.setString(key, std::string(key) + ".xml");
    }
    return files;
}

class PlayTest : public ::testing::Test {
protected:
    // The order matters: the stage must be ready before files are added, fonts must be loaded from
    // fonts.xml before components that name the 'clue' font, and gameplay is built on the host
    // before its components load.
    void SetUp() override {
        ASSERT_TRUE(stage.ready());
        addComponents(stage.textures);
        ASSERT_TRUE(KEZ::loadFontList("fonts.xml"));
        gameplay = std::make_unique<gcGameplay>(host);
        gameplay->loadComponents(componentFiles());
    }
    void TearDown() override {
        // The gameplay is destroyed before the font list is cleared.
        gameplay.reset();
        KEZ::clearFontList();
    }

    // Writes and starts a level; its graphics are prepared as the game would.
    bool start(const LevelShape& shape, const std::string& name = "level.xml") {
        // The level file is written first so loadLevel can find it. Graphics are prepared only
        // after a successful load; otherwise the method returns false and prepares nothing.
        stage.textures.addFile(name, levelXml(shape));
        if (!gameplay->loadLevel(name)) return false;
        gameplay->prepareGraphics();
        return true;
    }

    // The pointer from cellAt is dereferenced without a check, so column and row must lie inside
    // the loaded grid.
    gcElement& cell(int column, int row) { return *gameplay->process().cellAt(column, row); }

    // The pointer sits at the cell's position, truncated to int, with the given left and right
    // button states.
    GG_POINTER at(int column, int row, std::int8_t left = 0, std::int8_t right = 0) {
        const gcElement& c = cell(column, row);
        return {static_cast<int>(c.position.x), static_cast<int>(c.position.y), left, right};
    }

    // A press on one cell, a drag to another and the release, with the key states the input
    // layer reports (1 on the press frame, then held, -1 on release).
    void drag(int key, int c0, int r0, int c1, int r1) {
        const std::int8_t down = 1;
        // Key 1 sets the left button's state; any other key sets the right one.
        const auto pointer = [&](int c, int r, std::int8_t state) {
            GG_POINTER p = at(c, r);
            (key == 1 ? p.left : p.right) = state;
            return p;
        };
        // A move with no button pressed comes first, so the press happens over the starting cell.
        gameplay->pointerMoved(pointer(c0, r0, 0));
        gameplay->buttonDown(key, pointer(c0, r0, down));
        // dc and dr are -1, 0 or 1. For drag(1, 2, 0, 3, 0), dc is 1 and dr is 0: one held move to
        // (3, 0), then the release there. Both axes step together, so the end cell must share the
        // start's row or column or lie on its exact diagonal for the loop to reach it.
        const int dc = (c1 > c0) - (c1 < c0);
        const int dr = (r1 > r0) - (r1 < r0);
        for (int c = c0, r = r0; c != c1 || r != r1;) {
            c += dc;
            r += dr;
            gameplay->pointerMoved(pointer(c, r, 2));
        }
        gameplay->buttonUp(key, pointer(c1, r1, -1));
    }

    // Start and end are the same cell, so the loop never runs: a move, a press and a release on
    // one cell.
    void click(int key, int column, int row) { drag(key, column, row, column, row); }

    // Frames until every scheduled opening has fired.
    void settle(float seconds = 1.0f) {
        // Each frame passes the clock's delta to update. The default second covers open_delay, and
        // hint flights need the longer 3 seconds the tests pass.
        clock.runFor(seconds, [&] { gameplay->update(clock.delta()); });
    }

    // Members are destroyed in reverse order, so gameplay goes before the host it refers to, and
    // the stage goes last.
    kit::GuiStage stage;
    kit::FrameClock clock;
    FakeHost host;
    std::unique_ptr<gcGameplay> gameplay;
};

}  // namespace play_fixture
