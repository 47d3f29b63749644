/*
 * Drives a KCWindowManager frame by frame with pointer input built by hand. The tests check how
 * windows built from XML stack by layer, pass on or keep clicks, run their show and hide effects,
 * and release their graphics. The fixture creates windows through a factory that makes only
 * CountingWindow for G_WINDOW_SIMPLE, and it keeps every parsed document for the whole test. It
 * also sends each manager event string into a list in order. TestButton gives a window a clickable
 * square with no textures, so a click is a pointer move, a press and a release, each passed
 * through the manager. Frames advance through a frame clock that calls manager.update once per
 * frame.
 */
#include "engine/gui/windows/window_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/pages/pages.h"
#include "engine/gui/pages/pages_item.h"
#include "engine/gui/text/string_table.h"
#include "engine/gui/windows/window_simple.h"
#include "engine/gui/widgets/wlabel.h"
#include "engine/platform/input.h"
#include "kit/frame_clock.h"

namespace {

using namespace KEZ;

// A clickable square without textures: enter / press / click like a button.
class TestButton : public KC_GUI_OBJECT {
public:
    // x and y are the square's local position, and size is its side length. inside() tests the
    // pointer against the flattened transform, so a button inside a moved window follows the
    // window.
    TestButton(std::int32_t number, float x, float y, float size) : KC_GUI_OBJECT(number), size_(size) {
        transform->posX = x;
        transform->posY = y;
    }
    // Reports only when the pointer crosses the square's edge: code 3 on the move that enters and
    // code 4 on the move that leaves. Moves that stay inside or stay outside report nothing.
    // Leaving also drops a press, so a later release outside gives no code 8.
    KS_GUI_EVENT* onPointerMove() override {
        eventCode = 0;
        const bool in = inside();
        if (in && !over_) {
            over_ = true;
            return report(3);
        }
        if (!in && over_) {
            over_ = false;
            pressed_ = false;
            return report(4);
        }
        return nullptr;
    }
    // A press counts only while the pointer is over the square and button 1 went down in this
    // input step. It arms pressed_ for the release.
    KS_GUI_EVENT* onButtonDown() override {
        eventCode = 0;
        if (over_ && gInput->wentDown(1)) {
            pressed_ = true;
            return report(7);
        }
        return nullptr;
    }
    // Reports code 8 only for a release of button 1 after a press taken here, with no leave in
    // between. A release alone, whose press went to another window, reports nothing.
    KS_GUI_EVENT* onButtonUp() override {
        eventCode = 0;
        if (pressed_ && gInput->wentUp(1)) {
            pressed_ = false;
            return report(8);
        }
        return nullptr;
    }

private:
    // Bounds are half-open. A 50-pixel square at (0, 0) holds x from 0 up to but not including 50,
    // so squares that touch never both claim a point.
    bool inside() const {
        const KCTransform w = transform->flattened();
        return w.posX <= pointerX && pointerX < w.posX + size_ && w.posY <= pointerY && pointerY < w.posY + size_;
    }
    float size_;
    bool over_ = false;
    bool pressed_ = false;
};

// A simple window that records every clicked object number in order and counts its graphics
// releases, so tests can see what reached it.
class CountingWindow : public KCWindow_Simple {
public:
    std::vector<std::int32_t> clicks;
    int graphicsReleased = 0;
    KCWindowManager* opener = nullptr;  // when set, a click shows "child"
    // The click is recorded before any show. With opener set, the show happens while the manager
    // is still walking its windows for input, which WindowsShownDuringAWalkJoinAfterIt depends on.
    void onClick(std::int32_t object) override {
        clicks.push_back(object);
        if (opener != nullptr) opener->show("child");
    }
    void onGraphicsReleased() override { ++graphicsReleased; }
};

// The manager calls this for each window element. Only _type G_WINDOW_SIMPLE makes a window; any
// other type returns nullptr, which createFromElement passes back to the caller. The description
// is loaded first, and computePositions runs after it.
std::unique_ptr<KCWindow> makeWindow(std::uintptr_t, const pugi::xml_node& element) {
    std::unique_ptr<KCWindow> window;
    const std::string type = element.attribute("_type").value();
    if (type == "G_WINDOW_SIMPLE") window = std::make_unique<CountingWindow>();
    if (!window) return nullptr;
    window->loadDescription(element);
    window->computePositions();
    return window;
}

class WindowsTest : public ::testing::Test {
protected:
    kit::FrameClock clock;
    KCInput input;
    KCWindowManager manager;
    std::vector<std::string> events;
    std::vector<std::unique_ptr<pugi::xml_document>> documents;

    // The hook's user word is the address of events. Every manager event, such as open.name,
    // click.name.number or close.name, is appended to that list in the order it happens.
    void SetUp() override {
        manager.factory = &makeWindow;
        manager.eventHook.user = reinterpret_cast<std::uintptr_t>(&events);
        manager.eventHook.function = [](std::uintptr_t user, const std::string& event) {
            reinterpret_cast<std::vector<std::string>*>(user)->push_back(event);
        };
    }

    // Parses xml into a document that stays in documents and builds a window from its root
    // element. A parse that fails is reported as a failed expectation, but createFromElement is
    // still called with an empty node.
    KCWindow* add(const std::string& xml) {
        documents.push_back(std::make_unique<pugi::xml_document>());
        EXPECT_TRUE(documents.back()->load_string(xml.c_str()));
        return manager.createFromElement(documents.back()->first_child());
    }

    // Makes a simple window that opens and closes at once, placed at pixel (0, 0). extra adds
    // attributes such as layer or _modal. The static_cast holds because the factory makes only
    // CountingWindow for this type.
    CountingWindow* simple(const std::string& name, const std::string& extra = "") {
        return static_cast<CountingWindow*>(
            add("<w _type=\"G_WINDOW_SIMPLE\" _name=\"" + name + "\" _typeOpen=\"SH_MOMENTAL\" "
                "_typeClose=\"SH_MOMENTAL\" _typePos=\"POS_IN_PIX\" _position=\"0 0\" " + extra + "/>"));
    }

    // Adds a 50 by 50 TestButton with the given number at (x, y) inside the window, then rebuilds
    // the GUI's levels.
    static void addButton(KCWindow& window, std::int32_t number, float x, float y) {
        window.gui->root->attach(std::make_unique<TestButton>(number, x, y, 50.0f));
        window.gui->rebuildLevels();
    }

    // Each frame calls manager.update once. By the move-down test, 15 frames are about a quarter
    // of a second, so one frame is about 1/60 s.
    void frames(int n) { clock.run(n, [&] { manager.update(); }); }

    // A full click at window-independent screen pixels, through the manager as the game does.
    bool click(int x, int y) {
        // ageKeys starts a new input step before the move and again before the release, so the
        // press and the release fall in different steps.
        input.ageKeys();
        input.pointerMoved(x, y);
        manager.pointerMove();
        input.buttonDown(1);
        manager.buttonDown(1);
        input.ageKeys();
        input.buttonUp(1);
        // The result is the release's: true when some window took it, and false when it passed
        // through every window, as in click(500, 500).
        return manager.buttonUp(1);
    }

    // Window names in manager.shown order, which the tests read as the top window first.
    std::vector<std::string> shownNames() const {
        std::vector<std::string> names;
        for (const KCWindow* w : manager.shown) names.push_back(w->name);
        return names;
    }
};

// A higher layer goes on top. Among equal layers the window shown later goes higher: third and low
// are both on layer 0, and third was shown later. Open events still follow call order.
TEST_F(WindowsTest, LayersOrderTheStack) {
    simple("low", "layer=\"0\"");
    simple("high", "_layer=\"5\" layer=\"9\"");  // "_layer" wins
    simple("third", "layer=\"0\"");
    manager.show("low");
    manager.show("high");
    manager.show("third");
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"high", "third", "low"}));
    EXPECT_EQ(events, (std::vector<std::string>{"open.low", "open.high", "open.third"}));
}

TEST_F(WindowsTest, ModalWindowTakesEveryClickUntilRemoved) {
    CountingWindow* below = simple("below");
    addButton(*below, 7, 100, 100);
    CountingWindow* dialog = simple("dialog", "_modal=\"true\"");
    manager.show("below");
    frames(1);
    EXPECT_TRUE(click(110, 110));
    EXPECT_EQ(below->clicks, std::vector<std::int32_t>{7});
    EXPECT_EQ(events.back(), "click.below.7");

    manager.show("dialog");
    frames(1);
    // One update after the modal dialog is shown, every window below it is inactive and the dialog
    // is active.
    EXPECT_EQ(below->active, 0);
    EXPECT_EQ(dialog->active, 1);
    EXPECT_TRUE(click(110, 110));  // handled by the modal window, never reaches "below"
    EXPECT_EQ(below->clicks.size(), 1u);

    manager.hide("dialog");
    frames(1);  // the momentary hide ends and the dialog leaves the stack in the same update
    EXPECT_EQ(events.back(), "close.dialog");
    // Once the modal window has left the stack, below is active again and takes clicks.
    EXPECT_EQ(below->active, 1);
    EXPECT_TRUE(click(110, 110));
    EXPECT_EQ(below->clicks.size(), 2u);
}

// A non-modal window on top with no button under the pointer lets the click through to below. A
// click that hits no button in any window returns false.
TEST_F(WindowsTest, UnhandledClickFallsThroughNonModalWindows) {
    CountingWindow* below = simple("below");
    addButton(*below, 2, 0, 0);
    simple("top");
    manager.show("below");
    manager.show("top");
    frames(1);
    EXPECT_TRUE(click(10, 10));
    EXPECT_EQ(events.back(), "click.below.2");
    EXPECT_FALSE(click(500, 500));
}

TEST_F(WindowsTest, MoveDownStartsAboveTheScreenAndRestsInHalfASecond) {
    KCWindow* w = add("<w _type=\"G_WINDOW_SIMPLE\" _name=\"drop\" _typeOpen=\"SH_MOVE_DOWN\"/>");
    // With no _typePos the window rests at the centre (512, 384) of a 1024 by 768 screen.
    // SH_MOVE_DOWN starts it one screen height up: 384 - 768 = -384.
    EXPECT_FLOAT_EQ(w->transform.posY, -384.0f);
    manager.show("drop");
    EXPECT_EQ(w->busy, 1);
    frames(15);  // about a quarter of a second: about half way down
    // 768 pixels over 30 frames is 25.6 per frame. The first update starts the move, so 14 moving
    // frames give -384 + 358.4 = -25.6. The tolerance covers about one frame either way.
    EXPECT_NEAR(w->transform.posY, -25.6f, 26.0f);
    // 31 frames in all, one more than the 30-frame half second, so the move has ended at the
    // resting position.
    frames(16);
    EXPECT_FLOAT_EQ(w->transform.posY, 384.0f);
    EXPECT_FLOAT_EQ(w->transform.posX, 512.0f);
    frames(1);
    // busy clears only on the update after the window comes to rest.
    EXPECT_EQ(w->busy, 0);
}

TEST_F(WindowsTest, BusyWindowsTakeNoInput) {
    // With a one-second fade-in the window is busy from the moment it is shown. It answers
    // kStopOrBusy itself, yet the manager reports the press as not taken so that windows below can
    // use it. After 61 frames, a second plus one, it takes clicks.
    KCWindow* w = add("<w _type=\"G_WINDOW_SIMPLE\" _name=\"slow\" _typeOpen=\"SH_FADE\" _timeShow=\"1\" "
                      "_typePos=\"POS_IN_PIX\" _position=\"0 0\"/>");
    addButton(*w, 1, 0, 0);
    manager.show("slow");
    EXPECT_EQ(w->onButtonDown(1), KCResult::kStopOrBusy);
    EXPECT_FALSE(manager.buttonDown(1));  // not taken, and passed on to the windows below
    EXPECT_FALSE(click(10, 10));
    frames(61);
    EXPECT_TRUE(click(10, 10));
}

// No click is lost because another window fades: a window on its way in or out never takes a
// press from the windows below while letting its release through (the release alone is no
// click). One leaving lets everything through, modal or not; a modal one arriving keeps both
// halves of the click.
TEST_F(WindowsTest, AFadingWindowNeverSplitsAClickOfTheWindowsBelow) {
    CountingWindow* below = simple("below");
    addButton(*below, 7, 100, 100);
    // layer 9 puts this fading window above below, which has the default layer.
    KCWindow* fade = add("<w _type=\"G_WINDOW_SIMPLE\" _name=\"fade\" _typeOpen=\"SH_FADE\" _typeClose=\"SH_FADE\" "
                         "_timeShow=\"1\" _typePos=\"POS_IN_PIX\" _position=\"0 0\" layer=\"9\"/>");
    KCWindow* dialog = add("<w _type=\"G_WINDOW_SIMPLE\" _name=\"dialog\" _typeOpen=\"SH_FADE\" _typeClose=\"SH_FADE\" "
                           "_timeShow=\"1\" _modal=\"true\" _typePos=\"POS_IN_PIX\" _position=\"0 0\"/>");
    manager.show("below");
    frames(1);

    manager.show("fade");  // a non-modal window fading in above
    ASSERT_EQ(fade->busy, 1);
    // While fade is still arriving, both the press and the release reach below, so the click
    // counts there.
    EXPECT_TRUE(click(110, 110));
    EXPECT_EQ(below->clicks, std::vector<std::int32_t>{7});
    // 70 frames complete the one-second fade-in, so the hide then starts a real fade-out, still
    // busy 5 frames later.
    frames(70);
    manager.hide("fade");  // ... and fading out
    frames(5);
    ASSERT_EQ(fade->busy, 1);
    EXPECT_TRUE(click(110, 110));
    EXPECT_EQ(below->clicks.size(), 2u);

    manager.show("dialog");  // a modal dialog fading in keeps the whole click
    frames(5);
    // The arriving modal dialog takes both halves of the click. below counts nothing, but click
    // still returns true.
    EXPECT_TRUE(click(110, 110));
    EXPECT_EQ(below->clicks.size(), 2u);
    frames(70);
    manager.hide("dialog");  // and lets it through while it fades out
    frames(5);
    ASSERT_EQ(dialog->busy, 1);
    // A modal dialog that is leaving lets the whole click through to below.
    EXPECT_TRUE(click(110, 110));
    EXPECT_EQ(below->clicks.size(), 3u);

    // A press taken by an arriving modal dialog and a release after it rested: no click.
    manager.show("dialog");
    frames(70);  // the previous hide ends, the dialog opens again and rests
    manager.hide("dialog", true);
    frames(2);
    manager.show("dialog");
    input.ageKeys();
    input.pointerMoved(110, 110);
    manager.pointerMove();
    input.buttonDown(1);
    // The arriving dialog takes the press and is then hidden before the release. The release alone
    // reaches below, whose TestButton was never pressed, so buttonUp returns false and the count
    // stays at 3.
    EXPECT_TRUE(manager.buttonDown(1));
    manager.hide("dialog", true);
    frames(2);
    input.ageKeys();
    input.buttonUp(1);
    EXPECT_FALSE(manager.buttonUp(1));
    EXPECT_EQ(below->clicks.size(), 3u);
}

// A dialog opened from a window comes above it, whatever their layers: by a click, and by a
// key that presses the button.
TEST_F(WindowsTest, ADialogOpenedFromAWindowComesAboveIt) {
    // pause opens child from its own button. child is on layer 20, lower than both pause at 30 and
    // bar at 25.
    CountingWindow* pause = simple("pause", "_modal=\"true\" layer=\"30\"");
    pause->opener = &manager;
    addButton(*pause, 4, 0, 0);
    simple("child", "_modal=\"true\" layer=\"20\"");
    simple("bar", "layer=\"25\"");
    manager.show("bar");
    manager.show("pause");
    frames(1);
    EXPECT_TRUE(click(10, 10));
    // Opened from pause, child goes on top despite its lower layer. Being modal, it makes pause
    // inactive.
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"child", "pause", "bar"}));
    EXPECT_EQ(manager.find("child")->active, 1);
    EXPECT_EQ(pause->active, 0);

    manager.hide("child");
    frames(2);
    // press triggers button 4 of pause as a key would, and the stacking matches the click case.
    manager.press(*pause, 4);
    frames(1);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"child", "pause", "bar"}));

    // Opened on its own, the same window keeps its layer.
    manager.hide("child");
    manager.hide("pause");
    frames(3);
    manager.show("pause");
    manager.show("child");
    // Shown on its own, child falls back to layer 20, below bar's 25, so it ends at the bottom.
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"pause", "bar", "child"}));
}

// A show time that is not a finite, non-negative number opens the window at once instead of
// leaving it busy for ever.
TEST_F(WindowsTest, UnreadableShowTimesOpenAtOnce) {
    // None of these values is finite and non-negative; 1e999 is outside float range. Each round
    // uses its own window name, so windows from earlier rounds do not collide.
    for (const char* time : {"inf", "nan", "-2", "1e999"}) {
        const std::string name = std::string("fade ") + time;
        KCWindow* w = add("<w _type=\"G_WINDOW_SIMPLE\" _name=\"" + name + "\" _typeOpen=\"SH_FADE\" _timeShow=\"" +
                          time + "\" _delayShow=\"" + time + "\" _typePos=\"POS_IN_PIX\" _position=\"0 0\"/>");
        EXPECT_EQ(w->timeShow, 0.0f) << time;
        EXPECT_EQ(w->delayShow, 0.0f) << time;
        manager.show(name);
        frames(2);
        EXPECT_EQ(w->busy, 0) << time;
        manager.hide(name, true);
    }
}

TEST_F(WindowsTest, MomentalWindowIgnoresShowTimeAndWaitsForItsDelay) {
    KCWindow* w = add("<w _type=\"G_WINDOW_SIMPLE\" _name=\"pop\" _typeOpen=\"SH_MOMENTAL\" _timeShow=\"3\" "
                      "_delayShow=\"0.5\" _typePos=\"POS_IN_PIX\" _position=\"100 200\"/>");
    // A momentary window's show time becomes its delay, 0.5, and _timeShow 3 is ignored.
    EXPECT_FLOAT_EQ(w->timeShow, 0.5f);
    manager.show("pop");
    frames(1);
    EXPECT_FLOAT_EQ(w->transform.posX, -1000.0f);  // parked off screen during the delay
    // 31 frames in all cover the 0.5 s delay of about 30 frames. After that the window sits at its
    // pixel position (100, 200).
    frames(30);
    EXPECT_FLOAT_EQ(w->transform.posX, 100.0f);
    EXPECT_FLOAT_EQ(w->transform.posY, 200.0f);
    frames(1);
    // busy clears on the following update.
    EXPECT_EQ(w->busy, 0);
}

// releaseGraphics during a fade-out is held back. loaded stays 1 and releasePending is set. The
// release and onGraphicsReleased then run once the fade ends, together with the close event.
TEST_F(WindowsTest, GraphicsReleaseWaitsForTheFadeOut) {
    auto* w = static_cast<CountingWindow*>(
        add("<w _type=\"G_WINDOW_SIMPLE\" _name=\"fade\" _typeOpen=\"SH_MOMENTAL\" _typeClose=\"SH_FADE\"/>"));
    manager.show("fade");
    frames(2);
    ASSERT_EQ(w->loaded, 1);
    manager.hide("fade");
    manager.releaseGraphics("fade");
    EXPECT_EQ(w->loaded, 1);
    EXPECT_EQ(w->releasePending, 1);
    frames(40);
    EXPECT_EQ(w->loaded, 0);
    EXPECT_EQ(w->graphicsReleased, 1);
    EXPECT_EQ(events.back(), "close.fade");
}

TEST_F(WindowsTest, WindowsShownDuringAWalkJoinAfterIt) {
    CountingWindow* parent = simple("parent");
    parent->opener = &manager;
    addButton(*parent, 4, 0, 0);
    simple("child");
    manager.show("parent");
    frames(1);
    EXPECT_TRUE(click(10, 10));
    // child goes above parent because it was shown later on the same layer.
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"child", "parent"}));
    // The click is reported during the walk; the child joins the stack when the walk ends.
    EXPECT_EQ(events, (std::vector<std::string>{"open.parent", "click.parent.4", "open.child"}));
}

// enqueue shows the first window at once and holds the rest. The next one appears after the one
// before it has closed, here within 3 frames of the hide.
TEST_F(WindowsTest, QueuedWindowsFollowEachOther) {
    simple("first");
    simple("second");
    manager.enqueue("first");
    manager.enqueue("second");
    EXPECT_EQ(shownNames(), std::vector<std::string>{"first"});
    frames(1);
    manager.hide("first");
    frames(3);
    EXPECT_EQ(shownNames(), std::vector<std::string>{"second"});
}

// show returns nullptr for an unknown name. For a window already shown it returns the same window
// without adding it twice. createFromElement returns nullptr for a type the factory rejects.
TEST_F(WindowsTest, UnknownNamesAndOpenWindows) {
    EXPECT_EQ(manager.show("nothing"), nullptr);
    CountingWindow* w = simple("once");
    EXPECT_EQ(manager.show("once"), w);
    EXPECT_EQ(manager.show("once"), w);
    EXPECT_EQ(manager.shown.size(), 1u);
    EXPECT_EQ(add("<w _type=\"NOBODY_KNOWS\"/>"), nullptr);
}

TEST_F(WindowsTest, DeclaredBotsRunAtEachOpen) {
    // The bots child is read when the window is created. Its move bot drives object 3 from x 0 to
    // x 100 over one second.
    KCWindow* w = add(
        "<w _type=\"G_WINDOW_SIMPLE\" _name=\"anim\" _typeOpen=\"SH_MOMENTAL\" _typeClose=\"SH_MOMENTAL\">"
        "<bots><bot><param key=\"type\" value=\"move\"/><param key=\"gui\" value=\"3\"/>"
        "<param key=\"time\" value=\"1\"/><param key=\"position_begin\" value=\"0 0 0\"/>"
        "<param key=\"position_end\" value=\"100 0 0\"/></bot></bots></w>");
    addButton(*w, 3, 0, 0);
    manager.show("anim");
    // 61 frames are one second plus the frame that starts the bot.
    frames(61);
    KC_GUI_OBJECT* moved = w->gui->root->findChild(3);
    EXPECT_FLOAT_EQ(moved->transform->posX, 100.0f);
    manager.hide("anim");
    frames(3);
    // Showing the window again restarts the bot from x 0 instead of leaving object 3 at 100.
    manager.show("anim");
    frames(1);
    EXPECT_LT(moved->transform->posX, 10.0f);  // started again from the beginning
}

// Looks keys up in a two-row table; other keys come back unchanged.
class TwoRows final : public KIStringTable {
public:
    std::string lookup(const std::string& key) const override {
        if (key == "menu_title") return "Men\xC3\xBC";
        if (key == "menu_play") return "Play";
        return key;
    }
};

// Label TEXT keys are looked up through manager.strings when the window is built, nested labels
// included. A key with no row stays as written.
TEST_F(WindowsTest, LabelKeysAreTranslatedWhenTheWindowIsCreated) {
    TwoRows strings;
    manager.strings = &strings;
    KCWindow* w = add(R"(<w _type="G_WINDOW_SIMPLE" _name="menu"><GUI>
        <WLABEL ID="1" FONT="f.xml" FONT_TEXTURE="f.png" TEXT="menu_title"/>
        <PANEL ID="2" TEXTURE="p.png"><CONTEXT>
            <WLABEL ID="3" FONT="f.xml" FONT_TEXTURE="f.png" TEXT="menu_play"/>
            <WLABEL ID="4" FONT="f.xml" FONT_TEXTURE="f.png" TEXT="no_row"/>
        </CONTEXT></PANEL></GUI></w>)");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gui->root->findChildAs<KC_GUI_WLABEL>(1)->text, u"Men\u00FC");
    EXPECT_EQ(w->gui->root->findChildAs<KC_GUI_WLABEL>(3)->text, u"Play");
    EXPECT_EQ(w->gui->root->findChildAs<KC_GUI_WLABEL>(4)->text, u"no_row");

    pugi::xml_document item;
    ASSERT_TRUE(item.load_string(R"(<item size="10 10"><GUI>
        <WLABEL ID="1" FONT="f.xml" FONT_TEXTURE="f.png" TEXT="menu_play"/></GUI></item>)"));
    // KCPagesItem takes the table as its third argument and translates with it. Without the table
    // the key text is kept.
    const KCPagesItem translated(item.first_child(), 0, &strings);
    EXPECT_EQ(translated.gui->root->findChildAs<KC_GUI_WLABEL>(1)->text, u"Play");
    const KCPagesItem keys(item.first_child(), 1);
    EXPECT_EQ(keys.gui->root->findChildAs<KC_GUI_WLABEL>(1)->text, u"menu_play");
}

TEST_F(WindowsTest, BackgroundColourFadesInAndOut) {
    // START_COLOR and END_COLOR pack the first of their four numbers into the top byte, so 160 0 0
    // 0 becomes 0xA0000000.
    KCWindow* w = add(R"(<w _type="G_WINDOW_SIMPLE" _name="dim" _typeOpen="SH_FADE" _typeClose="SH_FADE">
        <background START_COLOR="0 0 0 0" END_COLOR="160 0 0 0" SIZE="1024 768">shade.png</background></w>)");
    ASSERT_NE(w->background, nullptr);
    EXPECT_EQ(w->background->file, "shade.png");
    EXPECT_EQ(w->startColor, 0x00000000u);
    EXPECT_EQ(w->endColor, 0xA0000000u);
    EXPECT_FLOAT_EQ(w->background->transform().posX, 512.0f);  // centred on the screen
    manager.show("dim");
    // At show the vertex colour equals the start colour. It reaches the end colour over the
    // fade-in and returns to the start colour over the fade-out.
    EXPECT_EQ(w->background->mesh.vertices[0].colour, 0x00000000u);
    frames(32);
    EXPECT_EQ(w->background->mesh.vertices[0].colour, 0xA0000000u);
    manager.hide("dim");
    frames(32);
    EXPECT_EQ(w->background->mesh.vertices[0].colour, 0x00000000u);
    EXPECT_EQ(events.back(), "close.dim");
}

TEST_F(WindowsTest, EveryReopenStartsFromTheShowState) {
    // For each show kind, a window that has faded out fully and is shown again must rest at full
    // alpha and take clicks, so nothing from the fade-out carries into the reopen.
    for (const char* kind : {"SH_MOMENTAL", "SH_MOVE_UP", "SH_FADE"}) {
        SCOPED_TRACE(kind);
        const std::string name = std::string("again_") + kind;
        KCWindow* w = add("<w _type=\"G_WINDOW_SIMPLE\" _name=\"" + name + "\" _typeOpen=\"" + kind +
                          "\" _typeClose=\"SH_FADE\" _typePos=\"POS_IN_PIX\" _position=\"0 0\"/>");
        addButton(*w, 1, 0, 0);
        manager.show(name);
        frames(40);
        manager.hide(name);
        frames(40);
        ASSERT_TRUE(shownNames().empty());
        manager.show(name);
        frames(40);
        EXPECT_FLOAT_EQ(w->gui->root->findChild(1)->alpha, 1.0f);
        EXPECT_TRUE(click(10, 10));
        manager.hide(name, true);
        frames(2);
    }
}

TEST_F(WindowsTest, ClosingDuringTheShowEffectCancelsItAndShowingAgainReopens) {
    // Hiding during the fade-in cancels it. onOpenedHook never fires, the fade-out starts from the
    // alpha already reached, and the close event is sent once.
    KCWindow* w = add("<w _type=\"G_WINDOW_SIMPLE\" _name=\"slow\" _typeOpen=\"SH_FADE\" _timeShow=\"1\" "
                      "_typeClose=\"SH_FADE\" _timeHide=\"1\" _typePos=\"POS_IN_PIX\" _position=\"0 0\"/>");
    addButton(*w, 1, 0, 0);
    int opened = 0;
    w->onOpenedHook.user = reinterpret_cast<std::uintptr_t>(&opened);
    w->onOpenedHook.function = [](std::uintptr_t user) { ++*reinterpret_cast<int*>(user); };

    manager.show("slow");
    frames(10);
    const float reached = w->gui->root->findChild(1)->alpha;
    ASSERT_LT(reached, 0.5f);
    manager.hide("slow");
    frames(2);  // the fade-out bot starts, then runs
    EXPECT_LE(w->gui->root->findChild(1)->alpha, reached);  // fades out from where it was
    frames(53);  // past the moment the show effect would have ended
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(w->busy, 1);
    EXPECT_FALSE(click(10, 10));  // a leaving window takes no input
    frames(10);
    EXPECT_EQ(events.back(), "close.slow");
    EXPECT_EQ(std::count(events.begin(), events.end(), "close.slow"), 1);
}

// A window shown again while it fades out finishes leaving, then opens afresh: it never
// jumps to transparent half-way, its open steps run once for each opening, its closed step
// once for each closing, and a release of its graphics asked for meanwhile is not lost.
TEST_F(WindowsTest, AWindowShownAgainWhileLeavingLeavesThenComesBack) {
    // Steps counts the open, close and release steps. It is built by hand with _type X, which the
    // factory would reject, and is added straight to the manager's registry with manager set.
    class Steps : public KCWindow_Simple {
    public:
        int openBegins = 0, closes = 0, releases = 0;
        void onOpenBegin() override { ++openBegins; }
        void onClosed() override { ++closes; }
        void onGraphicsReleased() override { ++releases; }
    };
    documents.push_back(std::make_unique<pugi::xml_document>());
    ASSERT_TRUE(documents.back()->load_string(
        "<w _type=\"X\" _name=\"dialog\" _typeOpen=\"SH_FADE\" _typeClose=\"SH_FADE\" _timeShow=\"0.3\" "
        "_typePos=\"POS_IN_PIX\" _position=\"0 0\"/>"));
    auto owned = std::make_unique<Steps>();
    Steps* w = owned.get();
    w->loadDescription(documents.back()->first_child());
    w->computePositions();
    w->manager = &manager;
    manager.registry.push_back(std::move(owned));
    addButton(*w, 1, 0, 0);

    manager.show("dialog");
    frames(30);
    ASSERT_EQ(w->busy, 0);
    manager.hide("dialog");
    frames(6);
    manager.releaseGraphics("dialog");
    const float leaving = w->gui->root->findChild(1)->alpha;
    // Six frames into the fade-out, alpha is still above 0.2, so a jump to transparent would show
    // up.
    ASSERT_GT(leaving, 0.2f);
    EXPECT_EQ(manager.show("dialog"), w);
    EXPECT_EQ(w->openBegins, 1);  // not yet: it is still leaving
    float last = leaving;
    bool jumped = false;
    int frame = 0;
    // Checks every frame until the close step, up to 60 frames. Any rise in alpha before the close
    // counts as a jump.
    while (w->closes == 0 && frame++ < 60) {
        frames(1);
        const float now = w->gui->root->findChild(1)->alpha;
        if (w->closes == 0 && now > last + 1e-4f) jumped = true;  // it only fades down
        last = now;
    }
    EXPECT_FALSE(jumped);
    EXPECT_EQ(w->closes, 1);
    EXPECT_EQ(w->releases, 1);  // the release asked for while it faded
    // 40 frames are enough to reopen and complete the 0.3 s fade-in, about 18 frames.
    frames(40);
    EXPECT_EQ(w->openBegins, 2);
    EXPECT_EQ(w->isOpen, 1);
    EXPECT_EQ(w->busy, 0);
    EXPECT_EQ(w->loaded, 1);  // released when it left, loaded again to open
    EXPECT_EQ(std::count(events.begin(), events.end(), "close.dialog"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "open.dialog"), 2);
    EXPECT_FLOAT_EQ(w->gui->root->findChild(1)->alpha, 1.0f);
    EXPECT_TRUE(click(10, 10));

    // Shown and hidden again while leaving: it stays closed.
    manager.hide("dialog");
    frames(3);
    manager.show("dialog");
    // A show and then a hide during the fade-out cancel each other, so the window closes and stays
    // closed.
    manager.hide("dialog");
    frames(40);
    EXPECT_TRUE(shownNames().empty());
}

TEST_F(WindowsTest, ALowModalWindowLeavesHigherLayersActive) {
    // A modal window makes only the windows below it inactive. top, on layer 5 above the modal
    // dialog on the default layer, stays active and gets the click.
    CountingWindow* top = simple("top", "layer=\"5\"");
    addButton(*top, 1, 0, 0);
    simple("dialog", "_modal=\"true\"");
    simple("below");
    manager.show("below");
    manager.show("top");
    manager.show("dialog");
    frames(1);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"top", "dialog", "below"}));
    EXPECT_EQ(top->active, 1);
    EXPECT_EQ(manager.find("dialog")->active, 1);
    EXPECT_EQ(manager.find("below")->active, 0);
    EXPECT_TRUE(click(10, 10));
    EXPECT_EQ(top->clicks, std::vector<std::int32_t>{1});
}

TEST_F(WindowsTest, PageListsFadeWithTheirWindow) {
    // A KCPages pushed onto the window's bots fades with it. Its label's alpha is 0 at show,
    // part-way at 30 of 60 frames and full after 70, then falls again during the fade-out.
    KCWindow* w = add("<w _type=\"G_WINDOW_SIMPLE\" _name=\"list\" _typeOpen=\"SH_FADE\" _timeShow=\"1\" "
                      "_typeClose=\"SH_FADE\" _timeHide=\"1\"/>");
    pugi::xml_document description;
    ASSERT_TRUE(description.load_string(R"(<pages cols="2" rows="1"><item size="10 10"><GUI>
        <WLABEL ID="1" FONT="f.xml" FONT_TEXTURE="f.png" TEXT="x"/></GUI></item></pages>)"));
    auto pages = std::make_unique<KCPages>();
    pages->load(description.document_element());
    KC_GUI_OBJECT* label = pages->at(0)->gui->root->findChild(1);
    ASSERT_NE(label, nullptr);
    w->bots.push(std::move(pages));
    manager.show("list");
    EXPECT_FLOAT_EQ(label->alpha, 0.0f);
    frames(30);
    EXPECT_GT(label->alpha, 0.2f);
    EXPECT_LT(label->alpha, 0.8f);
    frames(40);
    EXPECT_FLOAT_EQ(label->alpha, 1.0f);
    manager.hide("list");
    frames(30);
    EXPECT_LT(label->alpha, 0.8f);
}

}  // namespace
