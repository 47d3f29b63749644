/*
 * Runs one level of the picture puzzle on top of a grid process (`process_`), a view (`view_`),
 * on-screen controls, cell effects and a queue of timed bots. `loadComponents` must run once
 * before any level. `loadLevel` then starts a level, and its caller prepares the graphics; after
 * that, `update` and `draw` run each frame. Pointer input is panned or zoomed here, otherwise
 * mapped into the grid's plain cell pitch and passed to the process. The process answers with
 * broadcast events, and their handlers pay money, grant hints, count mistakes and end the level as
 * won or lost. The shared flags `running`, `paused`, `ended`, `inputBlocked` and `replaying_` gate
 * almost every handler. A level left half-way is kept in the player's progress record and replayed
 * when that level is next loaded.
 */
#include "game/play/gameplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/fatal_load_error.h"
#include "engine/core/repository.h"
#include "engine/core/utf16.h"
#include "engine/gui/bots/bot_sleep.h"
#include "engine/gui/bots/broadcaster.h"
#include "engine/media/sound_manager.h"
#include "engine/platform/input.h"
#include "engine/platform/key_codes.h"
#include "game/play/cell_effects.h"
#include "game/play/saved_play.h"
#include "game/play/tutorial.h"
#include "game/puzzle/events.h"
#include "game/puzzle/pack_manager.h"
#include "game/puzzle/progress_profile.h"

namespace {

constexpr float kFinishPause = 3.0f;  // seconds between the end of the win sweep and the finish window
// A louder theme would drown the win jingle: while it plays the music steps down to this gain
// (a tenth of full volume).
constexpr float kJingleMusicGain = 0.1f;

// Splits on every "::", keeping empty pieces: "gameplay::pause" gives {"gameplay", "pause"}, "a::"
// gives {"a", ""}, and an empty text gives one empty token. When no separator is left, `end` is
// npos, so `substr` takes the whole remainder.
std::vector<std::string> splitCommand(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("::", start);
        tokens.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return tokens;
        start = end + 2;
    }
}

// Returns the tokens from index `from` on; an index at or past the end gives an empty list rather
// than an out-of-range iterator.
std::vector<std::string> rest(const std::vector<std::string>& tokens, std::size_t from) {
    if (from >= tokens.size()) return {};
    return {tokens.begin() + static_cast<std::ptrdiff_t>(from), tokens.end()};
}

// Reads a decimal number: text that is not a number reads as 0, negatives become 0 and values are
// capped at 1000000, so "-5" gives 0 and "2000000" gives 1000000.
unsigned readUnsigned(const pugi::xml_attribute& attribute) {
    const long long value = std::strtoll(attribute.value(), nullptr, 10);
    return value < 0 ? 0u : static_cast<unsigned>(std::min<long long>(value, 1000000));
}

}  // namespace

gcGameplay::gcGameplay(KIGameplayHost& host)
    : host_(host), controls_([this] { useHint(); }), controlsInput_(*this) {
    // Every part listens on the host's broadcaster. The handlers registered below are this
    // object's reactions to the grid process's events.
    KEZ::KCBroadcaster& events = host_.events();
    process_.setEvents(&events);
    process_.controls = &controlsInput_;
    view_.listenTo(events);
    // The game draws only when something changed: a zoom or a pan is such a change.
    view_.cameraMoved = [] { gApplication.requestFrame(); };
    controls_.listenTo(events);
    controls_.addDelegate(this);
    controls_.setWindows(this);
    listen(GEEvent::CellOpened, this, &gcGameplay::onCellOpened);
    listen(GEEvent::CellOpenedWrong, this, &gcGameplay::onCellOpenedWrong);
    listen(GEEvent::OpenFinished, this, &gcGameplay::onOpenFinished);
    listen(GEEvent::OpenFinishedWithErrors, this, &gcGameplay::onOpenFinishedWithErrors);
    listen(GEEvent::OpenUndone, this, &gcGameplay::onOpenUndone);
    listen(GEEvent::CellsRestored, this, &gcGameplay::onCellsRestored);
    events.addListener(this);
}

gcGameplay::~gcGameplay() {
    // Effects end first, then the bot queue and the process are emptied, and graphics go back
    // last.
    effects_.endLevel();
    bots_.clear();
    process_.clear();
    releaseGraphics();
}

// --- Components --------------------------------------------------------------------------

pugi::xml_document* gcGameplay::acquire(const std::string& key) {
    // `files_` maps a component key such as "settings" or "effects" to a repository file name. A
    // missing file, or one without a root element, is reported as a load error under "gameplay."
    // plus the key.
    const std::string& name = files_.find(key).asString;
    pugi::xml_document* document = gRepository ? gRepository->acquireXml(name) : nullptr;
    if (document == nullptr || !document->document_element()) KEZ::fatalLoadError("gameplay." + key);
    return document;
}

void gcGameplay::loadComponents(const KCPropertyMap& gameplayFiles) {
    files_ = gameplayFiles;
    {
        pugi::xml_document* settings = acquire("settings");
        // The root's first element carries the values.
        pugi::xml_node element = settings->document_element().first_child();
        while (element && element.type() != pugi::node_element) element = element.next_sibling();
        defaultMoneyPerCell_ = element.attribute("sunime_one").as_int(0);
        defaultMoneyPerBonus_ = element.attribute("sunime_bonus").as_int(0);
        defaultMaxHints_ = readUnsigned(element.attribute("max_hints"));
        gRepository->release(settings);
    }
    // The documents stay acquired until `loadAll` has read every one, because the loader returns
    // nodes that live inside them; only then are they released.
    std::vector<pugi::xml_document*> held;
    controls_.loadAll([&](const std::string& key) {
        pugi::xml_document* document = acquire(key);
        held.push_back(document);
        return document->document_element();
    });
    for (pugi::xml_document* document : held) gRepository->release(document);
    {
        pugi::xml_document* effects = acquire("effects");
        effects_.load(effects->document_element(),
                      [this](const std::string& key) { return KEZ::utf8ToUtf16(host_.text(key)); });
        gRepository->release(effects);
    }
    // The process keeps a pointer into `effects_.settings`, so `effects_` must outlive any level
    // play.
    process_.setSettings(&effects_.settings);
    view_.setCellAnimations(effects_.find("square"), effects_.find("cross"), effects_.find("mistake"));
    view_.setSelectionFont(effects_.selectionFontLoaded ? &effects_.selectionFont : nullptr);
    view_.setMistakesFormat(KEZ::utf8ToUtf16(host_.text("game_txt_mistakes_left")));
}

// --- Starting a level ----------------------------------------------------------------------

KCPack* gcGameplay::currentPack() const {
    KCPackManager* packs = host_.packs();
    return packs != nullptr ? packs->currentPack : nullptr;
}

KCLevel* gcGameplay::currentLevel() const {
    KCPackManager* packs = host_.packs();
    return packs != nullptr ? packs->currentLevel() : nullptr;
}

bool gcGameplay::inTutorial() const {
    const KCPack* pack = currentPack();
    return pack != nullptr && pack->kind() == GEPackKind::Tutorial;
}

bool gcGameplay::loadLevel(const std::string& path) {
    // The view rebuilds its sprites from the files below: give the old graphics back first.
    // The caller prepares the graphics of the new level.
    releaseGraphics();
    // A previous level is closed first; `close` may save it for resume before its state is reset.
    if (running || !levelPath.empty()) close();
    ended = false;
    inputBlocked = false;
    lastError_.clear();
    // Without a current player, nothing loads: the call fails with `lastError_` set and no level
    // path kept.
    if (!host_.hasPlayer()) {
        lastError_ = "no current player";
        return false;
    }
    if (!gRepository || gRepository->findFile(path) == nullptr) KEZ::fatalLoadError(path);

    levelPath = path;
    // The per-level rewards and hint cap start from the component defaults; a "max_hint" command
    // can change the cap later.
    moneyPerCell = defaultMoneyPerCell_;
    moneyPerBonus = defaultMoneyPerBonus_;
    maxHints = defaultMaxHints_;

    GG_PARSE_ERROR parseError;
    // On a parse failure the message is prefixed with the path and the level path is cleared, so a
    // later `close` sees no level.
    if (!process_.startLevelResource(*gRepository, path, &parseError)) {
        lastError_ = path + ": " + parseError.message;
        levelPath.clear();
        return false;
    }
    bool viewOk = false;
    {
        pugi::xml_document* ambient = acquire("ambient");
        pugi::xml_document* numbers = acquire("numbers");
        std::string reason;
        // The number sprites are sized by the smaller side of a grid element. The ambient must
        // load before the numbers are tried.
        viewOk = view_.loadAmbient(ambient->document_element(), &reason) && view_.loadNumbers(numbers->document_element(), std::min(process_.grid().elSize.x, process_.grid().elSize.y), &reason);
        if (!viewOk) lastError_ = "gameplay view: " + reason;
        gRepository->release(ambient);
        gRepository->release(numbers);
    }
    if (viewOk && !view_.layout(process_)) {
        viewOk = false;
        lastError_ = path + ": the grid settings cannot be laid out";
    }
    // A grid larger than the screen is played through the view's zoom, up to a side of 60.
    if (viewOk && view_.zoomable() &&
        (process_.grid().columns() > kLargestZoomSide || process_.grid().rows() > kLargestZoomSide)) {
        const GG_GRID_GEOMETRY& g = view_.geometry();
        viewOk = false;
        lastError_ = path + ": the grid (" + std::to_string(process_.grid().columns()) + " x " +
                     std::to_string(process_.grid().rows()) + " cells, " + std::to_string(g.width) + " x " +
                     std::to_string(g.height) + " pixels) does not fit the screen, and only grids up to " +
                     std::to_string(kLargestZoomSide) + " cells a side zoom";
    }
    // Any view failure undoes the process's level as well, leaving nothing half-started.
    if (!viewOk) {
        process_.clear();
        levelPath.clear();
        return false;
    }
    view_.setLevelSprites(process_.level());

    // The backdrop is the pack's "background" image; a pack without one leaves the view with no
    // backdrop.
    background_.reset();
    if (const KCPack* pack = currentPack()) {
        const std::string image = pack->properties.find("background").asString;
        if (!image.empty()) background_ = std::make_unique<G_SPRITE>(image);
    }
    view_.setBackdrop(background_.get());

    // The allowed number of mistakes is the player's "error" item count, which buying "error"
    // refreshes mid-level.
    allowedErrors = host_.playerItem("error");
    view_.setAllowedErrors(allowedErrors);
    view_.errorPanel().reset();
    // A mistake made stays made: the player's undo closes the cell again but keeps the count
    // and the mark. The tutorial takes its wrong moves back itself and counts none.
    view_.errorPanel().undoTakesMarks = inTutorial();

    // The tutorial always starts with one hint. Otherwise the player's "hint_start" item is added,
    // unless hints are locked; a zero or negative count adds nothing.
    const int startHints = inTutorial() ? 1 : host_.playerItem("hint_start");
    if (!hintsLocked && startHints > 0) hintsAvailable += static_cast<unsigned>(startHints);
    refreshHints();
    for (const char* name : {"hint", "store", "reset_selection"}) {
        controls_.command({name, "visible", "true"});
    }
    running = true;
    paused = false;
    // The level's play count rises with every start; the "add_money" command pays only while it is
    // 1.
    if (KCLevel* level = currentLevel()) {
        KCProperty& count = level->properties.find("play_count");
        count.setInt(count.asInt + 1);
    }
    ++levelStarts;
    // In the tutorial every cell starts blocked, so only the cells its steps unblock can be
    // opened.
    if (inTutorial()) process_.processCommand({"is_block", "true"});
    // The tutorial's steps wait for openings: a press on an open cell opens nothing there.
    process_.clearing = !inTutorial();
    host_.events().send(GEEvent::LevelStarted);
    process_.checkMode = controls_.checkMode();
    // Restoring comes last because it opens cells through the ready process and checks the kept
    // mistakes against `allowedErrors`.
    resumed_ = !inTutorial() && restoreKept();
    return true;
}

void gcGameplay::prepareGraphics() {
    // Preparing and releasing are guarded by one flag, so repeated calls do nothing until the
    // other one has run.
    if (graphicsPrepared_) return;
    graphicsPrepared_ = true;
    if (background_) {
        background_->loadTexture();
        background_->setHotSpot(HS_UL);
        background_->transform().posX = 0.0f;
        background_->transform().posY = 0.0f;
        background_->transform().posZ = 0.0f;
    }
    view_.loadGraphics();
    controls_.loadGraphicsAll();
    effects_.loadGraphics();
}

void gcGameplay::releaseGraphics() {
    if (!graphicsPrepared_) return;
    graphicsPrepared_ = false;
    if (background_) background_->releaseTexture();
    view_.releaseGraphics();
    controls_.releaseGraphicsAll();
    effects_.releaseGraphics();
}

// --- Frames and input --------------------------------------------------------------------------

void gcGameplay::update(float delta) {
    // The bot queue ticks even when no level runs or the game is paused, so the finish timer and
    // the music restore keep counting.
    bots_.tick();
    if (!running || paused) return;
    // The clock stops with the level: the finished picture shows the time it was won in.
    if (!ended) elapsed += delta;
    view_.update(delta);
    controls_.updateAll();
    process_.update();
    effects_.update(delta);
}

void gcGameplay::draw() {
    if (!running) return;
    if (background_) background_->draw();
    // The view shows the mistakes still allowed, for example 3 allowed and 1 made shows 2.
    view_.setLevelCounters(elapsed, allowedErrors - errorsMade);
    view_.draw(process_, shownMoney);
    controls_.drawAll();
    effects_.draw();
}

// The grid's own lookup uses the plain cell pitch; the view knows where blocks are offset.
// A pointer over a cell is moved to the middle of that cell's plain-pitch place, anywhere
// else off the grid, so both agree on every cell.
GG_POINTER gcGameplay::toModel(const GG_POINTER& pointer) const {
    GG_POINTER moved = pointer;
    int column = 0;
    int row = 0;
    if (view_.cellAtPoint(static_cast<float>(pointer.x), static_cast<float>(pointer.y), column, row)) {
        const KS_VECTOR2 at = view_.plainPoint(column, row);
        moved.x = static_cast<int>(std::floor(at.x));
        moved.y = static_cast<int>(std::floor(at.y));
    } else {
        // A point far off any grid, so the process finds no cell under the pointer.
        moved.x = -100000;
        moved.y = -100000;
    }
    return moved;
}

GG_POINTER gcGameplay::pointerNow() {
    // Without an input device the pointer keeps its default values. Key slots 1 and 2 are read as
    // the left and right buttons.
    GG_POINTER pointer;
    if (gInput != nullptr) {
        pointer.x = gInput->pointerX;
        pointer.y = gInput->pointerY;
        pointer.left = static_cast<std::int8_t>(gInput->keys[1]);
        pointer.right = static_cast<std::int8_t>(gInput->keys[2]);
    }
    return pointer;
}

void gcGameplay::buttonDown(std::int32_t key) { buttonDown(key, pointerNow()); }
void gcGameplay::pointerMoved() { pointerMoved(pointerNow()); }
void gcGameplay::buttonUp(std::int32_t key) { buttonUp(key, pointerNow()); }

// Only the mouse buttons press the grid and the controls; the keys keyboard play takes are
// its own, and any other key does nothing here.
bool gcGameplay::isMouseButton(std::int32_t key) { return key == 1 || key == 2; }

void gcGameplay::buttonDown(std::int32_t key, const GG_POINTER& pointer) {
    // A pan starts before any other check, so it works even while input is blocked, for instance
    // during a hint flight.
    if (startPan(key, pointer)) return;
    if (!running || paused || inputBlocked || !isMouseButton(key)) return;
    // The refused press is still passed on to the process below; the flash only tells the player
    // why nothing opens.
    if (tutorial != nullptr && tutorial->running()) {
        // A cell the tutorial keeps shut does not react; the step says so with its flash.
        int column = 0;
        int row = 0;
        if (view_.cellAtPoint(static_cast<float>(pointer.x), static_cast<float>(pointer.y), column, row)) {
            const gcElement* cell = process_.cellAt(column, row);
            if (cell != nullptr && cell->blocked && !cell->opened) tutorial->refusedPress();
        }
    }
    // The check mode is read again at every press, so a mode switched by the controls applies to
    // the very next press.
    process_.checkMode = controls_.checkMode();
    keyboard_.yieldToMouse();
    process_.buttonDown(key, toModel(pointer));
}

void gcGameplay::pointerMoved(const GG_POINTER& pointer) {
    if (!running || paused) return;
    if (panKey_ != 0) {
        // The grid moves by the pointer's travel since the last move, and the start point then
        // advances: from (100,50) to (110,45) pans by (10,-5).
        view_.panBy(static_cast<float>(pointer.x - panFrom_.x), static_cast<float>(pointer.y - panFrom_.y));
        panFrom_ = pointer;
        return;
    }
    if (keyboard_.selecting()) return;
    process_.pointerMoved(toModel(pointer));
}

void gcGameplay::buttonUp(std::int32_t key, const GG_POINTER& pointer) {
    // Releasing the button that started the pan ends it, whatever state the level is in; the
    // release is not also sent to the process.
    if (panKey_ != 0 && key == panKey_) {
        panKey_ = 0;
        return;
    }
    if (!running || paused || inputBlocked || !isMouseButton(key)) return;
    process_.buttonUp(key, toModel(pointer));
}

// ---- Zoom and pan of a big grid ----

// The middle button, or the left one while Space is held, drags a zoomable grid around.
bool gcGameplay::startPan(std::int32_t key, const GG_POINTER& pointer) {
    // Only one pan runs at a time; a second button pressed during a pan falls through to the
    // normal press handling.
    if (!running || paused || !view_.zoomable() || panKey_ != 0) return false;
    const bool middle = key == KEZ::VK::kMiddleButton;
    const bool spaceDrag = key == KEZ::VK::kLeftButton && keyboard_.panKeyHeld();
    if (!middle && !spaceDrag) return false;
    if (spaceDrag) keyboard_.notePan();
    panKey_ = key;
    panFrom_ = pointer;
    return true;
}

void gcGameplay::wheel(std::int32_t steps) {
    const GG_POINTER pointer = pointerNow();
    zoom(steps, static_cast<float>(pointer.x), static_cast<float>(pointer.y));
}

bool gcGameplay::zoom(std::int32_t steps, float x, float y) {
    // Returns false when no zoom happened, either because the level is not in play or the view
    // refused the step.
    if (!running || paused || !view_.zoomable()) return false;
    if (!view_.zoomAt(steps, x, y)) return false;
    // The pointer now stands over another cell: the highlight (and a drag) follow it.
    if (panKey_ == 0 && !keyboard_.selecting()) process_.pointerMoved(toModel(pointerNow()));
    return true;
}

// These forward input that is meant for the on-screen controls.
void gcGameplay::ControlsInput::onButtonDown(int key) { gameplay_.controls_.buttonDown(key); }
void gcGameplay::ControlsInput::onButtonUp(int key) { gameplay_.controls_.buttonUp(key); }
void gcGameplay::ControlsInput::onPointerMove() { gameplay_.controls_.pointerMoved(); }

bool gcGameplay::showWindow(const std::string& name) { return host_.showWindow(name); }
bool gcGameplay::flashWindow(const std::string& name) { return host_.flashWindow(name); }

std::string gcGameplay::text(const std::string& key) const { return host_.text(key); }

void gcGameplay::onControl(std::int32_t control) {
    // The process's check mode follows the controls' toggle; resetting the selection drops the
    // process's current selection.
    if (control == GEControl::CheckMode) {
        process_.checkMode = controls_.checkMode();
    } else if (control == GEControl::ResetSelection) {
        process_.dropSelection(false);
    }
}

// --- The grid's events ---------------------------------------------------------------------------

void gcGameplay::playSound(const std::string& name) {
    if (KCSoundManager* sounds = host_.sounds()) sounds->playEffect(name);
}

void gcGameplay::refreshHints() { controls_.setHintCount(static_cast<std::int32_t>(hintsAvailable)); }

void gcGameplay::onCellOpened(gcElement* cell) {
    // While a kept level is being replayed, openings make no sound, pay nothing and grant no hint.
    if (!running || replaying_ || cell == nullptr) return;
    if (!cell->isPicture()) {
        playSound("emptytileclick");
        return;
    }
    playSound("fulltileclick");
    // A cell pays once per level: opened again after an undo it pays nothing more.
    if (payOnce(*cell)) {
        // `levelMoney` is what the level will pay out. `shownMoney` is the counter on screen,
        // which gets the bonus only when the coin effect hands it over.
        levelMoney += moneyPerCell;
        shownMoney += moneyPerCell;
        if (cell->bonus) {
            levelMoney += moneyPerBonus;
            effects_.startBonusCoin(*cell, moneyPerBonus,
                                    [this](int amount) { shownMoney += amount; });
        }
    }
    // Hints are granted at evenly spaced completion marks. With `maxHints` 3 the marks are 1/4 ×
    // (granted + 1): the first hint comes past 25%, the second past 50%, the third past 75%. One
    // opening grants at most one hint, and none while `hintsAvailable` is at the cap; a cap of 0
    // grants none.
    if (hintsAvailable < maxHints) {
        const float threshold = (1.0f / static_cast<float>(maxHints + 1)) * static_cast<float>(hintsGranted + 1);
        if (process_.completionFraction() > threshold) {
            // With hints locked, the mark is not passed, so the same threshold is met again on the
            // next opening.
            if (!hintsLocked) {
                ++hintsGranted;
                ++hintsAvailable;
            }
            refreshHints();
        }
    }
}

void gcGameplay::onCellOpenedWrong(gcElement* cell) {
    if (!running || replaying_ || cell == nullptr) return;
    playSound("errorclick");
    // A picture cell opened the wrong way still pays its cell reward, once, outside the tutorial;
    // an empty cell opened wrongly pays nothing.
    if (!inTutorial() && cell->isPicture() && payOnce(*cell)) {
        levelMoney += moneyPerCell;
        shownMoney += moneyPerCell;
    }
}

void gcGameplay::onOpenFinished(const gcCellList* cells) {
    // The win is judged before crossing, and `crossFinishedLines` returns once the level has
    // ended, so a won picture gets no automatic crosses.
    if (running && !replaying_ && process_.completionFraction() >= 1.0f) end(true);
    crossFinishedLines(cells);
}

void gcGameplay::onOpenFinishedWithErrors(const gcCellList* cells) {
    if (!running || replaying_ || cells == nullptr) return;
    if (!inTutorial()) {
        // Each cell of the finished opening that was not opened correctly counts as one mistake;
        // the tutorial counts none.
        for (const gcElement* cell : *cells) {
            if (!cell->openedCorrectly) ++errorsMade;
        }
    }
    // Reaching the allowance loses: with 3 allowed, the third mistake ends the level as lost. The
    // tutorial's completion is left to the plain opening event.
    if (errorsMade >= allowedErrors) {
        end(false);
    } else if (!inTutorial() && process_.completionFraction() >= 1.0f) {
        end(true);
    }
    crossFinishedLines(cells);
}

void gcGameplay::crossFinishedLines(const gcCellList* cells) {
    // Finished lines are crossed only for the player's own openings and only when the host's
    // auto-cross option is on.
    if (!running || ended || replaying_ || cells == nullptr || inTutorial() || !host_.autoCross()) return;
    process_.crossFinishedLines(*cells);
}

void gcGameplay::onCellsRestored(const gcCellList*) {
    // Redo can bring the last picture cells back: the picture is judged as after an opening.
    if (running && !replaying_ && process_.completionFraction() >= 1.0f) end(true);
}

void gcGameplay::onOpenUndone(const gcCellList* cells) {
    // Only a script's undo gives mistakes back. Each undone cell that was wrong takes one away,
    // and the count never goes below zero.
    if (!running || !scriptedUndo_ || cells == nullptr || inTutorial()) return;
    for (const gcElement* cell : *cells) {
        if (!cell->openedCorrectly) --errorsMade;
    }
    errorsMade = std::max(0, errorsMade);
}

bool gcGameplay::payOnce(const gcElement& cell) {
    // Keyed by column and row: true the first time a cell is seen this level, false after that.
    // The set is emptied only when the level's state is reset.
    return paidCells_.insert({cell.column, cell.row}).second;
}

// --- Hints -------------------------------------------------------------------------------------------

void gcGameplay::useHint() {
    // Nothing happens after the end or when the process finds no cell left to hint.
    if (!running || ended) return;
    gcElement* cell = process_.chooseHintCell();
    if (cell == nullptr) return;
    if (tutorial != nullptr) tutorial->hintSent(cell);
    host_.events().send(GEEvent::HintStarted);
    // Input stays blocked while the hint flies; `hintArrived` lifts the block.
    inputBlocked = true;
    // On a zoomed grid the hint flies to a cell in view.
    view_.reveal(cell->column, cell->row);
    effects_.startHintFlight(*cell, [this](gcElement& target) { hintArrived(target); });
    // A hint is counted as used only while one is available and hints are not locked.
    if (!hintsLocked && hintsAvailable >= 1) {
        --hintsAvailable;
        ++hintsUsed;
    }
    refreshHints();
}

void gcGameplay::hintArrived(gcElement& cell) {
    // The block stays on if the level ended while the hint was flying.
    inputBlocked = ended;
    process_.applyHint(&cell);
    host_.addStat("hint_use", 1);
}

// --- End of a level ------------------------------------------------------------------------------------

void gcGameplay::end(bool won) {
    // A level ends once; the events that follow its end cannot end it again.
    if (ended) return;
    ended = true;
    forgetKept();  // won or lost, the level starts over next time
    host_.events().send(GEEvent::LevelEnded);
    if (won) {
        win();
    } else {
        lose();
    }
}

std::int32_t gcGameplay::showFinish(std::uintptr_t self) {
    // A static callback for the sleep bot: `self` carries this object's address, and the value
    // returned is 0.
    auto& gameplay = *reinterpret_cast<gcGameplay*>(self);
    gameplay.host_.checkLevelTrophies();
    gameplay.host_.events().send(GEEvent::FinishShown);
    gameplay.host_.levelFinishShown(gameplay.inTutorial());
    return 0;
}

void gcGameplay::win() {
    inputBlocked = true;
    // The finish window appears after the sweep plus `kFinishPause`: a sweep of 2 s shows it at 5
    // s, and a negative sweep time counts as 0.
    const float sweep = effects_.settings.find("end_level_time").asFloat;
    // The finished picture is left clean: the sweep takes the crosses and mistake marks away.
    view_.startWinSweep(sweep);
    if (const G_ANIMATION* animation = effects_.find("end_level")) {
        // Only with an "end_level" animation loaded does a line effect run over the filled cells
        // for the length of the sweep.
        process_.effectQueue().emplace<gcBot_ElementsEffect_Line>(view_, process_.cells(GECellSet::Filled), *animation,
                                                                  sweep, 0.0f);
    }
    KS_CALLBACK finish;
    finish.userData = reinterpret_cast<std::uintptr_t>(this);
    finish.function = &gcGameplay::showFinish;
    bots_.emplace<KEZ::KC_BOT_SLEEP>(std::max(0.0f, sweep) + kFinishPause, finish);
    lowerMusicForJingle();
    playSound("levelwin");

    const bool tutorial = inTutorial();
    if (!tutorial) {
        // A streak goes up by one when the level used no hint (or made no mistake) and restarts
        // otherwise. Any win also ends a run of failed levels.
        for (auto [streak, count] : {std::pair{"without_hint_in_row", hintsUsed}, std::pair{"without_error_in_row", errorsMade}}) {
            if (count == 0) {
                host_.addStat(streak, 1);
            } else {
                host_.resetStat(streak);
            }
        }
        host_.resetStat("fail_level_in_row");
        if (KCPropertyMap* stats = host_.statistics()) {
            // The fastest win is kept across levels; the first win sets it.
            if (!stats->contains("level_time_min") || elapsed < stats->find("level_time_min").asFloat) {
                stats->setFloat("level_time_min", elapsed);
            }
        }
    }
    host_.addStat("money", levelMoney);

    // Stars come from mistakes: none gives 3, one gives 2, and more give 1.
    lastStars = errorsMade == 0 ? 3 : errorsMade == 1 ? 2 : 1;
    KCLevel* level = currentLevel();
    KCPack* pack = currentPack();
    if (level != nullptr) {
        KCPropertyMap& properties = level->properties;
        // A level keeps its best stars; a weaker win never lowers them.
        if (static_cast<unsigned>(lastStars) > properties.find("stars").asUInt) {
            properties.setUInt("stars", static_cast<unsigned>(lastStars));
        }
        // A level never won has no time yet (0): any time is better.
        const float best = properties.find("time").asFloat;
        if (!properties.contains("time") || best <= 0.0f || elapsed < best) properties.setFloat("time", elapsed);
        // The pack manager applies the win to the pack under the host's unlock rules, after the
        // level's stars and time are stored.
        if (pack != nullptr && host_.packs() != nullptr) host_.packs()->applyWin(*level, *pack, host_.unlockRules());
    }
    ++levelsWon;
    host_.levelWon(tutorial);
    host_.saveGame();
}

void gcGameplay::lowerMusicForJingle() {
    const float volume = host_.musicVolume();
    // Music already at or below the jingle gain (or a volume that is not a number) is left alone,
    // and nothing is scheduled to restore it.
    if (!(volume > kJingleMusicGain)) return;
    host_.setMusicGain(kJingleMusicGain);
    musicLowered_ = true;
    KS_CALLBACK restore;
    restore.userData = reinterpret_cast<std::uintptr_t>(this);
    restore.function = &gcGameplay::restoreMusic;
    // The music comes back once the "levelwin" sound has played, timed by its length; a negative
    // length counts as 0.
    bots_.emplace<KEZ::KC_BOT_SLEEP>(std::max(0.0f, host_.soundLength("levelwin")), restore);
}

std::int32_t gcGameplay::restoreMusic(std::uintptr_t self) {
    auto& gameplay = *reinterpret_cast<gcGameplay*>(self);
    // Does nothing unless the music was lowered, which lets `resetLevelState` call it whatever
    // state the level is in.
    if (gameplay.musicLowered_) {
        gameplay.musicLowered_ = false;
        // The player's volume now: the options may have changed it meanwhile.
        gameplay.host_.setMusicGain(gameplay.host_.musicVolume());
    }
    return 0;
}

void gcGameplay::lose() {
    // A loss ends the win streaks and lengthens the run of failed levels. Input stays blocked
    // until `secondChance` or a new level.
    playSound("levelloose");
    host_.addStat("fail_level_in_row", 1);
    host_.resetStat("without_error_in_row");
    host_.resetStat("without_hint_in_row");
    inputBlocked = true;
    host_.levelLost();
}

void gcGameplay::secondChance() {
    // A bought second chance reopens the ended level: the error panel and the mistake count start
    // over. If the picture is already complete, the level is won at once.
    ended = false;
    inputBlocked = false;
    view_.errorPanel().reset();
    resume();
    errorsMade = 0;
    if (process_.completionFraction() >= 1.0f) end(true);
}

// --- Pause, restart, close -------------------------------------------------------------------------------

void gcGameplay::pause() {
    if (paused) return;
    // The pause and resume notices are posted to the broadcaster, not sent right away.
    paused = true;
    host_.events().post(GEEvent::GamePaused, true);
}

void gcGameplay::resume() {
    if (!running || !paused) return;
    paused = false;
    host_.events().post(GEEvent::GameResumed, true);
}

void gcGameplay::resetLevelState() {
    // Resets the per-level counters, hints, money, paid cells and effects and empties the process
    // and the view. The bot queue is cleared, so a pending finish window never opens.
    running = false;
    panKey_ = 0;
    levelPath.clear();
    errorsMade = 0;
    elapsed = 0.0f;
    hintsUsed = 0;
    hintsAvailable = 0;
    hintsGranted = 0;
    levelMoney = 0;
    shownMoney = 0;
    paidCells_.clear();
    resumed_ = false;
    effects_.endLevel();
    process_.clear();
    view_.resetLevel();
    keyboard_.reset();
    bots_.clear();
    // The tick that would have restored the music is gone with the queue.
    restoreMusic(reinterpret_cast<std::uintptr_t>(this));
}

void gcGameplay::close() {
    // The half-played state is kept before the reset wipes it, and saved at once.
    if (keepForResume()) host_.saveGame();
    resetLevelState();
    if (tutorial != nullptr) tutorial->end();
}

void gcGameplay::restart() {
    // The kept state is dropped first, so the reload below starts the level fresh. The path is
    // copied because the reset clears `levelPath`.
    forgetKept();
    const std::string path = levelPath;
    resetLevelState();
    releaseGraphics();
    // Graphics are prepared only when the reload succeeded.
    if (loadLevel(path)) prepareGraphics();
    if (tutorial != nullptr) tutorial->restartLevel();
}

// --- A level left half-way ---------------------------------------------------------------------------------

KCPropertyMap* gcGameplay::levelRecord() const {
    KIProgressProfile* profile = host_.progress();
    const KCLevel* level = currentLevel();
    // No record without a progress profile, a current level, or for a placeholder level.
    if (profile == nullptr || level == nullptr || level->isPlaceholder()) return nullptr;
    return &profile->writableLevelRecord(level->name());
}

bool gcGameplay::keepForResume() {
    // Only a level in play, not won or lost, outside the tutorial and with a known file hash is
    // kept.
    if (!running || ended || inTutorial() || process_.fileHash().empty()) return false;
    KCPropertyMap* record = levelRecord();
    if (record == nullptr) return false;
    GG_SAVED_PLAY kept;
    kept.fileHash = process_.fileHash();
    kept.elapsed = elapsed;
    kept.errors = errorsMade;
    kept.hintsUsed = hintsUsed;
    kept.hintsAvailable = static_cast<int>(hintsAvailable);
    kept.hintsGranted = hintsGranted;
    kept.money = levelMoney;
    bool anyOpen = false;
    // One letter per cell, in the process's full cell order, which `restoreKept` relies on being
    // the same when reading back.
    for (const gcElement* cell : process_.cells(GECellSet::All)) {
        char letter = '.';
        if (cell->opened) {
            // The mode it was opened in: right for its type when correct, the other one when not.
            letter = cell->isPicture() == cell->openedCorrectly ? 'f' : 'x';
            anyOpen = true;
        }
        kept.cells.push_back(letter);
    }
    // A level with no open cell has nothing worth keeping, so any older kept state is removed as
    // well.
    if (!anyOpen) {
        forgetSavedPlay(*record);
        return false;
    }
    writeSavedPlay(*record, kept);
    return true;
}

void gcGameplay::forgetKept() {
    if (KCPropertyMap* record = levelRecord()) forgetSavedPlay(*record);
}

bool gcGameplay::restoreKept() {
    KCPropertyMap* record = levelRecord();
    GG_SAVED_PLAY kept;
    if (record == nullptr || !readSavedPlay(*record, kept)) return false;
    const gcCellList all = process_.cells(GECellSet::All);
    // A level file that changed since, a state that no longer fits it, or one that could not
    // have been left half-way (lost, or complete) starts over.
    bool fits = kept.fileHash == process_.fileHash() && kept.cells.size() == all.size() && kept.errors < allowedErrors;
    std::size_t pictureLeft = 0;
    for (std::size_t i = 0; fits && i < all.size(); ++i) {
        // A picture cell not kept as 'f' still has to be filled; with none left the picture was
        // complete.
        if (all[i]->isPicture() && !(kept.cells[i] == 'f')) ++pictureLeft;
    }
    if (!fits || pictureLeft == 0) {
        forgetSavedPlay(*record);
        return false;
    }
    // The kept cells open again through the puzzle's own openings, so that the clues, the sets
    // and the view follow; level play does not count them a second time.
    replaying_ = true;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (kept.cells[i] != '.') process_.openCell(all[i], kept.cells[i] == 'f' ? GEMode::Fill : GEMode::Cross);
    }
    // An opening with no delay still takes two of its bot's ticks (its start, then its end).
    const auto pending = [&all] {
        return std::any_of(all.begin(), all.end(), [](const gcElement* cell) { return !cell->pendingBots.empty(); });
    };
    // At most eight updates are run, stopping as soon as no cell has a bot pending.
    for (int tick = 0; tick < 8 && pending(); ++tick) process_.update();
    replaying_ = false;
    // Undo begins at the point the player comes back to.
    process_.history().clear();

    // The counters come from the kept state after the replay, so anything the replayed openings
    // counted is overwritten.
    elapsed = kept.elapsed;
    errorsMade = kept.errors;
    hintsUsed = kept.hintsUsed;
    hintsAvailable = static_cast<unsigned>(kept.hintsAvailable);
    hintsGranted = kept.hintsGranted;
    levelMoney = kept.money;
    shownMoney = kept.money;
    // The kept money already holds what the open cells paid.
    for (const gcElement* cell : all) {
        // Every open picture cell is marked as paid, so opening it again after an undo pays
        // nothing more.
        if (cell->opened && cell->isPicture()) payOnce(*cell);
    }
    view_.showErrorMarks(errorsMade);
    refreshHints();
    return true;
}

// --- Commands ------------------------------------------------------------------------------------------------

void gcGameplay::commandText(const std::string& text) {
    // Only texts addressed to "gameplay" are handled: "gameplay::restart" runs the "restart"
    // action.
    const std::vector<std::string> tokens = splitCommand(text);
    if (tokens.empty() || tokens[0] != "gameplay") return;
    command(rest(tokens, 1));
}

void gcGameplay::processCommand(const std::vector<std::string>& tokens) {
    if (tokens.empty()) return;
    const std::string& word = tokens[0];
    if (word == "effect_start") {
        startCellEffect(process_, view_, effects_, rest(tokens, 1));
        return;
    }
    if (word == "undo") {
        // A script's undo (the tutorial taking back a wrong move) takes the mistake back with
        // the cell; the player's own undo never does.
        scriptedUndo_ = true;
        // The scripted undo takes its marks back only for this one command; afterwards the flag
        // returns to the tutorial-only rule.
        view_.errorPanel().undoTakesMarks = true;
        process_.processCommand(tokens);
        scriptedUndo_ = false;
        view_.errorPanel().undoTakesMarks = inTutorial();
        return;
    }
    process_.processCommand(tokens);
    // With an animation name, "block" and "is_block" also play it on their cells.
    const std::size_t nameAt = word == "block" ? 3 : word == "is_block" ? 2 : 0;
    if (nameAt == 0 || tokens.size() <= nameAt) return;
    const G_ANIMATION* animation = effects_.find(tokens[nameAt]);
    if (animation == nullptr) return;
    if (word == "is_block") {
        // "is_block" plays the animation on every cell, not only on blocked ones.
        for (gcElement* cell : process_.cells(GECellSet::All)) view_.playOnCell(*cell, *animation);
        return;
    }
    // The second token lists cells as "column row" pairs separated by '|': "2 3|4 5" plays on
    // (2,3) and (4,5). Pieces that do not read as two numbers, or name no cell, are skipped.
    std::vector<std::string> points;
    std::size_t start = 0;
    const std::string& list = tokens[1];
    while (start <= list.size()) {
        const std::size_t end = list.find('|', start);
        std::istringstream in(list.substr(start, end - start));
        int column = 0;
        int row = 0;
        if (in >> column >> row) {
            if (gcElement* cell = process_.cellAt(column, row)) view_.playOnCell(*cell, *animation);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

void gcGameplay::command(const std::vector<std::string>& tokens) {
    if (tokens.empty()) return;
    const std::string& action = tokens[0];
    const std::vector<std::string> args = rest(tokens, 1);
    if (action == "pause") {
        // Only a running level can be paused; `resume` checks its own conditions.
        if (running) pause();
    } else if (action == "resume") {
        resume();
    } else if (action == "close") {
        close();
    } else if (action == "restart") {
        restart();
    } else if (action == "buy" && !args.empty()) {
        // Every purchase is announced, whether or not it is one of the items handled below.
        host_.events().send(GEEvent::ItemBought, args[0]);
        if (args[0] == "refill_hint") {
            // A refill adds four hints on top of those left, even past `maxHints`, unless hints
            // are locked.
            if (!hintsLocked) hintsAvailable += 4;
            refreshHints();
        } else if (args[0] == "error") {
            allowedErrors = host_.playerItem("error");
            view_.setAllowedErrors(allowedErrors);
        } else if (args[0] == "secondchance") {
            secondChance();
        }
    } else if (action == "add_money" && !args.empty()) {
        const KCLevel* level = currentLevel();
        // Money from this command is paid only on the level's first play, so replaying a level
        // cannot collect it again.
        if (level != nullptr && level->properties.find("play_count").asInt == 1) {
            host_.addStat("money", std::atoi(args[0].c_str()));
        }
    } else if (action == "control") {
        controls_.command(args);
    } else if (action == "ambient") {
        view_.command(args);
    } else if (action == "process") {
        processCommand(args);
    } else if (action == "tutorial" && !args.empty() && args[0] == "next_step") {
        if (tutorial != nullptr) tutorial->nextStep();
    } else if (action == "max_hint" && !args.empty()) {
        const long value = std::strtol(args[0].c_str(), nullptr, 10);
        // Text that is not a number reads as 0; negative caps become 0, which stops further hint
        // grants.
        maxHints = value < 0 ? 0u : static_cast<unsigned>(value);
    }
}
