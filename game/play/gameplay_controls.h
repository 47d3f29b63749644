// The gameplay controls around the grid, one family of five: the check-mode switch (does the
// left button fill or cross), the hint button (shows the hints left, starts a hint), the pause
// button, the store button (takes the hint button's place when no hints are left) and the
// reset-selection button. Each reads its own description file; gcControlSet owns the five,
// passes them frames, input and graphics, forwards the "control" commands and reports their
// actions to its delegates (level play).
//
// Input operations return 0 when they did not handle the input and -109 when they did.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/bots/bot_list.h"
#include "engine/gui/bots/listener.h"
#include "engine/gui/gui_tree.h"
#include "engine/gui/windows/transform3_auto.h"
#include "engine/media/animation.h"

class KCPropertyMap;
namespace KEZ {
class KC_GUI_BUTTON5;
class KC_GUI_CHECKBOX_INTERFACE;
class KCBroadcaster;
}  // namespace KEZ

namespace GEControl {
enum : std::int32_t {
    CheckMode = 0,
    Hint = 1,
    Pause = 2,
    Store = 3,
    ResetSelection = 4,
};
constexpr std::int32_t kHandled = -109;
}  // namespace GEControl

class gcControl_Delegate {
public:
    virtual ~gcControl_Delegate() = default;
    virtual void onControl(std::int32_t control) = 0;
};

// What the controls ask of the game: windows, sounds and texts by name.
class KIControlWindows {
public:
    virtual ~KIControlWindows() = default;
    // Shows the window; false when the data has none of that name.
    virtual bool showWindow(const std::string& name) = 0;
    // Shows the window and closes it as soon as its show effect is over.
    virtual bool flashWindow(const std::string& name) = 0;
    virtual void playSound(const std::string&) {}
    // The displayed text of a string-table key (UTF-8); the key itself when there is none.
    virtual std::string text(const std::string& key) const { return key; }
};

// "true", "false", or a decimal integer that is true when not zero (no number: false).
bool controlFlag(const std::string& token);

class gcControl_Base : public KEZ::gListener {
public:
    explicit gcControl_Base(std::string name);
    ~gcControl_Base() override;

    std::string name;
    bool blocked = false;
    KS_TRANSFORM3_AUTO transform;
    std::unique_ptr<G_SPRITE> background;
    bool graphicsLoaded = false;
    bool visible = true;
    std::vector<gcControl_Delegate*> delegates;
    KIControlWindows* windows = nullptr;

    // Registers the LevelStarted reaction (reset for the level, then unblock).
    void listenTo(KEZ::KCBroadcaster& events);

    virtual bool load(const pugi::xml_node& element) = 0;
    virtual void setBlocked(bool flag) { blocked = flag; }
    virtual void draw();
    virtual std::int32_t update() { return 0; }
    virtual std::int32_t onPointerMove() { return 0; }
    virtual std::int32_t onButtonUp(std::int32_t) { return 0; }
    virtual std::int32_t onButtonDown(std::int32_t) { return 0; }
    virtual void layout();
    virtual void loadGraphics();
    virtual void releaseGraphics();
    virtual void command(const std::vector<std::string>& tokens);
    virtual void resetForLevel() {}

protected:
    void notify(std::int32_t control);
    // "background" and "TRANSFORM" (with its "auto_x", "auto_y").
    void loadCommon(const pugi::xml_node& element);

private:
    void onLevelStarted();
};

class gcControl_CheckMode : public gcControl_Base {
public:
    gcControl_CheckMode();
    ~gcControl_CheckMode() override;

    bool load(const pugi::xml_node& element) override;
    void draw() override;
    std::int32_t update() override;
    // The switch reads the pointer it is given here: without it a press never lands on it.
    std::int32_t onPointerMove() override;
    std::int32_t onButtonDown(std::int32_t key) override;
    void loadGraphics() override;
    void releaseGraphics() override;
    void command(const std::vector<std::string>& tokens) override;
    void resetForLevel() override;

    // The check box's state; true (the left button fills) without a check box.
    bool checked() const;

    bool described = false;
    bool treeGraphicsLoaded = false;
    KEZ::KC_GUI_TREE gui;
    KEZ::KC_GUI_CHECKBOX_INTERFACE* checkBox = nullptr;
};

class gcControl_ButtonHint : public gcControl_Base {
public:
    explicit gcControl_ButtonHint(std::function<void()> onHint);

    bool load(const pugi::xml_node& element) override;
    void draw() override;
    std::int32_t update() override;
    std::int32_t onButtonDown(std::int32_t key) override;
    // The button pressed without the pointer (the hint key): false when it is hidden or busy.
    bool press();
    void loadGraphics() override;
    void releaseGraphics() override;

    void setCount(std::int32_t n);
    void show();
    void hide(bool pressed);

    std::function<void()> onHint;
    std::int32_t count = 0;
    float speed = 1.0f;
    float delay = 2.0f;
    KS_VECTOR2 shownPos;
    KS_VECTOR2 hiddenPos;
    G_SPRITE buttonSprite;
    bool hasButtonSprite = false;
    G_ANIMATION hintAnimation;
    KEZ::KCBotList bots;

private:
    static std::int32_t hideDone(std::uintptr_t self);
};

class gcControl_ButtonPause : public gcControl_Base {
public:
    gcControl_ButtonPause();
    ~gcControl_ButtonPause() override;

    bool load(const pugi::xml_node& element) override;
    void draw() override;
    std::int32_t update() override;
    std::int32_t onPointerMove() override;
    std::int32_t onButtonUp(std::int32_t key) override;
    std::int32_t onButtonDown(std::int32_t key) override;
    void loadGraphics() override;
    void releaseGraphics() override;

    std::unique_ptr<KEZ::KC_GUI_BUTTON5> button;
};

class gcControl_ButtonStore : public gcControl_Base {
public:
    gcControl_ButtonStore();
    ~gcControl_ButtonStore() override;

    bool load(const pugi::xml_node& element) override;
    void draw() override;
    std::int32_t update() override;
    std::int32_t onPointerMove() override;
    std::int32_t onButtonUp(std::int32_t key) override;
    std::int32_t onButtonDown(std::int32_t key) override;
    void loadGraphics() override;
    void releaseGraphics() override;

    void slideIn();
    void slideOut();

    std::int32_t count = 0;
    float speed = 1.0f;
    float delay = 2.0f;
    KS_VECTOR2 shownPos;
    KS_VECTOR2 hiddenPos;
    std::unique_ptr<KEZ::KC_GUI_BUTTON5> button;
    KEZ::KCBotList bots;
};

class gcControl_ButtonResetSelection : public gcControl_Base {
public:
    gcControl_ButtonResetSelection();

    void listenTo(KEZ::KCBroadcaster& events);
    bool load(const pugi::xml_node& element) override;
    void draw() override;
    std::int32_t update() override;
    std::int32_t onPointerMove() override;
    std::int32_t onButtonUp(std::int32_t key) override;
    void loadGraphics() override;
    void releaseGraphics() override;
    void command(const std::vector<std::string>& tokens) override;

    void setFocus(bool focus);
    void reset();

    bool spritePresent = true;
    bool active = false;
    bool focused = false;
    G_ANIMATION sprite;
    float time = 0.0f;
    std::uint32_t beginColor = 0xFFFFFFFFu;
    std::uint32_t midColor = 0xFFFFFFFFu;
    std::uint32_t endColor = 0xFFFFFFFFu;
    KEZ::KCBotList bots;

private:
    void onSelectionBegun(class gcElement* cell, int mode);
    void fadeTo(std::uint32_t colour);
};

class gcControlSet {
public:
    // `onHint` is what the hint button does once it has slid away (level play uses a hint).
    explicit gcControlSet(std::function<void()> onHint);
    ~gcControlSet();

    // Registers every control's event reactions with `events`.
    void listenTo(KEZ::KCBroadcaster& events);
    void setWindows(KIControlWindows* windows);
    void addDelegate(gcControl_Delegate* delegate);

    // Reads each control's description through `read`(key of its file), in number order;
    // false at the first that fails (the later ones stay unread).
    bool loadAll(const std::function<pugi::xml_node(const std::string& key)>& read);

    void updateAll();
    void pointerMoved();
    void buttonDown(std::int32_t key);
    void buttonUp(std::int32_t key);
    // Hint, store, reset selection, check mode, pause.
    void drawAll();
    void loadGraphicsAll();
    void releaseGraphicsAll();
    // The tokens after "gameplay" and "control".
    void command(const std::vector<std::string>& tokens);
    void setHintCount(std::int32_t n);
    bool checkMode() const;

    gcControl_Base* control(std::int32_t number) const;
    gcControl_CheckMode& checkModeControl() const;
    gcControl_ButtonHint& hint() const;
    gcControl_ButtonStore& store() const;
    gcControl_ButtonResetSelection& resetSelection() const;

    // The description key of each control in `gameplayFiles`.
    static const char* fileKey(std::int32_t number);

private:
    std::map<std::int32_t, std::unique_ptr<gcControl_Base>> controls_;
};
