/*
 * Builds a window from its XML description, then runs its life cycle: opening, resting, closing
 * and per-frame update, draw and input. loadDescription fills the settings, tree, background, bot
 * descriptions and sounds, and computePositions derives the three placements the effects move
 * between. open and close clear the previous effect and start a new one in effectBots, whose last
 * bot runs openedStepFn or closedStepFn when the delay plus the effect time has passed. The closed
 * step sets `hidden`, and update then returns 0 for the manager to drop the window. busy, isOpen,
 * closing_ and hidden are shared by these steps and by the input handlers, which do nothing while
 * busy.
 */
#include "engine/gui/windows/window.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/application.h"
#include "engine/core/text/text_reading.h"
#include "engine/gui/bots/bot_animation.h"
#include "engine/gui/bots/bot_color.h"
#include "engine/gui/bot_gui_fade.h"
#include "engine/gui/bots/bot_move.h"
#include "engine/gui/bots/bot_move_loop.h"
#include "engine/gui/bots/bot_sleep.h"
#include "engine/gui/bots/bot_tick.h"
#include "engine/gui/description_loader.h"
#include "engine/gui/description_values.h"
#include "engine/gui/widgets/gui_image.h"

namespace KEZ {

namespace {

// Packs the button argument into a pointer-sized word so bots get it in the message's data slot
// without any storage; for example, 2 travels as the pointer value 2.
void* argumentData(std::int32_t argument) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(argument));
}

float screenWidth() { return static_cast<float>(gApplication.width); }
float screenHeight() { return static_cast<float>(gApplication.height); }

// Sets the screen fraction and the pixel position together, leaving posZ, parent and the rest of
// the transform as they were.
void placeAt(KS_TRANSFORM3_AUTO& t, const KSPlacement& p) {
    t.relX = p.relX;
    t.relY = p.relY;
    t.posX = p.x;
    t.posY = p.y;
}

KSPlacement placementOf(const KS_TRANSFORM3_AUTO& t) { return {t.relX, t.relY, t.posX, t.posY}; }

// "x y z"; missing values are 0.
KS_POINT3 readPoint3(const std::string& text) {
    // For example, "10 20" gives {10, 20, 0}, and any value past the third is ignored.
    float v[3] = {0.0f, 0.0f, 0.0f};
    const auto pieces = splitSpaces(text);
    for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) v[i] = readFloat(pieces[i]);
    return {v[0], v[1], v[2]};
}

}  // namespace

// The tree's controls hang below the window's transform, so moving the window moves them. Both
// steps carry `this` as their user word, which the static step functions cast back.
KCWindow::KCWindow() {
    gui = std::make_unique<KC_GUI_TREE>();
    gui->setOwnerTransform(&transform);
    closedStep.userData = reinterpret_cast<std::uintptr_t>(this);
    closedStep.function = &KCWindow::closedStepFn;
    openedStep.userData = reinterpret_cast<std::uintptr_t>(this);
    openedStep.function = &KCWindow::openedStepFn;
}

KCWindow::~KCWindow() {
    // Bots may point into the tree or the background; they go first.
    effectBots.clear();
    // effectBots was cleared first; the rest of the bots go before the tree and the background are
    // destroyed with the members.
    descriptionBots.clear();
    bots.clear();
}

// ---- Description --------------------------------------------------------------------------------

namespace {

// Show and hide times and delays: a negative or unreadable time (also "inf" or "nan") is 0, an
// immediate change, rather than an effect that never finishes.
float readSeconds(const char* text) { return std::max(0.0f, readFloat(text)); }

}  // namespace

void KCWindow::loadDescription(const pugi::xml_node& element) {
    // Every attribute is optional; one that is absent keeps the default from the header.
    if (auto a = element.attribute("_name")) name = a.value();
    if (auto a = element.attribute("_typeOpen")) typeOpen = showKindFromName(a.value());
    if (auto a = element.attribute("_typeClose")) typeClose = showKindFromName(a.value());
    if (auto a = element.attribute("_typePos")) typePos = positionKindFromName(a.value());
    if (typeOpen != KShowKind::kMomental) {
        // _timeShow sets both times, so "0.3" alone gives a 0.3 s show and a 0.3 s hide; a
        // _timeHide read on the next lines overrides the hide time. Neither is read for a
        // momentary kind.
        if (auto a = element.attribute("_timeShow")) timeShow = timeHide = readSeconds(a.value());
    }
    if (typeClose != KShowKind::kMomental) {
        if (auto a = element.attribute("_timeHide")) timeHide = readSeconds(a.value());
    }
    if (auto a = element.attribute("_delayHide")) delayHide = readSeconds(a.value());
    if (auto a = element.attribute("_delayShow")) delayShow = readSeconds(a.value());
    if (auto a = element.attribute("_modal")) modal = readBool(a.value()) ? 1 : 0;
    if (auto a = element.attribute("layer")) layer = readUInt(a.value());
    // Read after "layer", so when both are present "_layer" wins.
    if (auto a = element.attribute("_layer")) layer = readUInt(a.value());
    if (auto a = element.attribute("_position")) {
        float x = 0.0f, y = 0.0f;
        // "x y" in pixels is stored as is. As a fraction, "0.25 0.5" on a 1280x720 screen gives
        // pixel 320, 360. A middle placement ignores _position, since computePositions centres it.
        if (readFloatPair(a.value(), x, y)) {
            if (typePos == KPositionKind::kPixels) {
                target.posX = x;
                target.posY = y;
            } else if (typePos == KPositionKind::kRelative) {
                placeAt(target, {x, y, screenWidth() * x, screenHeight() * y});
            }
        }
    }
    // Runs before the GUI tree exists, so a derived window cannot reach its controls here;
    // onGuiBuilt is the step that can.
    loadCustom(element);

    if (pugi::xml_node guiNode = element.child("GUI")) {
        buildGuiTree(*gui, guiNode);
        onGuiBuilt(guiNode);
    }
    if (pugi::xml_node back = element.child("background")) {
        background = std::make_unique<G_SPRITE>(std::string(back.text().get()));
        if (auto a = back.attribute("START_COLOR")) readDecimalColor(a.value(), startColor);
        if (auto a = back.attribute("END_COLOR")) readDecimalColor(a.value(), endColor);
        // -1 is passed for both when SIZE is absent.
        float w = -1.0f, h = -1.0f;
        if (auto a = back.attribute("SIZE")) readFloatPair(a.value(), w, h);
        background->setSize(w, h);
        background->setHotSpot(HS_MID);
        // The background is centred on the screen, not on the window, and does not follow the
        // window's transform.
        background->transform().posX = screenWidth() * 0.5f;
        background->transform().posY = screenHeight() * 0.5f;
        background->setColor(startColor);
    }
    if (pugi::xml_node list = element.child("bots")) {
        for (pugi::xml_node bot = list.first_child(); bot; bot = bot.next_sibling()) {
            // Comments and text between the bot elements are skipped; each element becomes one
            // stored description, and its bots are only made when the window opens.
            if (bot.type() != pugi::node_element) continue;
            KCPropertyMap description;
            description.loadFromXml(bot);
            botDescriptions.push_back(std::move(description));
        }
    }
    if (pugi::xml_node list = element.child("sounds")) {
        for (pugi::xml_node item = list.child("item"); item; item = item.next_sibling("item")) {
            // Keyed by control number; a repeated id keeps the last sound listed.
            sounds[readInt(item.attribute("id").value())] = item.attribute("sound").value();
        }
    }
    pugi::xml_node settings = element.child("settings");
    // The lower-case spelling is tried first, so it wins when both are present.
    if (!settings) settings = element.child("SETTINGS");
    if (settings) loadSettings(settings);
}

// Uses the screen size at the time of the call. Every opening starts at openStart, and the window
// rests at target.
void KCWindow::computePositions() {
    const float w = screenWidth();
    const float h = screenHeight();
    if (typePos == KPositionKind::kMiddle) placeAt(target, {0.5f, 0.5f, w * 0.5f, h * 0.5f});
    const KSPlacement rest = placementOf(target);
    openStart = target;
    closeEnd = target;
    // The open and close placements are derived from the rest placement and the effect kinds, and
    // only their fractions and pixels replace the copies of target.
    placeAt(openStart, openStartFor(typeOpen, rest, w, h));
    placeAt(closeEnd, closeEndFor(typeClose, rest, w, h));
    transform.relX = openStart.relX;
    transform.relY = openStart.relY;
    transform.posX = openStart.posX;
    transform.posY = openStart.posY;
}

// ---- Opening and closing ------------------------------------------------------------------------

void KCWindow::alphaSetter(std::uintptr_t self, const float& alpha) {
    // Static trampoline for the fade bot, which only stores a user word and a function.
    reinterpret_cast<KCWindow*>(self)->applyAlpha(alpha);
}

void KCWindow::applyAlpha(float alpha) {
    gui->root->setAlphaTree(alpha);
    // Page lists live among the window's bots, not in its tree: they fade with it too.
    bots.send(alpha, 0.0f, KMessage::kSetAlpha, 0, nullptr, 0);
}

void KCWindow::startEffect(bool opening, bool immediate) {
    const std::int32_t kind = opening ? typeOpen : typeClose;
    const bool momentary = kind == KShowKind::kMomental || immediate;
    // A momentary effect, or one asked to be immediate, takes no time; only its delay remains.
    const float t = momentary ? 0.0f : (opening ? timeShow : timeHide);
    const float delay = opening ? delayShow : delayHide;
    const auto self = reinterpret_cast<std::uintptr_t>(this);

    // Every opening starts from the show state, whatever the last hide left behind (a fade
    // out leaves the tree at alpha 0).
    if (opening && (momentary || kind != KShowKind::kFade)) applyAlpha(1.0f);
    if (momentary) {
        if (opening) {
            // Kept off screen while the show delay runs.
            transform.posX = -1000.0f;
            transform.posY = -1000.0f;
            transform.posZ = 0.0f;
        }
        KS_TRANSFORM3_AUTO value = opening ? target : closeEnd;
        // Keeps the live transform's parent rather than the one held by target or closeEnd, so
        // that applying the value leaves the window under the same parent.
        value.parent = transform.parent;
        effectBots.emplace<KT_BOT_SLEEP<KS_TRANSFORM3_AUTO>>(&transform, value, delay);
    } else if (kind == KShowKind::kFade) {
        if (opening) applyAlpha(0.0f);
        // A fade-out starts from where the tree stands: a window closed while it was still
        // fading in must not flash to full opacity first.
        const float from = opening ? 0.0f : gui->root->alpha;
        // For example, closing at alpha 0.4 with timeHide 0.5 fades 0.4 to 0 over 0.5 s, after
        // delayHide.
        effectBots.emplace<KCBot_LerpTick<float>>(t, from, opening ? 1.0f : 0.0f, delay, self,
                                                  &KCWindow::alphaSetter);
    } else {
        const KS_TRANSFORM3_AUTO& to = opening ? target : closeEnd;
        effectBots.emplace<KC_BOT_MOVE>(&transform, KS_POINT3{to.posX, to.posY, 0.0f}, t, 0.0f, delay);
    }

    // A background is recoloured only when its two colours differ; a show goes from the start
    // colour to the end colour and a hide goes back.
    if (background && startColor != endColor) {
        background->setColor(opening ? startColor : endColor);
        effectBots.emplace<KC_BOT_COLOR>(&background->mesh, t, opening ? endColor : startColor, delay);
    }
    // Runs the opened or closed step once the whole effect is over: delayShow 0.2 and timeShow 0.5
    // give 0.7 s.
    effectBots.emplace<KC_BOT_SLEEP>(delay + t, opening ? openedStep : closedStep);
}

std::int32_t KCWindow::open(bool immediate) {
    // A window on its way out finishes leaving first (its closed step runs, a pending release
    // of its graphics happens); the manager shows it again once it has left the stack.
    if (isOpen != 0) return 0;
    // Drops any hide bots still running, so the new show effect is alone in the list.
    effectBots.clear();
    onOpenBegin();
    onOpenBeginHook();
    hidden = 0;
    isOpen = 1;
    busy = 1;
    startEffect(true, immediate);
    // Bots declared in the description are made again on each opening, so their moves and shows
    // restart from their begin state.
    rebuildDescriptionBots();
    const std::int32_t r = onOpen();
    // A registered end hook replaces onOpen's result as the return value.
    return onOpenEndHook.registered() ? onOpenEndHook.call() : r;
}

std::int32_t KCWindow::close(bool immediate) {
    // Returns 0 without doing anything when the window is not open or is already leaving.
    if (isOpen == 0 || closing_) return 0;
    // A show effect still running is cut off: its opened step must not run on a window that
    // is leaving (nor make it take input again).
    effectBots.clear();
    // Set before the effect starts, so the manager lets input through to the windows below for the
    // whole hide.
    closing_ = true;
    onCloseBegin();
    onCloseBeginHook();
    busy = 1;
    startEffect(false, immediate);
    const std::int32_t r = onClose();
    return onCloseEndHook.registered() ? onCloseEndHook.call() : r;
}

std::int32_t KCWindow::openedStepFn(std::uintptr_t self) {
    auto* window = reinterpret_cast<KCWindow*>(self);
    // Clearing busy is what lets input reach the tree again.
    window->busy = 0;
    window->onOpened();
    window->onOpenedHook();
    return 0;
}

std::int32_t KCWindow::closedStepFn(std::uintptr_t self) {
    auto* window = reinterpret_cast<KCWindow*>(self);
    // Finishing the effect's bots can run this step a second time, since its own bot is among
    // them; the flag makes that nested call return at once.
    if (window->finishingEffect_) return 0;
    // The effect's other bots may count their time a frame behind this one; the window stops
    // updating now, so they jump to their end state (a faded background fully faded).
    window->finishingEffect_ = true;
    window->effectBots.send(0.0f, 0.0f, KMessage::kFinishNow, 0, nullptr, 0);
    window->finishingEffect_ = false;
    // With hidden set, the next update returns 0, and the manager takes the window off its stack.
    window->hidden = 1;
    window->busy = 0;
    window->isOpen = 0;
    window->closing_ = false;
    // Put back at the opening position, so a later open, even an immediate one, starts from it.
    window->transform.relX = window->openStart.relX;
    window->transform.relY = window->openStart.relY;
    window->transform.posX = window->openStart.posX;
    window->transform.posY = window->openStart.posY;
    window->onClosed();
    window->onClosedHook();
    // Graphics whose release the manager deferred while the window was busy are released now.
    if (window->releasePending != 0 && window->loaded != 0) window->releaseGraphics();
    return 0;
}

void KCWindow::rebuildDescriptionBots() {
    descriptionBots.clear();
    for (const KCPropertyMap& d : botDescriptions) {
        // A missing key gives whatever find returns for it; a type not handled below makes no bot.
        const std::string type = d.find("type").asString;
        const float delay = d.find("delay").asFloat;
        const float time = d.find("time").asFloat;
        if (type == "move" || type == "move_loop") {
            KC_GUI_OBJECT* object = gui->root->findChild(d.find("gui").asInt);
            // A bot whose control number is not in the tree is skipped, not an error.
            if (object == nullptr) continue;
            const KS_POINT3 begin = readPoint3(d.find("position_begin").asString);
            const KS_POINT3 end = readPoint3(d.find("position_end").asString);
            if (type == "move") {
                descriptionBots.emplace<KCBot_Move>(object->transform.get(), begin, end, time, delay);
            } else {
                descriptionBots.emplace<KCBot_MoveLoop>(object->transform.get(), delay, time, begin, end,
                                                        d.find("delay_step").asFloat);
            }
        } else if (type == "animation") {
            auto* image = gui->root->findChildAs<KC_GUI_IMAGE>(d.find("gui").asInt);
            if (image != nullptr) descriptionBots.emplace<KCBot_Animation>(&image->sprite, delay);
        } else if (type == "show" || type == "hide") {
            // "gui" may list several controls separated by '|': "3|7" makes one bot for control 3
            // and one for control 7.
            for (const std::string& number : text::split(d.find("gui").asString, '|')) {
                KC_GUI_OBJECT* object = gui->root->findChild(readInt(number));
                if (object == nullptr) continue;
                if (type == "show") {
                    descriptionBots.emplace<KCBot_GuiShow>(time, delay, object);
                } else {
                    descriptionBots.emplace<KCBot_GuiHide>(delay, time, object);
                }
            }
        }
    }
}

// ---- Graphics -----------------------------------------------------------------------------------

void KCWindow::loadGraphics() {
    // Repeated calls load nothing twice.
    if (loaded != 0) return;
    loaded = 1;
    gui->loadGraphics();
    if (background) background->loadTexture();
    // Bots learn of the load only after the tree and background have their textures.
    bots.send(0, 0, KMessage::kGraphicsLoaded, 0, nullptr, 0);
    onGraphicsLoaded();
}

void KCWindow::releaseGraphics() {
    // Clearing the flag stops closedStepFn from releasing a second time.
    releasePending = 0;
    loaded = 0;
    gui->releaseGraphics();
    if (background) background->releaseTexture();
    bots.send(0, 0, KMessage::kGraphicsReleased, 0, nullptr, 0);
    onGraphicsReleased();
}

// ---- Frame --------------------------------------------------------------------------------------

std::int32_t KCWindow::update() {
    if (hidden != 0) return 0;
    descriptionBots.tick();
    effectBots.tick();
    // The tree's update runs after both bot lists have moved this frame's controls.
    lastEvent = gui->root->dispatchUpdate();
    // Checked again: a window hidden during this step skips onUpdate, its own bots and the second
    // timer.
    if (hidden != 0) return 0;
    onUpdate();
    bots.tick();
    secondTimer += frameDelta();
    // The timer goes back to 0, not down by one second, so 0.98 plus a 0.05 s frame calls onSecond
    // and drops the 0.03 left over.
    if (secondTimer >= 1.0f) {
        onSecond();
        secondTimer = 0.0f;
    }
    // The manager keeps updating the windows below after 2; 0 makes it remove this one.
    return 2;
}

void KCWindow::draw() {
    // Drawn under the tree; the window's bots and then drawOverlay come on top.
    if (background) background->draw();
    gui->drawLevels();
    bots.draw();
    drawOverlay();
}

std::int32_t KCWindow::onButtonDown(std::int32_t argument) {
    // While an effect runs, the press reaches neither the tree nor the bots.
    if (busy != 0) return KCResult::kStopOrBusy;
    lastEvent = gui->root->dispatchButtonDown();
    // The bots hear every press the window takes, whether or not the tree reported an event.
    bots.send(0, 0, KMessage::kKeyDown, 0, argumentData(argument), 0);
    if (lastEvent != nullptr && lastEvent->eventCode == 8) onClick(lastEvent->id);
    return lastEvent != nullptr ? 1 : 0;
}

KS_GUI_EVENT* KCWindow::onButtonUp(std::int32_t argument) {
    if (busy != 0) return nullptr;
    lastEvent = gui->root->dispatchButtonUp();
    bots.send(0, 0, KMessage::kKeyUp, 0, argumentData(argument), 0);
    if (lastEvent != nullptr && lastEvent->eventCode == 8) {
        const std::int32_t number = lastEvent->id;
        // The sound is played before onClick, with an empty name when the control has no sound
        // listed.
        if (playSound.function != nullptr) {
            const auto it = sounds.find(number);
            playSound.function(playSound.user, it != sounds.end() ? it->second : std::string());
        }
        onClick(number);
        if (onClickHook.function != nullptr) onClickHook.function(onClickHook.user, number);
    }
    return lastEvent;
}

KS_GUI_EVENT* KCWindow::onPointerMove() {
    if (busy != 0) return nullptr;
    // Bots hear the move before the tree, and both happen only when the window is not busy.
    bots.send(0, 0, KMessage::kPointerMove, 0, nullptr, 0);
    lastEvent = gui->root->dispatchPointerMove();
    return lastEvent;
}

}  // namespace KEZ
