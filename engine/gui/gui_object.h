// KC_GUI_OBJECT: one element of a window's or page item's GUI tree (button, label, picture,
// panel, ...). Objects own their children and a transform chained to the parent's.
//
// Input and per-frame updates travel through the tree by one rule: children are asked before
// their parent, earlier children before later ones, and the first object that reports an
// event ends the dispatch. A handler that produced something sets `eventCode` and returns the
// object's event record (its `id` and `eventCode`); otherwise it returns null. A capturing
// event (press, click, focus) moves the focus path: the parent becomes focused and the
// siblings' subtrees lose their focus.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gui/gui_hook.h"
#include "engine/media/transform.h"

class KCTexture;

namespace KEZ {

// Event codes reported through `eventCode`.
namespace KEvent {
constexpr std::int32_t kNone = 0;
constexpr std::int32_t kEnter = 3;
constexpr std::int32_t kLeave = 4;
constexpr std::int32_t kPress = 7;
constexpr std::int32_t kRelease = 8;  // a click
constexpr std::int32_t kDrag = 9;
constexpr std::int32_t kChange = 10;
constexpr std::int32_t kFocus = 11;

// Press, release and focus (and the unused 2) take the focus path.
constexpr bool isCapturing(std::int32_t code) {
    return code == 2 || code == kPress || code == kRelease || code == kFocus;
}
}  // namespace KEvent

// Widget kind codes (`type`).
namespace KGuiKind {
constexpr std::int32_t kPlain = 0;
constexpr std::int32_t kButton5 = 1;
constexpr std::int32_t kCheckbox5 = 2;
constexpr std::int32_t kLinebox = 4;
constexpr std::int32_t kProgressBar = 5;
constexpr std::int32_t kPanel = 7;
constexpr std::int32_t kImage = 9;
constexpr std::int32_t kSlider13 = 11;
constexpr std::int32_t kLabel = 13;
constexpr std::int32_t kListbox = 14;
constexpr std::int32_t kPanel9 = 15;
constexpr std::int32_t kCheckboxIos = 16;
}  // namespace KGuiKind

// What a dispatch reports: the number of the object and the code of its event.
struct KS_GUI_EVENT {
    std::int32_t id = 0;
    std::int32_t eventCode = 0;
};

class KC_GUI_OBJECT : public KS_GUI_EVENT {
public:
    std::uintptr_t context = 0;  // copied from the parent on attach; not read here
    KC_GUI_OBJECT* parent = nullptr;
    std::vector<std::unique_ptr<KC_GUI_OBJECT>> children;  // in description order
    std::unique_ptr<KS_GUI_HOOK> onEnter, onLeave, onPress, onRelease;
    std::int32_t type = KGuiKind::kPlain;
    std::uint8_t visible = 1;
    std::uint8_t enabled = 1;
    std::uint8_t focused = 0;
    std::unique_ptr<KCTransform> transform;
    float pointerX = 0.0f, pointerY = 0.0f;
    float alpha = 1.0f;

    explicit KC_GUI_OBJECT(std::int32_t number = 0);
    KC_GUI_OBJECT(const KC_GUI_OBJECT&) = delete;
    KC_GUI_OBJECT& operator=(const KC_GUI_OBJECT&) = delete;
    virtual ~KC_GUI_OBJECT();

    // ---- per-object behaviour (widgets override) ------------------------------------------------
    virtual KS_GUI_EVENT* update() { return nullptr; }
    virtual void draw() {}
    virtual KS_GUI_EVENT* onButtonUp() { return nullptr; }
    virtual KS_GUI_EVENT* onButtonDown() { return nullptr; }
    virtual KS_GUI_EVENT* onPointerMove() { return nullptr; }
    virtual float getWidth() const { return 0.0f; }
    virtual float getHeight() const { return 0.0f; }
    virtual KCTexture* getTexture() const { return nullptr; }
    virtual void setPosition(float x, float y, float z);
    virtual void setSize(std::int32_t width, std::int32_t height) { (void)width, (void)height; }
    // Sets `enabled` here and in every descendant.
    virtual void setEnabled(bool value);
    virtual void loadGraphics() {}
    virtual void releaseGraphics() {}
    virtual void setAlpha(float value) { (void)value; }

    // ---- tree operations ------------------------------------------------------------------------
    // Appends `child`, linking its parent, its transform's parent and its context word.
    KC_GUI_OBJECT* attach(std::unique_ptr<KC_GUI_OBJECT> child);

    KS_GUI_EVENT* dispatchUpdate();
    KS_GUI_EVENT* dispatchButtonUp();
    KS_GUI_EVENT* dispatchButtonDown();
    // Copies the pointer position from the input first.
    KS_GUI_EVENT* dispatchPointerMove();

    // Draws this object and its subtree, skipping invisible branches.
    void drawTree();
    void setVisible(bool value);
    // Sets `alpha` through the subtree (children first), then applies it here with setAlpha.
    void setAlphaTree(float value);
    void setFocused(bool value);
    // The first descendant numbered `number`, depth first in description order; the object
    // itself is not compared. Null when none.
    KC_GUI_OBJECT* findChild(std::int32_t number) const;
    // findChild plus a checked down-cast.
    template <class Widget>
    Widget* findChildAs(std::int32_t number) const {
        return dynamic_cast<Widget*>(findChild(number));
    }
    void loadGraphicsTree();
    void releaseGraphicsTree();

    // Sets `eventCode` and returns the event record, for handlers.
    KS_GUI_EVENT* report(std::int32_t code) {
        eventCode = code;
        return this;
    }
    std::int32_t fire(const std::unique_ptr<KS_GUI_HOOK>& hook) { return invokeHook(hook, this); }

private:
    using Handler = KS_GUI_EVENT* (KC_GUI_OBJECT::*)();
    KS_GUI_EVENT* dispatch(Handler handler, bool pointerMove, bool clearBeforeOnly);
};

}  // namespace KEZ
