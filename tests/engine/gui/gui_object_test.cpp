// Dispatch through the GUI tree, focus capture, lookup by number, visibility and alpha
// propagation, and the texture-grouped draw levels.
#include "engine/gui/gui_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/input.h"

namespace {

using namespace KEZ;

// An object that answers every handler with a preset event code (0 = nothing) and logs calls.
class Scripted : public KC_GUI_OBJECT {
public:
    // The number becomes the object's id, which prefixes every log entry. Without a log, nothing
    // is recorded.
    Scripted(std::int32_t number, std::vector<std::string>* log = nullptr)
        : KC_GUI_OBJECT(number), mLog(log) {}
    std::int32_t answer = 0;
    KCTexture* texture = nullptr;

    KS_GUI_EVENT* update() override { return handle("update"); }
    KS_GUI_EVENT* onButtonDown() override { return handle("down"); }
    KS_GUI_EVENT* onButtonUp() override { return handle("up"); }
    KS_GUI_EVENT* onPointerMove() override { return handle("move"); }
    void draw() override { note("draw"); }
    KCTexture* getTexture() const override { return texture; }
    void setAlpha(float value) override {
        note("alpha" + std::to_string(static_cast<int>(value * 10)));
    }

private:
    void note(const std::string& what) {
        if (mLog != nullptr) mLog->push_back(std::to_string(id) + ":" + what);
    }
    // eventCode is cleared before each call, so an object with answer 0 returns null and counts as
    // not handling the event, while a nonzero answer goes to report.
    KS_GUI_EVENT* handle(const std::string& what) {
        note(what);
        eventCode = 0;
        return answer != 0 ? report(answer) : nullptr;
    }
    std::vector<std::string>* mLog;
};

// attach takes ownership of the new object and returns it as a base pointer, cast back here so
// tests can set answer and texture.
Scripted* add(KC_GUI_OBJECT& parent, std::int32_t number, std::vector<std::string>* log = nullptr) {
    return static_cast<Scripted*>(parent.attach(std::make_unique<Scripted>(number, log)));
}

// Children are asked before their parent, and the walk stops at the first reporter. Child 2
// answers, so sibling 3 and the panel are never called, and the tree keeps the event as lastEvent.
TEST(GuiDispatch, ChildrenBeforeParentsAndTheFirstHitWins) {
    std::vector<std::string> log;
    KC_GUI_TREE tree;
    Scripted* panel = add(*tree.root, 1, &log);
    Scripted* first = add(*panel, 2, &log);
    Scripted* second = add(*panel, 3, &log);  // overlaps the first: never asked
    first->answer = KEvent::kPress;
    second->answer = KEvent::kPress;
    panel->answer = KEvent::kPress;
    KS_GUI_EVENT* event = tree.dispatchButtonDown();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->id, 2);
    EXPECT_EQ(event->eventCode, KEvent::kPress);
    EXPECT_EQ(tree.lastEvent, event);
    EXPECT_EQ(log, (std::vector<std::string>{"2:down"}));

    // Nobody below answers: the parent's own handler runs last.
    first->answer = second->answer = 0;
    log.clear();
    event = tree.dispatchButtonDown();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->id, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"2:down", "3:down", "1:down"}));
}

// kRelease from b captures focus. The root keeps it on the path, while a and its child lose it.
TEST(GuiDispatch, CapturingEventMovesTheFocusPathToTheReportingBranch) {
    KC_GUI_TREE tree;
    Scripted* a = add(*tree.root, 1);
    Scripted* aChild = add(*a, 11);
    Scripted* b = add(*tree.root, 2);
    Scripted* c = add(*tree.root, 3);
    tree.root->setFocused(true);
    // Clearing the root's own flag shows that the dispatch sets focus again along the path to the
    // reporter.
    tree.root->focused = 0;
    b->answer = KEvent::kRelease;
    ASSERT_NE(tree.dispatchButtonUp(), nullptr);
    EXPECT_EQ(tree.root->focused, 1);
    EXPECT_EQ(a->focused, 0);
    EXPECT_EQ(aChild->focused, 0);
    EXPECT_EQ(b->focused, 1);  // the reporting child keeps what it set itself
    EXPECT_EQ(c->focused, 0);  // later siblings too, for input dispatches

    // Enter and leave are not capturing: nobody loses focus.
    tree.root->setFocused(true);
    b->answer = KEvent::kEnter;
    tree.dispatchPointerMove();
    EXPECT_EQ(a->focused, 1);
    EXPECT_EQ(c->focused, 1);
}

// An update dispatch clears focus only on children asked before the reporter. Kids 1 and 2 lose
// it, kid 3 reports, and kid 4 keeps it.
TEST(GuiDispatch, UpdateClearsFocusOnlyBeforeTheReportingChild) {
    KC_GUI_TREE tree;
    Scripted* kids[4];
    for (int i = 0; i < 4; ++i) kids[i] = add(*tree.root, i + 1);
    tree.root->setFocused(true);
    kids[2]->answer = KEvent::kPress;
    KS_GUI_EVENT* event = tree.dispatchUpdate();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->id, 3);
    EXPECT_EQ(kids[0]->focused, 0);
    EXPECT_EQ(kids[1]->focused, 0);
    EXPECT_EQ(kids[2]->focused, 1);
    EXPECT_EQ(kids[3]->focused, 1);
}

TEST(GuiDispatch, DisabledSubtreeIsSkippedButStillDrawn) {
    std::vector<std::string> log;
    KCInput input;  // the pointer the dispatch copies
    input.pointerX = 40;
    input.pointerY = 50;
    KC_GUI_TREE tree;
    Scripted* panel = add(*tree.root, 1, &log);
    Scripted* button = add(*panel, 2, &log);
    button->answer = KEvent::kEnter;
    // Disabling the panel spreads to its child, and dispatch skips the whole disabled subtree: no
    // handler runs and the pointer is not copied, yet both objects are still drawn.
    panel->setEnabled(false);
    EXPECT_EQ(button->enabled, 0);
    EXPECT_EQ(tree.dispatchPointerMove(), nullptr);
    EXPECT_EQ(tree.dispatchButtonDown(), nullptr);
    EXPECT_EQ(panel->pointerX, 0.0f);  // untouched
    EXPECT_TRUE(log.empty());
    tree.rebuildLevels();
    tree.drawLevels();
    EXPECT_EQ(log, (std::vector<std::string>{"1:draw", "2:draw"}));

    panel->setEnabled(true);
    ASSERT_NE(tree.dispatchPointerMove(), nullptr);
    // Once re-enabled, the dispatch copies the input's pointer position into the answering button.
    EXPECT_EQ(button->pointerX, 40.0f);
    EXPECT_EQ(button->pointerY, 50.0f);
}

// Search is depth-first in attach order. The grandchild 5 under child 1 is found before the root's
// own child 5, and an object never matches itself.
TEST(GuiTree, FindChildIsDepthFirstInDescriptionOrder) {
    KC_GUI_TREE tree;
    Scripted* first = add(*tree.root, 1);
    Scripted* grandchild = add(*first, 5);
    add(*tree.root, 5);
    EXPECT_EQ(tree.findChild(5), grandchild);
    EXPECT_EQ(tree.findChild(0), nullptr);  // the root itself is not compared
    EXPECT_EQ(tree.findChild(42), nullptr);
    EXPECT_EQ(tree.root->findChildAs<Scripted>(1), first);
    EXPECT_EQ(first->findChild(1), nullptr);
}

TEST(GuiTree, LevelsFollowDepthAndGroupTexturesByFirstAppearance) {
    std::vector<std::string> log;
    KCTexture* a = reinterpret_cast<KCTexture*>(0x10);
    KCTexture* b = reinterpret_cast<KCTexture*>(0x20);
    KCTexture* c = reinterpret_cast<KCTexture*>(0x30);
    KC_GUI_TREE tree;
    KCTexture* order[] = {a, b, a, c, b};
    // Five children use textures a, b, a, c, b. Level 0 groups them by first appearance, giving 1,
    // 3, then 2, 5, then 4, and child 10 goes into level 1.
    for (int i = 0; i < 5; ++i) add(*tree.root, i + 1, &log)->texture = order[i];
    add(*tree.root->children[0], 10, &log);
    tree.rebuildLevels();
    ASSERT_EQ(tree.levels.size(), 2u);
    std::vector<std::int32_t> ids;
    for (KC_GUI_OBJECT* o : tree.levels[0]) ids.push_back(o->id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 3, 2, 5, 4}));  // A, A, B, B, C
    tree.drawLevels();
    EXPECT_EQ(log.back(), "10:draw");  // deeper levels after shallower ones
}

// Hiding the panel reaches the grandchild, and drawTree then draws nothing. Alpha 0.5 is logged as
// alpha5 (value times ten, truncated) and reaches every level.
TEST(GuiTree, VisibilityAndAlphaReachTheWholeSubtree) {
    std::vector<std::string> log;
    KC_GUI_TREE tree;
    Scripted* panel = add(*tree.root, 1, &log);
    Scripted* child = add(*panel, 2, &log);
    Scripted* grandchild = add(*child, 3, &log);
    panel->setVisible(false);
    EXPECT_EQ(grandchild->visible, 0);
    panel->drawTree();
    EXPECT_TRUE(log.empty());
    panel->setVisible(true);

    panel->setAlphaTree(0.5f);
    EXPECT_EQ(grandchild->alpha, 0.5f);
    // Children first, each object's own setAlpha at the end of its recursion.
    EXPECT_EQ(log, (std::vector<std::string>{"3:alpha5", "2:alpha5", "1:alpha5"}));
}

// fire with no hook returns kNoCallback, and with a hook lacking a function it returns 0. With a
// function, fire passes the object's address rather than userData, while invokeHook with a null
// object passes userData.
TEST(GuiHook, AbsentRecordsAndRecordsWithoutFunction) {
    KC_GUI_OBJECT object(7);
    EXPECT_EQ(object.fire(object.onPress), KCResult::kNoCallback);
    object.onPress = std::make_unique<KS_GUI_HOOK>();
    object.onPress->name = "press_script";
    EXPECT_EQ(object.fire(object.onPress), 0);
    static std::uintptr_t received = 0;
    object.onPress->function = [](std::uintptr_t word) -> std::int32_t {
        received = word;
        return 5;
    };
    object.onPress->userData = 99;
    EXPECT_EQ(object.fire(object.onPress), 5);
    EXPECT_EQ(received, reinterpret_cast<std::uintptr_t>(&object));  // the object's address
    EXPECT_EQ(invokeHook(object.onPress.get(), nullptr), 5);
    EXPECT_EQ(received, 99u);  // no object: the user-data word
}

}  // namespace
