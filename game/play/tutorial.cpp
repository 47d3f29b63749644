/*
 * Implements the tutorial's delayed message bots, its step windows and the tutorial that moves
 * between them. gcTutorial::build creates one step window for each kept file of each tutorial
 * level and records the window names by level. startStep closes the current step and shows or
 * enqueues the next one, remembering the level name and index so that nextStep can move on. An
 * open step adds itself to the host's event registry and runs its start messages, either at once
 * or through gcBot_Message bots ticked in onUpdate. It then watches openings and actions: a
 * matching finish calls advance, and a disallowed opening sets an undo for the next update and
 * flashes the error image.
 */
#include "game/play/tutorial.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/text/text_reading.h"
#include "engine/gui/bots/bot_tick.h"
#include "engine/gui/bots/broadcaster.h"
#include "engine/gui/description_values.h"
#include "engine/gui/widgets/gui_image.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/platform/renderer.h"
#include "game/play/gameplay.h"
#include "game/puzzle/events.h"
#include "game/puzzle/pack_manager.h"

namespace {

// Name of the window shown over the switch from the tutorial to the first normal level; when it
// cannot be found, the switch happens at once.
constexpr const char* kFade = "Fade_Transition";
// Upper bound passed to parseInteger for both coordinates, so every point that is kept fits in an
// int.
constexpr long long kMaxCell = 1000;  // far beyond any grid; keeps the numbers sane

// "c r|c r|..."; parts that are not two whole numbers in range are left out.
std::vector<GG_POINT> readPoints(const std::string& text) {
    std::vector<GG_POINT> points;
    // Example: "3 4|x 1|2 5 6|7 0" gives (3,4) and (7,0); "x 1" fails to parse and "2 5 6" has
    // three words.
    for (const std::string& part : KEZ::text::split(text, '|')) {
        const std::vector<std::string> words = KEZ::text::splitWords(part);
        if (words.size() != 2) continue;
        const auto column = KEZ::text::parseInteger(words[0], 0, kMaxCell);
        const auto row = KEZ::text::parseInteger(words[1], 0, kMaxCell);
        if (!column || !row) continue;
        points.push_back({static_cast<int>(*column), static_cast<int>(*row)});
    }
    return points;
}

float readDelay(const pugi::xml_node& item) {
    // A missing, unparsable, zero or negative delay all become 0, which runStartMessages runs at
    // once instead of scheduling.
    const float delay = KEZ::text::leadingFloat32(item.attribute("delay").value()).value_or(0.0f);
    return delay > 0.0f ? delay : 0.0f;
}

void readMessages(const pugi::xml_node& list, std::vector<gcWindow_TutorialStep::Message>& out) {
    for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling()) {
        // Comments and text between the items are skipped; each element gives one message, and its
        // value attribute becomes the command even when absent.
        if (item.type() != pugi::node_element) continue;
        out.push_back({item.attribute("value").value(), readDelay(item)});
    }
}

// Hexadecimal AARRGGBB into float channels of 0..1.
KS_COLORf readColour(const std::string& text) {
    // Bits 16-23, 8-15 and 0-7 fill the first three channels and bits 24-31 the last; for example
    // 0xFF804000 gives 128/255, 64/255, 0 and 1.
    const std::uint32_t argb = KEZ::readHexColor(text);
    return {static_cast<float>((argb >> 16) & 0xFFu) / 255.0f, static_cast<float>((argb >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(argb & 0xFFu) / 255.0f, static_cast<float>((argb >> 24) & 0xFFu) / 255.0f};
}

void setTreeVisible(KEZ::KC_GUI_OBJECT& object, bool visible) {
    // The flag is set on the object and recursively on every descendant, so an image with children
    // shows or hides as one.
    object.visible = visible ? 1 : 0;
    for (const auto& child : object.children) setTreeVisible(*child, visible);
}

}  // namespace

// =============================================================================================
// Delayed messages
// =============================================================================================

gcBot_Message::gcBot_Message(std::string command, float delay, KITutorialHost& host)
    : KCBot(delay), command_(std::move(command)), host_(host) {}

// Runs the command at most once; ran_ stops a later stop() from running it a second time.
void gcBot_Message::onStart() {
    if (ran_) return;
    ran_ = true;
    host_.runCommand(command_);
}

// All the work happens in onStart, so the bot reports finished on its first update.
std::int32_t gcBot_Message::update(float) { return KCResult::kFinished; }

// Stopping a bot that has not started still delivers its command before the finish hook is called.
void gcBot_Message::stop() {
    if (!ran_) {
        ran_ = true;
        host_.runCommand(command_);
    }
    callFinishHook();
}

// =============================================================================================
// Step window
// =============================================================================================

gcWindow_TutorialStep::gcWindow_TutorialStep() {
    // Each event id is bound to a handler here; onOpenBegin adds the window to the host's registry
    // and onClosed removes it.
    listen(GEEvent::OpenFinished, this, &gcWindow_TutorialStep::onOpenFinished);
    listen(GEEvent::OpenFinishedWithErrors, this, &gcWindow_TutorialStep::onOpenFinishedWithErrors);
    listen(GEEvent::SelectionCancelled, this, &gcWindow_TutorialStep::onSelectionCancelled);
    listen(GEEvent::HintUsed, this, &gcWindow_TutorialStep::onHintUsed);
    listen(GEEvent::ShopOpened, this, &gcWindow_TutorialStep::onShopOpened);
    listen(GEEvent::ShopClosed, this, &gcWindow_TutorialStep::onShopClosed);
    listen(GEEvent::ItemBought, this, &gcWindow_TutorialStep::onItemBought);
    listen(GEEvent::FinishShown, this, &gcWindow_TutorialStep::onFinishShown);
    listen(GEEvent::GamePaused, this, &gcWindow_TutorialStep::onGamePaused);
    listen(GEEvent::GameResumed, this, &gcWindow_TutorialStep::onGameResumed);
}

// Message bots hold a reference to the host, and they are dropped before the window goes.
gcWindow_TutorialStep::~gcWindow_TutorialStep() { messageBots.clear(); }

// Null until build attaches the step to a tutorial; every caller checks for it.
KITutorialHost* gcWindow_TutorialStep::host() const { return tutorial != nullptr ? &tutorial->host() : nullptr; }

void gcWindow_TutorialStep::loadCustom(const pugi::xml_node& element) {
    readMessages(element.child("messages_start"), messagesStart);
    readMessages(element.child("messages_end"), messagesEnd);
    const pugi::xml_node finish = element.child("finish");
    // finishOnCells becomes true only when <finish> has an <elements> child; if that list reads as
    // empty, the first clean opening finishes the step.
    finishOnCells = false;
    if (!finish) return;
    if (const pugi::xml_node cells = finish.child("elements")) {
        finishCells = readPoints(cells.attribute("value").value());
        finishOnCells = true;
    }
    // From the first "action" on, every following child names an action.
    for (pugi::xml_node action = finish.child("action"); action; action = action.next_sibling()) {
        if (action.type() != pugi::node_element) continue;
        // Each action word is stored as written, and wantsAction compares whole words; purchases
        // are matched in the form buy::<item>.
        finishActions.emplace_back(action.attribute("value").value());
    }
}

void gcWindow_TutorialStep::loadSettings(const pugi::xml_node& element) {
    settings.loadFromXml(element);
    // Without error_time, the colours, the time and the image keep their earlier values, and the
    // image is not hidden here.
    if (!settings.contains("error_time")) return;
    errorTime = std::max(0.0f, settings.find("error_time").asFloat);
    errorColorStart = readColour(settings.find("error_color_start").asString);
    errorColorEnd = readColour(settings.find("error_color_end").asString);
    errorImage = nullptr;
    // The image is looked up by its numeric id in this window's own GUI tree; without gui or
    // error_id there is no error image, and flashing does nothing.
    if (gui && settings.contains("error_id")) {
        errorImage = gui->root->findChildAs<KEZ::KC_GUI_IMAGE>(settings.find("error_id").asInt);
    }
    setErrorVisible(false);
}

void gcWindow_TutorialStep::setErrorVisible(bool visible) {
    if (errorImage != nullptr) setTreeVisible(*errorImage, visible);
}

void gcWindow_TutorialStep::runStartMessages() {
    KITutorialHost* game = host();
    // Without an attached tutorial nothing runs, not even the messages with no delay.
    if (game == nullptr) return;
    for (const Message& message : messagesStart) {
        // Messages with no delay run right away in list order; delayed ones become bots in
        // messageBots, which onUpdate ticks.
        if (message.delay <= 0.0f) {
            game->runCommand(message.command);
        } else {
            messageBots.emplace<gcBot_Message>(message.command, message.delay, *game);
        }
    }
}

void gcWindow_TutorialStep::onOpenBegin() {
    // The window joins the registry once per opening; listening_ prevents a second add if it
    // reopens before onClosed has run.
    if (KITutorialHost* game = host(); game != nullptr && !listening_) {
        registry_ = &game->events();
        registry_->addListener(this);
        listening_ = true;
    }
    // Each opening resets the finish count to the full cell list and cancels any leftover undo or
    // running flash.
    remainingCells = finishCells;
    undoPending_ = false;
    bots.clear();
    setErrorVisible(false);
    // Message bots start unpaused even if the game was paused when this step last closed.
    messageBots.paused = 0;
    runStartMessages();
}

void gcWindow_TutorialStep::onCloseBegin() {
    // Messages still waiting never run.
    messageBots.clear();
    if (KITutorialHost* game = host()) {
        // End messages all run at once, whatever their delays.
        for (const Message& message : messagesEnd) game->runCommand(message.command);
    }
}

void gcWindow_TutorialStep::onClosed() {
    // Removing the listener here, and not in onCloseBegin, keeps the step getting events while it
    // closes; wrongMove and advance check currentWindow so that a closing step does not act.
    if (registry_ != nullptr) registry_->removeListener(this);
    registry_ = nullptr;
    listening_ = false;
    undoPending_ = false;
}

void gcWindow_TutorialStep::onUpdate() {
    messageBots.tick();
    // The undo runs here, outside the event dispatch that set the flag, and once per flag.
    if (undoPending_) {
        undoPending_ = false;
        if (KITutorialHost* game = host()) game->runCommand("gameplay::process::undo");
    }
}

void gcWindow_TutorialStep::onClick(std::int32_t object) {
    if (tutorial == nullptr) return;
    // Button ids come from settings; a window with neither setting ignores clicks.
    if (settings.contains("button_next") && object == settings.find("button_next").asInt) {
        tutorial->nextStep();
    } else if (settings.contains("button_start_game") && object == settings.find("button_start_game").asInt) {
        tutorial->startGameBehindFade();
    }
}

void gcWindow_TutorialStep::restartStep() {
    // Delayed start messages from the previous run are dropped before the end messages and a fresh
    // round of start messages run.
    messageBots.clear();
    if (KITutorialHost* game = host()) {
        for (const Message& message : messagesEnd) game->runCommand(message.command);
    }
    runStartMessages();
}

void gcWindow_TutorialStep::wrongMove() {
    // A step on its way out leaves the opening to the step that replaced it (one undo).
    if (tutorial == nullptr || tutorial->currentWindow != this) return;
    // The opening's command is still reporting its end to the other listeners: it is taken
    // back at this window's next update, never from inside that report.
    undoPending_ = true;
    // Without an error image the undo still happens and only the flash is skipped.
    flashError();
}

void gcWindow_TutorialStep::flashError() {
    if (errorImage == nullptr) return;
    setErrorVisible(true);
    // Clearing the bots cancels any flash in progress, so repeated errors start again from the
    // start colour instead of stacking lerps.
    bots.clear();
    errorImage->sprite.setColor(KCRenderer::toARGB(errorColorStart));
    // The lerp goes from the start colour to the end colour, and its finish hook adds the way
    // back.
    flash(errorColorStart, errorColorEnd, true);
}

void gcWindow_TutorialStep::flash(const KS_COLORf& from, const KS_COLORf& to, bool thenBack) {
    // The window's address is passed as the callback's user word because the lerp calls a plain
    // static function.
    auto* bot = bots.emplace<KEZ::KCBot_LerpTick<KS_COLORf>>(errorTime, from, to, 0.0f,
                                                             reinterpret_cast<std::uintptr_t>(this),
                                                             &gcWindow_TutorialStep::setErrorColor);
    if (thenBack) {
        // Only the forward half gets a finish hook; the return half has none, which is how
        // flashBack recognises it.
        bot->finishHook.userData = reinterpret_cast<std::uintptr_t>(this);
        bot->finishHook.function = &gcWindow_TutorialStep::flashBack;
    }
}

void gcWindow_TutorialStep::setErrorColor(std::uintptr_t self, const KS_COLORf& colour) {
    auto* window = reinterpret_cast<gcWindow_TutorialStep*>(self);
    // The image is checked on every tick because a later loadSettings can unset it.
    if (window->errorImage != nullptr) window->errorImage->sprite.setColor(KCRenderer::toARGB(colour));
}

std::int32_t gcWindow_TutorialStep::flashBack(std::uintptr_t self) {
    auto* window = reinterpret_cast<gcWindow_TutorialStep*>(self);
    // The hook runs once when the first half lands and may run again as it ends: one way back.
    bool returning = false;
    for (const auto& bot : window->bots.bots) {
        auto* lerp = dynamic_cast<KEZ::KCBot_LerpTick<KS_COLORf>*>(bot.get());
        // A colour lerp without a finish hook is the return half already created, so no second one
        // is added.
        if (lerp != nullptr && lerp->finishHook.function == nullptr) returning = true;
    }
    // The return half swaps the colours and has no hook, so the flash ends after it.
    if (!returning) window->flash(window->errorColorEnd, window->errorColorStart, false);
    return 0;
}

bool gcWindow_TutorialStep::wantsAction(const std::string& word) const {
    // Exact whole-word match: "buy::Hint" and "buy::hint" are different actions.
    return std::find(finishActions.begin(), finishActions.end(), word) != finishActions.end();
}

void gcWindow_TutorialStep::advance() {
    // Only the current step may move the tutorial on, so an event that reaches a closing step
    // cannot skip a step.
    if (tutorial != nullptr && tutorial->currentWindow == this) tutorial->nextStep();
}

void gcWindow_TutorialStep::onOpenFinished(const gcCellList* cells) {
    // The cell a hint opens is the game's move, not the player's. It opens after the hint
    // was reported used, often under the next step already.
    if (tutorial != nullptr && tutorial->takeHintOpening(cells)) return;
    // A step waiting for the level's completion accepts every clean opening until FinishShown
    // arrives.
    if (wantsAction("level_did_complete")) return;
    // A step finished by any other action allows no clean opening: the opening is taken back and
    // the error flashes.
    if (!finishActions.empty()) {
        wrongMove();
        return;
    }
    // Steps with neither actions nor cells, which finish through their next button, let every
    // clean opening pass.
    if (!finishOnCells || cells == nullptr) return;
    // Opened cells tick off matching points, and other cells are ignored; for example, with (1,2)
    // and (3,4) remaining, an opening of (3,4) and (5,5) leaves (1,2) to open.
    for (const gcElement* cell : *cells) {
        const auto found = std::find_if(remainingCells.begin(), remainingCells.end(), [cell](const GG_POINT& point) {
            return point.column == cell->column && point.row == cell->row;
        });
        if (found != remainingCells.end()) remainingCells.erase(found);
    }
    if (remainingCells.empty()) advance();
}

void gcWindow_TutorialStep::onOpenFinishedWithErrors(const gcCellList*) {
    // Any opening with an error is taken back when the step has a finish condition,
    // level_did_complete included.
    if (!finishActions.empty() || finishOnCells) wrongMove();
}

void gcWindow_TutorialStep::onSelectionCancelled() {
    // Each action handler advances only a step that lists that action; every other step ignores
    // the event.
    if (wantsAction("use_reset")) advance();
}

void gcWindow_TutorialStep::onHintUsed() {
    if (wantsAction("use_hint")) advance();
}

void gcWindow_TutorialStep::onShopOpened() {
    if (wantsAction("use_store")) advance();
}

void gcWindow_TutorialStep::onShopClosed() {
    if (wantsAction("close_store")) advance();
}

void gcWindow_TutorialStep::onItemBought(std::string item) {
    // A purchase matches an action written as buy:: followed by the item's name.
    if (wantsAction("buy::" + item)) advance();
}

void gcWindow_TutorialStep::onFinishShown() {
    if (wantsAction("level_did_complete")) advance();
}

// Pausing the game freezes delayed messages; onGameResumed or the next onOpenBegin unpauses them.
void gcWindow_TutorialStep::onGamePaused() { messageBots.paused = 1; }
void gcWindow_TutorialStep::onGameResumed() { messageBots.paused = 0; }

// =============================================================================================
// The tutorial
// =============================================================================================

gcTutorial::gcTutorial(KEZ::KCWindowManager& windowManager, KITutorialHost& host)
    : windows(windowManager), host_(host) {}

bool gcTutorial::keepsFile(const std::string& resourceName, const std::string& postfix) {
    // The file's own name: after the blank that separates a mounted folder from it, and after
    // any folder separator inside the name.
    std::size_t start = resourceName.find_last_of(" /\\");
    start = start == std::string::npos ? 0 : start + 1;
    const std::string file = resourceName.substr(start);
    // Examples with postfix "_pc": "s2.xml" has no underscore and is kept; "s2_mac.xml" gives
    // "_mac" and is left out.
    const std::size_t underscore = file.find('_');
    if (underscore == std::string::npos) return true;
    const std::size_t dot = file.find('.');
    // A dot before the first underscore puts the underscore after the file's first dot, so the
    // file is left out.
    if (dot != std::string::npos && dot < underscore) return false;
    // Without a dot, the whole tail from the underscore is compared with the postfix.
    return file.substr(underscore, dot == std::string::npos ? std::string::npos : dot - underscore) == postfix;
}

void gcTutorial::build(KCPackManager& packs, const std::string& postfix) {
    // Kept so that startGame can find the first normal level.
    packs_ = &packs;
    for (const auto& pack : packs.packs(GEPackKind::Tutorial)) {
        for (std::size_t i = 0; i < pack->levelCount(); ++i) {
            const KCLevel* level = pack->level(i);
            if (level == nullptr) continue;
            std::vector<std::string> names;
            for (const std::string& file : level->tutorialFiles) {
                if (!keepsFile(file, postfix)) continue;
                // Every kept file gets its own window now, so later startStep calls only look
                // windows up by name.
                KEZ::KCWindow* window = windows.createWindow(file);
                auto* step = dynamic_cast<gcWindow_TutorialStep*>(window);
                if (step == nullptr) {
                    // A null window is skipped silently; only a window of another type is
                    // reported.
                    if (window != nullptr) {
                        std::fprintf(stderr, "%s: not a tutorial step (\"_type\" must be \"TWindow_TutorialStep\"); left out\n",
                                     file.c_str());
                    }
                    continue;
                }
                step->tutorial = this;
                names.push_back(step->name);
            }
            // Levels without a kept step file get no entry, so stepsOf returns null for them; a
            // level name met twice replaces the earlier entry.
            if (!names.empty()) steps[level->name()] = std::move(names);
        }
    }
}

const std::vector<std::string>* gcTutorial::stepsOf(const std::string& levelName) const {
    const auto found = steps.find(levelName);
    // The pointer points into the map and stays valid only while steps is not changed.
    return found != steps.end() ? &found->second : nullptr;
}

void gcTutorial::closeCurrent() {
    if (currentWindow == nullptr) return;
    // The step is closed only if it is the window shown under its name; a step already hidden or
    // replaced is just forgotten.
    if (windows.findShown(currentWindow->name) == currentWindow) currentWindow->close(true);
    currentWindow = nullptr;
}

void gcTutorial::startStep(const std::string& levelName, std::uint32_t index) {
    const std::vector<std::string>* list = stepsOf(levelName);
    // Past the end, currentName and currentStep keep their values, so running() stays true after
    // the last step closes.
    if (list == nullptr || index >= list->size()) {
        closeCurrent();
        return;
    }
    const std::string& stepName = (*list)[index];
    KEZ::KCWindow* window = windows.find(stepName);
    // Asked for the step that is already open and not closing, the window restarts in place
    // instead of closing and showing again.
    if (window != nullptr && window == currentWindow && window->isOpen != 0 && !window->closing()) {
        if (auto* step = dynamic_cast<gcWindow_TutorialStep*>(window)) step->restartStep();
    } else {
        closeCurrent();
        auto* step = dynamic_cast<gcWindow_TutorialStep*>(window);
        // Steps flagged is_in_stack wait in the window manager's queue; other steps are shown at
        // once.
        if (step != nullptr && KEZ::text::readFlag(step->settings.find("is_in_stack").asString)) {
            windows.enqueue(stepName);
        } else {
            windows.show(stepName, false);
        }
    }
    // currentWindow is set even when the lookup found nothing; closeCurrent then has nothing to
    // close.
    currentWindow = window;
    currentName = levelName;
    currentStep = index;
}

void gcTutorial::refusedPress() {
    auto* step = dynamic_cast<gcWindow_TutorialStep*>(currentWindow);
    // Only a step that is currently listening flashes; a step between openings stays dark.
    if (step != nullptr && step->listening()) step->flashError();
}

bool gcTutorial::takeHintOpening(const gcCellList* cells) {
    if (hintCell_ == nullptr || cells == nullptr) return false;
    // The first opening that holds the hinted cell uses up the mark; later openings count as the
    // player's.
    if (std::find(cells->begin(), cells->end(), hintCell_) == cells->end()) return false;
    hintCell_ = nullptr;
    return true;
}

void gcTutorial::restartLevel() {
    hintCell_ = nullptr;
    // Without a running tutorial, only the pending hint is forgotten.
    if (currentName.empty()) return;
    startStep(currentName, 0);
}

void gcTutorial::end() {
    hintCell_ = nullptr;
    closeCurrent();
    currentName.clear();
}

void gcTutorial::startGameBehindFade() {
    KEZ::KCWindow* fade = windows.find(kFade);
    if (fade == nullptr) {
        startGame();
        return;
    }
    // The hook is set on the fade window itself and cleared in onFadeOpened, so a later opening of
    // the fade starts no level.
    fade->onOpenedHook.user = reinterpret_cast<std::uintptr_t>(this);
    fade->onOpenedHook.function = &gcTutorial::onFadeOpened;
    windows.show(kFade, false);
}

void gcTutorial::onFadeOpened(std::uintptr_t self) {
    auto* tutorial = reinterpret_cast<gcTutorial*>(self);
    if (KEZ::KCWindow* fade = tutorial->windows.find(kFade)) fade->onOpenedHook = {};
    tutorial->startGame();
    if (tutorial->windows.findShown(kFade) != nullptr) tutorial->windows.hide(kFade, false);
}

void gcTutorial::startGame() {
    std::string first;
    if (packs_ != nullptr) {
        const auto& normal = packs_->packs(GEPackKind::Normal);
        if (!normal.empty()) {
            // Only the first normal pack is looked at; if it has no first level, first stays
            // empty.
            if (const KCLevel* level = packs_->firstLevel(*normal.front())) first = level->name();
        }
    }
    // Without any normal pack the tutorial simply ends.
    if (!first.empty()) host_.startLevel(first);
    // The step closes and the tutorial stops whether or not a level was started.
    closeCurrent();
    currentName.clear();
}
