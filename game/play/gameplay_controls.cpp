/*
 * Builds and runs the level-play controls: a check-mode box, a hint button, a pause button, a shop
 * button and a reset-selection button, each a gcControl_Base subclass read from an XML
 * description. gcControlSet creates one of each, keyed by control number, and loads each one
 * through a reader the caller supplies, keyed by fileKey. It passes updates, presses and releases
 * to the controls in the set's order and stops at the first that returns nonzero; pointer moves
 * reach every control. Controls report to their delegates through notify and reach windows, sounds
 * and texts through the shared KIControlWindows pointer. Their slides and fades run as bots that
 * each control ticks in update.
 */
#include "game/play/gameplay_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/gui/bots/bot_color.h"
#include "engine/gui/bots/bot_move.h"
#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/description_loader.h"
#include "engine/gui/text/localize_tree.h"
#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/checkbox_interface.h"
#include "engine/platform/renderer.h"
#include "game/puzzle/element.h"
#include "game/puzzle/events.h"

namespace {

// Fixed screen size that layout scales the relX/relY fractions by; for example, relX 0.5 gives x
// 512.
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;

// An absent attribute gives the fallback. A present one with no leading number, or with a
// non-finite value, gives 0 rather than the fallback. Text after the number is ignored, so "12px"
// reads as 12.
float attributeNumber(const pugi::xml_node& element, const char* name, float fallback) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return fallback;
    char* end = nullptr;
    const float value = std::strtof(attribute.value(), &end);
    return end == attribute.value() || !std::isfinite(value) ? 0.0f : value;
}

// "a r g b" as decimal channels.
std::uint32_t decimalColour(const pugi::xml_node& element, const char* name, std::uint32_t fallback) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return fallback;
    std::istringstream in(attribute.value());
    std::uint32_t argb = 0;
    // Each channel shifts the earlier ones up a byte, giving 0xAARRGGBB with each channel clamped
    // to 0..255. For example, "255 300 0 -5" gives 0xFFFF0000.
    for (int i = 0; i < 4; ++i) {
        long channel = 0;
        // With fewer than four readable numbers the whole fallback is returned, never a partly
        // built colour.
        if (!(in >> channel)) return fallback;
        argb = argb << 8 | static_cast<std::uint32_t>(std::clamp(channel, 0L, 255L));
    }
    return argb;
}

// Null when there is no BUTTON5 child, or when createObject built something other than a
// KC_GUI_BUTTON5; in that case the unique_ptr frees it on return. The parent link makes the button
// follow the control's transform.
std::unique_ptr<KEZ::KC_GUI_BUTTON5> buildButton(const pugi::xml_node& element, KCTransform* parent) {
    const pugi::xml_node node = element.child("BUTTON5");
    if (!node) return nullptr;
    std::unique_ptr<KEZ::KC_GUI_OBJECT> object = KEZ::createObject(node);
    auto* button = dynamic_cast<KEZ::KC_GUI_BUTTON5*>(object.get());
    if (button == nullptr) return nullptr;
    // Ownership moves from the untyped pointer to the typed one returned below, so the object is
    // deleted exactly once.
    object.release();
    button->transform->parent = parent;
    return std::unique_ptr<KEZ::KC_GUI_BUTTON5>(button);
}

}  // namespace

// "true" and "false" are read as words. Anything else is read as a decimal integer, where any
// nonzero value is true. Text with no leading number, such as "yes", reads as false.
bool controlFlag(const std::string& token) {
    if (token == "true") return true;
    if (token == "false") return false;
    char* end = nullptr;
    const long value = std::strtol(token.c_str(), &end, 10);
    return end != token.c_str() && value != 0;
}

// --- Base ------------------------------------------------------------------------------------

gcControl_Base::gcControl_Base(std::string controlName) : name(std::move(controlName)) {
    // Scales start at 1. loadCommon replaces the whole transform only when the description has a
    // TRANSFORM element.
    transform.scaleX = transform.scaleY = transform.scaleZ = 1.0f;
}

gcControl_Base::~gcControl_Base() = default;

// gcControlSet::listenTo calls this for each control; the reset-selection override adds its own
// event before calling it.
void gcControl_Base::listenTo(KEZ::KCBroadcaster& events) {
    listen(GEEvent::LevelStarted, this, &gcControl_Base::onLevelStarted);
    events.addListener(this);
}

// At every level start a control returns to its per-level state and takes presses again, whatever
// block was left over from the previous level.
void gcControl_Base::onLevelStarted() {
    resetForLevel();
    setBlocked(false);
}

// Each registered delegate gets the control number; addDelegate keeps this list free of
// duplicates.
void gcControl_Base::notify(std::int32_t control) {
    for (gcControl_Delegate* delegate : delegates) delegate->onControl(control);
}

void gcControl_Base::loadCommon(const pugi::xml_node& element) {
    if (const pugi::xml_node node = element.child("background")) {
        background = std::make_unique<G_SPRITE>(node);
        background->transform().parent = &transform;
    } else {
        // A description without a background drops any background from an earlier load.
        background.reset();
    }
    if (const pugi::xml_node node = element.child("TRANSFORM")) {
        // The text as a sprite's TRANSFORM: position, hot spot, rotation, scale.
        G_SPRITE reader;
        // The TRANSFORM is copied under a placeholder "s" element so G_SPRITE's loader can read it
        // as a sprite; only the resulting transform is kept.
        pugi::xml_document holder;
        holder.append_child("s").append_copy(node);
        reader.load(holder.first_child());
        static_cast<KCTransform&>(transform) = reader.transform();
        // With no parent, the control's position is in screen coordinates.
        transform.parent = nullptr;
        // auto_x and auto_y are screen fractions; layout then overwrites the TRANSFORM's position,
        // so auto_x 0.25 gives x 256.
        if (node.attribute("auto_x")) transform.relX = attributeNumber(node, "auto_x", 0.0f);
        if (node.attribute("auto_y")) transform.relY = attributeNumber(node, "auto_y", 0.0f);
        if (node.attribute("auto_x") || node.attribute("auto_y")) layout();
    }
}

// Both coordinates are recomputed. With only auto_x given, y also comes from relY as it stands
// after the TRANSFORM copy.
void gcControl_Base::layout() {
    transform.posX = kScreenWidth * transform.relX;
    transform.posY = kScreenHeight * transform.relY;
}

void gcControl_Base::draw() {
    if (background) background->draw();
}

void gcControl_Base::loadGraphics() {
    // The flag makes repeated calls load the texture once; releaseGraphics clears it so a later
    // load works again.
    if (graphicsLoaded) return;
    if (background) background->loadTexture();
    graphicsLoaded = true;
}

void gcControl_Base::releaseGraphics() {
    if (background) background->releaseTexture();
    graphicsLoaded = false;
}

void gcControl_Base::command(const std::vector<std::string>& tokens) {
    // Accepts "<name> is_block <flag>" and "<name> visible <flag>". Commands for another name, or
    // with fewer than three tokens, are ignored.
    if (tokens.size() < 3 || tokens[0] != name) return;
    if (tokens[1] == "is_block") {
        setBlocked(controlFlag(tokens[2]));
    } else if (tokens[1] == "visible") {
        visible = controlFlag(tokens[2]);
    }
}

// --- Check mode ------------------------------------------------------------------------------

gcControl_CheckMode::gcControl_CheckMode() : gcControl_Base("check_mode") {}

// This resolves to the class's own releaseGraphics, which leaves the tree's graphics to go with
// the tree.
gcControl_CheckMode::~gcControl_CheckMode() { gcControl_CheckMode::releaseGraphics(); }

namespace {

// The game's texts as the string table a GUI tree is localised with.
class ControlTexts : public KEZ::KIStringTable {
public:
    // Holds only a reference to the windows object; load uses it as a temporary while the tree is
    // localised.
    explicit ControlTexts(const KIControlWindows& windows) : windows_(windows) {}
    std::string lookup(const std::string& key) const override { return windows_.text(key); }

private:
    const KIControlWindows& windows_;
};

}  // namespace

bool gcControl_CheckMode::load(const pugi::xml_node& element) {
    // Describes the tree only once; a second load returns false, which makes gcControlSet::loadAll
    // fail.
    if (described) return false;
    KEZ::buildGuiTree(gui, element);
    // Its labels name the modes in the player's language, as every window's do.
    if (windows != nullptr) KEZ::localizeTree(*gui.root, ControlTexts(*windows));
    checkBox = nullptr;
    if (!gui.root->children.empty()) {
        // The check box is the root's first child, and only if that child is a checkbox interface;
        // otherwise checkBox stays null.
        checkBox = dynamic_cast<KEZ::KC_GUI_CHECKBOX_INTERFACE*>(gui.root->children.front().get());
    }
    described = true;
    return true;
}

// With no check box the mode reads as checked, the same state resetForLevel sets at each level
// start.
bool gcControl_CheckMode::checked() const { return checkBox == nullptr || checkBox->isChecked(); }

void gcControl_CheckMode::draw() {
    if (described) gui.drawLevels();
}

std::int32_t gcControl_CheckMode::update() {
    if (described) gui.dispatchUpdate();
    return 0;
}

std::int32_t gcControl_CheckMode::onPointerMove() {
    if (described) gui.dispatchPointerMove();
    return 0;
}

std::int32_t gcControl_CheckMode::onButtonDown(std::int32_t) {
    if (blocked || !described) return 0;
    const KEZ::KS_GUI_EVENT* event = gui.dispatchButtonDown();
    // Only an event with id 0 counts. Any other event, or a press that hits nothing, returns 0 and
    // the press goes on to the next control.
    if (event == nullptr || event->id != 0) return 0;
    notify(GEControl::CheckMode);
    return GEControl::kHandled;
}

void gcControl_CheckMode::loadGraphics() {
    // treeGraphicsLoaded is never cleared, because releaseGraphics keeps the tree's graphics, so
    // they load once per run.
    if (treeGraphicsLoaded || !described) return;
    gui.loadGraphics();
    treeGraphicsLoaded = true;
}

void gcControl_CheckMode::releaseGraphics() {
    // The tree keeps its graphics for the run; they go with the tree.
}

void gcControl_CheckMode::command(const std::vector<std::string>& tokens) {
    // "check_mode tool <flag>" sets the box and notifies delegates even when the state is
    // unchanged. Without a check box the command is dropped rather than passed to the base.
    if (tokens.size() >= 3 && tokens[0] == "check_mode" && tokens[1] == "tool") {
        if (checkBox == nullptr) return;
        checkBox->setChecked(controlFlag(tokens[2]), false);
        notify(GEControl::CheckMode);
        return;
    }
    gcControl_Base::command(tokens);
}

void gcControl_CheckMode::resetForLevel() {
    // Each level starts in checked mode, and delegates hear CheckMode so they see that state.
    if (checkBox == nullptr) return;
    checkBox->setChecked(true, true);
    notify(GEControl::CheckMode);
}

// --- Hint button -----------------------------------------------------------------------------

gcControl_ButtonHint::gcControl_ButtonHint(std::function<void()> hint) : gcControl_Base("hint"), onHint(std::move(hint)) {
    // Both sprites follow the control's transform; load sets the parents again after each sprite's
    // own load.
    buttonSprite.transform().parent = &transform;
    hintAnimation.transform().parent = &transform;
}

bool gcControl_ButtonHint::load(const pugi::xml_node& element) {
    loadCommon(element);
    // speed and delay keep their earlier values when the attributes are absent.
    speed = attributeNumber(element, "speed", speed);
    delay = attributeNumber(element, "delay", delay);
    hintAnimation.load(element.child("hint"));
    hintAnimation.transform().parent = &transform;
    if (const pugi::xml_node node = element.child("button_sprite")) {
        buttonSprite.load(node);
        buttonSprite.transform().parent = &transform;
        hasButtonSprite = true;
        // shownPos is the sprite's loaded position; hiddenPos is finished in loadGraphics once the
        // sprite's height is known.
        shownPos = {buttonSprite.transform().posX, buttonSprite.transform().posY};
        hiddenPos = shownPos;
    }
    return true;
}

void gcControl_ButtonHint::loadGraphics() {
    if (graphicsLoaded) return;
    gcControl_Base::loadGraphics();
    hintAnimation.loadTexture();
    if (hasButtonSprite) {
        buttonSprite.loadTexture();
        // The texture holds five images side by side, one per count.
        if (buttonSprite.mesh.texture != nullptr) {
            // One image is a fifth of the texture's width, so a 500-pixel texture gives a 100-wide
            // sprite.
            const float width = static_cast<float>(buttonSprite.mesh.texture->width) / 5.0f;
            buttonSprite.setSize(width, buttonSprite.height);
        }
        buttonSprite.setHotSpot(HS_MID);
    }
    // Hiding slides the button one sprite height below shownPos. setCount with the current count
    // then starts the slide that matches it.
    hiddenPos = {shownPos.x, shownPos.y + (hasButtonSprite ? buttonSprite.height : 0.0f)};
    setCount(count);
}

void gcControl_ButtonHint::releaseGraphics() {
    gcControl_Base::releaseGraphics();
    hintAnimation.releaseTexture();
    if (hasButtonSprite) buttonSprite.releaseTexture();
}

void gcControl_ButtonHint::setCount(std::int32_t n) {
    count = n;
    // The image column is n % 5, at 0.2 of the width per step. For example, n = 3 gives u from 0.6
    // to 0.8 and v from 0 to 1.
    const float u = 0.2f * static_cast<float>(n % 5);
    const float v = static_cast<float>(n / 5);
    buttonSprite.mesh.setQuadTexCoords(u, v, u + 0.2f, v + 1.0f);
    // A count of zero hides the button without blocking it; any other count brings it back.
    if (n != 0) {
        show();
    } else {
        hide(false);
    }
}

void gcControl_ButtonHint::show() {
    // Fades the hint animation to opaque white and moves the button to shownPos. Each call adds
    // new bots to the list.
    bots.emplace<KEZ::KC_BOT_COLOR>(&hintAnimation.mesh, speed, 0xFFFFFFFFu, 0.0f);
    bots.emplace<KEZ::KC_BOT_MOVE>(&buttonSprite.transform(), KEZ::KS_POINT3{shownPos.x, shownPos.y, 0.0f}, speed, 0.0f, 0.0f);
}

void gcControl_ButtonHint::hide(bool pressed) {
    // Only a pressed button refuses presses while it slides away (its hint is on the way);
    // one hidden because the count fell to 0 takes presses again as soon as it has hints.
    if (pressed) setBlocked(true);
    bots.emplace<KEZ::KC_BOT_COLOR>(&hintAnimation.mesh, speed, 0x00FFFFFFu, 0.0f);
    auto* move = bots.emplace<KEZ::KC_BOT_MOVE>(&buttonSprite.transform(), KEZ::KS_POINT3{hiddenPos.x, hiddenPos.y, 0.0f},
                                                speed, 0.0f, 0.0f);
    // Only a pressed hide hooks the end of the move. hideDone then runs onHint and unblocks, so
    // the hint arrives after the slide, not on the press.
    if (pressed) {
        move->finishHook.userData = reinterpret_cast<std::uintptr_t>(this);
        move->finishHook.function = &gcControl_ButtonHint::hideDone;
    }
}

// Static so it fits the bot's finish hook; self is the control's address stored in userData by
// hide.
std::int32_t gcControl_ButtonHint::hideDone(std::uintptr_t self) {
    auto& control = *reinterpret_cast<gcControl_ButtonHint*>(self);
    if (control.onHint) control.onHint();
    control.setBlocked(false);
    return 0;
}

bool gcControl_ButtonHint::press() {
    // Refused while blocked or with no hints left; otherwise it plays the "hint" sound and slides
    // away blocked.
    if (blocked || count == 0) return false;
    if (windows != nullptr) windows->playSound("hint");
    hide(true);
    return true;
}

std::int32_t gcControl_ButtonHint::onButtonDown(std::int32_t key) {
    // Only the left button (key 1) over the button sprite presses; anything else passes on to the
    // next control.
    if (key != 1 || !hasButtonSprite || !buttonSprite.hitTest()) return 0;
    return press() ? GEControl::kHandled : 0;
}

std::int32_t gcControl_ButtonHint::update() {
    bots.tick();
    return 0;
}

void gcControl_ButtonHint::draw() {
    // With zero hints nothing is drawn, not even the background.
    if (!visible || count == 0) return;
    gcControl_Base::draw();
    hintAnimation.draw();
    if (hasButtonSprite) buttonSprite.draw();
}

// --- Pause button ----------------------------------------------------------------------------

gcControl_ButtonPause::gcControl_ButtonPause() : gcControl_Base("pause") {}
gcControl_ButtonPause::~gcControl_ButtonPause() = default;

bool gcControl_ButtonPause::load(const pugi::xml_node& element) {
    button.reset();
    loadCommon(element);
    button = buildButton(element, &transform);
    // A description with no usable BUTTON5 fails the load, which makes loadAll fail.
    return button != nullptr;
}

void gcControl_ButtonPause::loadGraphics() {
    if (graphicsLoaded) return;
    gcControl_Base::loadGraphics();
    if (button) button->loadGraphicsTree();
}

void gcControl_ButtonPause::releaseGraphics() {
    gcControl_Base::releaseGraphics();
    if (button) button->releaseGraphicsTree();
}

void gcControl_ButtonPause::draw() {
    if (button) button->draw();
}

std::int32_t gcControl_ButtonPause::update() {
    if (button) button->dispatchUpdate();
    return 0;
}

std::int32_t gcControl_ButtonPause::onPointerMove() {
    if (button) button->dispatchPointerMove();
    return 0;
}

std::int32_t gcControl_ButtonPause::onButtonDown(std::int32_t) {
    if (!button) return 0;
    return button->dispatchButtonDown() != nullptr ? GEControl::kHandled : 0;
}

std::int32_t gcControl_ButtonPause::onButtonUp(std::int32_t) {
    // The pause menu opens on the release the button reports. The release counts as handled
    // whether or not "GP_Menu" could be shown.
    if (!button || button->dispatchButtonUp() == nullptr) return 0;
    if (windows != nullptr) windows->showWindow("GP_Menu");
    return GEControl::kHandled;
}

// --- Store button ----------------------------------------------------------------------------

gcControl_ButtonStore::gcControl_ButtonStore() : gcControl_Base("store") {}
gcControl_ButtonStore::~gcControl_ButtonStore() = default;

bool gcControl_ButtonStore::load(const pugi::xml_node& element) {
    loadCommon(element);
    speed = attributeNumber(element, "speed", speed);
    delay = attributeNumber(element, "delay", delay);
    // The old button's graphics are released before it is replaced. A missing button is allowed
    // here; the control then draws only its background and takes no presses.
    if (button) button->releaseGraphicsTree();
    button = buildButton(element, &transform);
    if (button) {
        shownPos = {button->transform->posX, button->transform->posY};
        hiddenPos = shownPos;
    }
    return true;
}

void gcControl_ButtonStore::loadGraphics() {
    if (graphicsLoaded) return;
    gcControl_Base::loadGraphics();
    // hiddenPos is rebuilt from shownPos on each load, one button height lower; with no button it
    // equals shownPos.
    hiddenPos.y = shownPos.y;
    if (button) {
        button->loadGraphicsTree();
        hiddenPos.y += button->getHeight();
    }
    // count is the hint count set by setHintCount, so the shop button is shown only when no hints
    // are left.
    if (count == 0) {
        slideIn();
    } else {
        slideOut();
    }
}

void gcControl_ButtonStore::releaseGraphics() {
    gcControl_Base::releaseGraphics();
    if (button) button->releaseGraphicsTree();
}

void gcControl_ButtonStore::slideIn() {
    if (button) {
        bots.emplace<KEZ::KC_BOT_MOVE>(button->transform.get(), KEZ::KS_POINT3{shownPos.x, shownPos.y, 0.0f}, speed, 0.0f, 0.0f);
    }
}

void gcControl_ButtonStore::slideOut() {
    if (button) {
        bots.emplace<KEZ::KC_BOT_MOVE>(button->transform.get(), KEZ::KS_POINT3{hiddenPos.x, hiddenPos.y, 0.0f}, speed, 0.0f, 0.0f);
    }
}

std::int32_t gcControl_ButtonStore::onButtonDown(std::int32_t) {
    // Takes presses only while unblocked and out of hints. The press is handled only when the Shop
    // window actually opened.
    if (blocked || count != 0 || !button) return 0;
    if (button->dispatchButtonDown() == nullptr) return 0;
    // The shop opens on the press, not on the release.
    return windows != nullptr && windows->showWindow("Shop") ? GEControl::kHandled : 0;
}

std::int32_t gcControl_ButtonStore::onButtonUp(std::int32_t) {
    // The release reaches the button but is never reported as handled, so later controls still see
    // it.
    if (!blocked && count == 0 && button) button->dispatchButtonUp();
    return 0;
}

std::int32_t gcControl_ButtonStore::onPointerMove() {
    if (!blocked && count == 0 && button) button->dispatchPointerMove();
    return 0;
}

std::int32_t gcControl_ButtonStore::update() {
    bots.tick();
    return 0;
}

void gcControl_ButtonStore::draw() {
    if (!visible || count != 0) return;
    gcControl_Base::draw();
    if (button) button->draw();
}

// --- Reset selection ---------------------------------------------------------------------------

gcControl_ButtonResetSelection::gcControl_ButtonResetSelection() : gcControl_Base("reset_selection") {
    sprite.transform().parent = &transform;
}

void gcControl_ButtonResetSelection::listenTo(KEZ::KCBroadcaster& events) {
    // SelectionBegun is registered before the base adds LevelStarted and puts the control on the
    // broadcaster.
    listen(GEEvent::SelectionBegun, this, &gcControl_ButtonResetSelection::onSelectionBegun);
    gcControl_Base::listenTo(events);
}

bool gcControl_ButtonResetSelection::load(const pugi::xml_node& element) {
    loadCommon(element);
    time = attributeNumber(element, "time", time);
    // Colours use the "a r g b" decimal form; unspecified ones keep their values.
    beginColor = decimalColour(element, "begin_color", beginColor);
    midColor = decimalColour(element, "mid_color", midColor);
    endColor = decimalColour(element, "end_color", endColor);
    // spritePresent records whether the sprite loaded; every other method does nothing without it.
    spritePresent = sprite.load(element.child("sprite"));
    sprite.transform().parent = &transform;
    return true;
}

void gcControl_ButtonResetSelection::loadGraphics() {
    if (!spritePresent) return;
    // Only the base part is guarded. The sprite texture is loaded, and its colour reset to
    // beginColor, on every call.
    if (!graphicsLoaded) gcControl_Base::loadGraphics();
    sprite.loadTexture();
    sprite.setColor(beginColor);
}

void gcControl_ButtonResetSelection::releaseGraphics() {
    if (!spritePresent) return;
    gcControl_Base::releaseGraphics();
    sprite.releaseTexture();
}

void gcControl_ButtonResetSelection::fadeTo(std::uint32_t colour) {
    // Each fade adds a colour bot that runs over `time`.
    bots.emplace<KEZ::KC_BOT_COLOR>(&sprite.mesh, time, colour, 0.0f);
}

void gcControl_ButtonResetSelection::onSelectionBegun(gcElement*, int) {
    if (!spritePresent) return;
    // The button stays inactive until the grid begins a selection; it then fades to midColor and
    // starts tracking focus.
    fadeTo(midColor);
    active = true;
}

void gcControl_ButtonResetSelection::setFocus(bool focus) {
    // Fades only when focus changes: to endColor under the pointer, back to midColor when it
    // leaves.
    if (!spritePresent || focus == focused) return;
    fadeTo(focus ? endColor : midColor);
    focused = focus;
}

std::int32_t gcControl_ButtonResetSelection::onPointerMove() {
    if (spritePresent && active && !blocked) setFocus(sprite.hitTest());
    return 0;
}

std::int32_t gcControl_ButtonResetSelection::onButtonUp(std::int32_t) {
    if (!spritePresent || blocked) return 0;
    // While inactive, a release over the sprite flashes "GP_FeedBack_Reset" and is not handled.
    // While active, only a focused release resets the selection and counts as handled.
    if (!active) {
        if (sprite.hitTest() && windows != nullptr) windows->flashWindow("GP_FeedBack_Reset");
        return 0;
    }
    if (focused) {
        reset();
        return GEControl::kHandled;
    }
    return 0;
}

void gcControl_ButtonResetSelection::reset() {
    if (!spritePresent) return;
    // Delegates hear ResetSelection; the button fades to beginColor and stays inactive until the
    // next SelectionBegun.
    notify(GEControl::ResetSelection);
    fadeTo(beginColor);
    active = false;
    focused = false;
}

void gcControl_ButtonResetSelection::command(const std::vector<std::string>& tokens) {
    if (tokens.size() >= 2 && tokens[0] == "reset_selection") {
        // "reset_selection focus <flag>" and "reset_selection reset" skip the pointer checks, so
        // they work while blocked or inactive. Other commands go to the base.
        if (tokens[1] == "focus" && tokens.size() >= 3) {
            setFocus(controlFlag(tokens[2]));
            return;
        }
        if (tokens[1] == "reset") {
            reset();
            return;
        }
    }
    gcControl_Base::command(tokens);
}

std::int32_t gcControl_ButtonResetSelection::update() {
    if (spritePresent) bots.tick();
    return 0;
}

void gcControl_ButtonResetSelection::draw() {
    if (!spritePresent || !visible) return;
    gcControl_Base::draw();
    sprite.draw();
}

// --- The set ---------------------------------------------------------------------------------

gcControlSet::gcControlSet(std::function<void()> onHint) {
    // One control per number. The hint callback goes to the hint button, which runs it when its
    // slide-away ends.
    controls_[GEControl::CheckMode] = std::make_unique<gcControl_CheckMode>();
    controls_[GEControl::Hint] = std::make_unique<gcControl_ButtonHint>(std::move(onHint));
    controls_[GEControl::Pause] = std::make_unique<gcControl_ButtonPause>();
    controls_[GEControl::Store] = std::make_unique<gcControl_ButtonStore>();
    controls_[GEControl::ResetSelection] = std::make_unique<gcControl_ButtonResetSelection>();
}

gcControlSet::~gcControlSet() = default;

// The key loadAll asks the reader for with each control's description; an unknown number gives an
// empty key.
const char* gcControlSet::fileKey(std::int32_t number) {
    switch (number) {
    case GEControl::CheckMode: return "check_mode";
    case GEControl::Hint: return "hint_button";
    case GEControl::Pause: return "pause_button";
    case GEControl::Store: return "store_button";
    case GEControl::ResetSelection: return "reset_selection";
    default: return "";
    }
}

void gcControlSet::listenTo(KEZ::KCBroadcaster& events) {
    for (auto& [number, control] : controls_) {
        // The reset-selection control is reached through its concrete type, so its own listenTo
        // adds SelectionBegun as well.
        if (number == GEControl::ResetSelection) {
            resetSelection().listenTo(events);
        } else {
            control->listenTo(events);
        }
    }
}

void gcControlSet::setWindows(KIControlWindows* windows) {
    // All controls share one windows object; with null they show no windows, play no sounds and
    // skip localisation.
    for (auto& [number, control] : controls_) control->windows = windows;
}

void gcControlSet::addDelegate(gcControl_Delegate* delegate) {
    for (auto& [number, control] : controls_) {
        // Adding a delegate that is already registered changes nothing.
        if (std::find(control->delegates.begin(), control->delegates.end(), delegate) == control->delegates.end()) {
            control->delegates.push_back(delegate);
        }
    }
}

bool gcControlSet::loadAll(const std::function<pugi::xml_node(const std::string& key)>& read) {
    for (auto& [number, control] : controls_) {
        // Stops at the first failed load and leaves later controls unloaded; a second check-mode
        // load, or a pause button without a button, fails.
        if (!control->load(read(fileKey(number)))) return false;
    }
    return true;
}

void gcControlSet::updateAll() {
    for (auto& [number, control] : controls_) {
        // A nonzero update would stop later controls, but every control here returns 0, so each
        // one updates.
        if (control->update() != 0) return;
    }
}

void gcControlSet::pointerMoved() {
    for (auto& [number, control] : controls_) control->onPointerMove();
}

void gcControlSet::buttonDown(std::int32_t key) {
    for (auto& [number, control] : controls_) {
        // The first control that returns nonzero (kHandled) takes the press; later controls never
        // see it.
        if (control->onButtonDown(key) != 0) return;
    }
}

void gcControlSet::buttonUp(std::int32_t key) {
    for (auto& [number, control] : controls_) {
        if (control->onButtonUp(key) != 0) return;
    }
}

void gcControlSet::drawAll() {
    // The draw order is fixed and independent of the set's order; the pause button is drawn last.
    for (std::int32_t number : {GEControl::Hint, GEControl::Store, GEControl::ResetSelection, GEControl::CheckMode,
                                GEControl::Pause}) {
        controls_.at(number)->draw();
    }
}

void gcControlSet::loadGraphicsAll() {
    for (auto& [number, control] : controls_) control->loadGraphics();
}

void gcControlSet::releaseGraphicsAll() {
    for (auto& [number, control] : controls_) control->releaseGraphics();
}

void gcControlSet::command(const std::vector<std::string>& tokens) {
    // "is_block <flag>" with no control name blocks or unblocks every control; with no flag it
    // unblocks. Other commands reach every control, and each checks its own name.
    if (!tokens.empty() && tokens[0] == "is_block") {
        const bool flag = tokens.size() >= 2 && controlFlag(tokens[1]);
        for (auto& [number, control] : controls_) control->setBlocked(flag);
        return;
    }
    for (auto& [number, control] : controls_) control->command(tokens);
}

// One count drives both buttons: the hint button shows it, and the shop slides in exactly when it
// reaches 0 and out otherwise.
void gcControlSet::setHintCount(std::int32_t n) {
    hint().setCount(n);
    gcControl_ButtonStore& shop = store();
    shop.count = n;
    if (n == 0) {
        shop.slideIn();
    } else if (shop.button) {
        shop.slideOut();
    }
}

// True when there is no check box; see checked.
bool gcControlSet::checkMode() const { return checkModeControl().checked(); }

gcControl_Base* gcControlSet::control(std::int32_t number) const {
    const auto it = controls_.find(number);
    // Null for a number not in the set. The typed accessors below use at, which throws instead,
    // and their casts rely on the types the constructor placed.
    return it == controls_.end() ? nullptr : it->second.get();
}

gcControl_CheckMode& gcControlSet::checkModeControl() const {
    return static_cast<gcControl_CheckMode&>(*controls_.at(GEControl::CheckMode));
}
gcControl_ButtonHint& gcControlSet::hint() const { return static_cast<gcControl_ButtonHint&>(*controls_.at(GEControl::Hint)); }
gcControl_ButtonStore& gcControlSet::store() const {
    return static_cast<gcControl_ButtonStore&>(*controls_.at(GEControl::Store));
}
gcControl_ButtonResetSelection& gcControlSet::resetSelection() const {
    return static_cast<gcControl_ButtonResetSelection&>(*controls_.at(GEControl::ResetSelection));
}
