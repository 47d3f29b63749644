#include "game/shell/demo/demo_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/utf16.h"
#include "engine/gui/pages/pages.h"
#include "engine/gui/widgets/button5.h"
#include "engine/gui/widgets/listbox.h"
#include "engine/gui/widgets/linebox.h"
#include "engine/gui/widgets/page_number.h"
#include "engine/gui/windows/window_editbox.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/platform/input.h"
#include "engine/platform/key_codes.h"
#include "game/play/autoplay.h"
#include "game/play/gameplay.h"
#include "game/puzzle/pack.h"
#include "game/puzzle/pack_manager.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/game.h"
#include "game/shell/windows/menu_keys.h"
#include "game/shell/lists/window_level.h"
#include "game/shell/lists/window_pack.h"
#include "game/shell/menus/window_players.h"
#include "game/shell/menus/window_title_top.h"

namespace {

constexpr float kGlideSpeed = 900.0f;   // pixels per second of the pointer's glide
constexpr float kSettle = 0.25f;        // the pointer rests on a target before clicking
constexpr float kHold = 0.08f;          // a click's press
constexpr float kAfterClick = 0.45f;    // a look at what the click did
constexpr float kKeyGap = 0.18f;        // between typed characters
constexpr float kCellsPerSecond = 8.0f; // the autoplay's drag speed
constexpr float kLinger = 1.5f;         // the finish window is looked at before Next

void say(const std::string& line) {
    std::fprintf(stderr, "demo: %s\n", line.c_str());
    std::fflush(stderr);
}

bool won(const KCLevel& level) { return level.properties.find("stars").asUInt > 0; }
bool levelOpen(const KCLevel& level) { return level.properties.find("is_open").asInt != 0; }
bool packPlayable(KCPack& pack) {
    return pack.getProperty("is_open").asInt != 0 && pack.getProperty("is_lock").asInt == 0;
}

// Where a click on the object lands: buttons hang from their top-left corner, everything else
// is placed by its centre.
void centreOf(const KEZ::KC_GUI_OBJECT& object, float& x, float& y) {
    const KCTransform at = object.transform->flattened();
    x = at.posX;
    y = at.posY;
    if (dynamic_cast<const KEZ::KC_GUI_BUTTON5*>(&object) != nullptr) {
        x += object.getWidth() * 0.5f;
        y += object.getHeight() * 0.5f;
    }
}

bool usableButton(const KEZ::KC_GUI_BUTTON5* button) {
    return button != nullptr && button->visible != 0 && button->enabled != 0 &&
           button->state != KEZ::KC_GUI_BUTTON5::kDisabled;
}

}  // namespace

gcDemoDriver::gcDemoDriver(gcGame& game) : game_(game), sink_(std::make_unique<gcEnginePointerSink>()) {
    if (game_.gameplay) autoplay_ = std::make_unique<gcAutoplay>(*game_.gameplay, *sink_, kCellsPerSecond);
    if (const gcPlayer* current = game_.currentPlayer()) {
        previousPlayer_ = current->name;
        hadPreviousPlayer_ = previousPlayer_ != kProfileName;
    }
    if (gInput != nullptr) {
        x_ = static_cast<float>(gInput->pointerX);
        y_ = static_cast<float>(gInput->pointerY);
    }
}

gcDemoDriver::~gcDemoDriver() = default;

void gcDemoDriver::handBack() {
    if (!hadPreviousPlayer_) return;
    KCPlayerManager& players = game_.context().playerManager;
    gcPlayer* previous = players.findPlayer(previousPlayer_);
    if (previous == nullptr || previous == players.current) return;
    // Only the "current" mark changes: the pack progress in memory is Demo's, so the game's
    // own save (which stores it into the current player) must not run after this.
    players.current = previous;
    players.savePlayers(gConfig().userFolder());
}

// ---------------------------------------------------------------------------------------------
// Pointer and keys
// ---------------------------------------------------------------------------------------------

void gcDemoDriver::clickAt(float x, float y, const KEZ::KC_GUI_BUTTON5* button) {
    // Level play moves the pointer itself: the glide starts where the pointer really is.
    x_ = static_cast<float>(gInput->pointerX);
    y_ = static_cast<float>(gInput->pointerY);
    toX_ = std::floor(x);
    toY_ = std::floor(y);
    button_ = button;
    nudges_ = 0;
    step_ = Step::Glide;
    idle_ = 0.0f;
}

bool gcDemoDriver::clickObject(const std::string& window, std::int32_t number) {
    const KEZ::KCWindow* shown = game_.context().windowManager.findShown(window);
    const KEZ::KC_GUI_OBJECT* object = shown != nullptr ? shown->gui->root->findChild(number) : nullptr;
    if (object == nullptr) return false;
    float x = 0.0f, y = 0.0f;
    centreOf(*object, x, y);
    clickAt(x, y, dynamic_cast<const KEZ::KC_GUI_BUTTON5*>(object));
    return true;
}

void gcDemoDriver::pressKey(int code, bool upperCase, char16_t text) {
    if (gInput != nullptr) gInput->keyDown(code, upperCase, text);
    keyCode_ = code;
    step_ = Step::Key;
    wait_ = kKeyGap / pace;
    idle_ = 0.0f;
}

void gcDemoDriver::runPointer(float delta) {
    switch (step_) {
        case Step::Glide: {
            const float dx = toX_ - x_;
            const float dy = toY_ - y_;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float reach = std::max(2.0f, kGlideSpeed * pace * delta);
            if (distance <= reach) {
                // The last pixel is a separate move: a widget the pointer jumps onto may not
                // see it until the next move.
                x_ = toX_ - 1.0f;
                y_ = toY_;
                sink_->move(static_cast<int>(x_), static_cast<int>(y_));
                x_ = toX_;
                step_ = Step::Settle;
                wait_ = kSettle / pace;
            } else {
                x_ += dx / distance * reach;
                y_ += dy / distance * reach;
            }
            sink_->move(static_cast<int>(x_), static_cast<int>(y_));
            break;
        }
        case Step::Settle:
            wait_ -= delta;
            if (wait_ > 0.0f) break;
            if (button_ != nullptr && button_->state != KEZ::KC_GUI_BUTTON5::kHover) {
                // Not lit yet: a small nudge lets it see the pointer; give up after a few.
                if (++nudges_ > 8) {
                    step_ = Step::Idle;
                    break;
                }
                x_ = toX_ + static_cast<float>(nudges_ % 2);
                sink_->move(static_cast<int>(x_), static_cast<int>(y_));
                wait_ = 0.1f;
                break;
            }
            step_ = Step::Press;
            break;
        case Step::Press:
            sink_->press(1);
            step_ = Step::Hold;
            wait_ = kHold / pace;
            break;
        case Step::Hold:
            // The press is seen in one frame and the release in a later one.
            wait_ -= delta;
            if (wait_ <= 0.0f) step_ = Step::Release;
            break;
        case Step::Release:
            sink_->release(1);
            step_ = Step::Rest;
            wait_ = kAfterClick / pace;
            break;
        case Step::Key:
            if (gInput != nullptr && gInput->isDown(keyCode_)) {
                gInput->keyUp(keyCode_);
                break;
            }
            wait_ -= delta;
            if (wait_ <= 0.0f) step_ = Step::Idle;
            break;
        case Step::Rest:
            wait_ -= delta;
            if (wait_ <= 0.0f) step_ = Step::Idle;
            break;
        case Step::Idle: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Looking at the screen
// ---------------------------------------------------------------------------------------------

bool gcDemoDriver::stackAtRest() const {
    const KEZ::KCWindowManager& windows = game_.context().windowManager;
    if (windows.busy != 0 || !windows.pending.empty() || windows.findShown("Fade_Transition") != nullptr) {
        return false;
    }
    for (const KEZ::KCWindow* each : windows.shown) {
        if (each->busy != 0) return false;
    }
    return true;
}

bool gcDemoDriver::atRest(const std::string& name) const {
    const KEZ::KCWindow* window = game_.context().windowManager.findShown(name);
    return window != nullptr && window->isOpen != 0 && stackAtRest();
}

std::string gcDemoDriver::shownWindows() const {
    std::string names;
    for (const KEZ::KCWindow* window : game_.context().windowManager.shown) {
        names += (names.empty() ? "" : " ") + window->name;
    }
    return names.empty() ? std::string("nothing") : names;
}

void gcDemoDriver::chooseTarget(KCPack*& pack, KCLevel*& level) const {
    pack = nullptr;
    level = nullptr;
    KCPack* firstPlayable = nullptr;
    for (const auto& each : game_.context().packManager.packs(GEPackKind::Normal)) {
        if (!packPlayable(*each)) continue;
        if (firstPlayable == nullptr) firstPlayable = each.get();
        for (std::size_t i = 0; i < each->levelCount(); ++i) {
            KCLevel* candidate = each->level(i);
            if (candidate == nullptr || candidate->isPlaceholder() || !levelOpen(*candidate) || won(*candidate)) continue;
            pack = each.get();
            level = candidate;
            return;
        }
    }
    // Everything open is finished: play it all again from the start.
    if (firstPlayable == nullptr) return;
    pack = firstPlayable;
    for (std::size_t i = 0; i < firstPlayable->levelCount(); ++i) {
        KCLevel* candidate = firstPlayable->level(i);
        if (candidate != nullptr && !candidate->isPlaceholder() && levelOpen(*candidate)) {
            level = candidate;
            return;
        }
    }
}

bool gcDemoDriver::onTitle() {
    gcPlayer* current = game_.currentPlayer();
    if (current != nullptr && current->name == kProfileName) return clickObject("Title", 1);
    // Someone else (or nobody) is greeted: the profile line leads to the profile list.
    auto* top = dynamic_cast<gcWindow_TitleTop*>(game_.context().windowManager.findShown("Title_Top"));
    if (top == nullptr) return false;
    float x = 0.0f, y = 0.0f;
    top->textOrigin(x, y);
    y += 0.7f * top->halfHeight + 2.0f;
    if (!top->overProfileLine(x, y)) return false;
    clickAt(x, y);
    return true;
}

bool gcDemoDriver::onPlayers() {
    auto* window = dynamic_cast<gcWindow_Players*>(game_.context().windowManager.findShown("Players"));
    if (window == nullptr || window->list == nullptr) return false;
    KEZ::KC_GUI_LISTBOX& list = *window->list;
    const auto found = std::find(list.items.begin(), list.items.end(), std::u16string(kProfileName));
    if (found == list.items.end()) {
        if (!usableButton(window->newButton)) {
            // A full list: the driver may not make room by deleting someone.
            if (!warnedFull_) say("the profile list is full and has no \"Demo\"; delete a profile to run the demo");
            warnedFull_ = true;
            return false;
        }
        return clickObject("Players", 5);
    }
    const auto row = static_cast<std::int32_t>(found - list.items.begin());
    if (list.selected != row) {
        if (!list.listPanel) return false;
        const KCTransform world = list.transform->flattened();
        const float top = world.posY - list.listPanel->getHeight() * 0.5f;
        clickAt(world.posX, top + (static_cast<float>(row) + 0.5f) * static_cast<float>(list.rowHeight));
        return true;
    }
    // Only ever chosen with Demo selected.
    const std::u16string* selected = window->selectedName();
    if (selected == nullptr || *selected != kProfileName) return false;
    return clickObject("Players", 8);
}

bool gcDemoDriver::onNameEntry() {
    auto* box = dynamic_cast<KEZ::KCWindow_Editbox*>(game_.context().windowManager.findShown("Players_EditBox"));
    if (box == nullptr || box->textBox == nullptr) return false;
    const std::u16string name = kProfileName;
    const std::u16string& text = box->textBox->edit.text;
    if (text == name) return clickObject("Players_EditBox", 3);
    if (text.size() >= name.size() || name.compare(0, text.size(), text) != 0) {
        pressKey(KEZ::VK::kBackspace, false, 0);
        return true;
    }
    const char16_t next = name[text.size()];
    const bool upper = next >= u'A' && next <= u'Z';
    const int code = upper ? next : next - (u'a' - u'A');
    pressKey(code, upper, next);
    return true;
}

namespace {

// Turns the list's page towards `page` through its indicator's buttons; false when it is there.
bool turnTowards(KCPages& pages, std::int32_t page, float& x, float& y, const KEZ::KC_GUI_BUTTON5*& button) {
    if (page == pages.currentPage || pages.indicator == nullptr) return false;
    const auto& which = page > pages.currentPage ? pages.indicator->next : pages.indicator->previous;
    if (!which || !usableButton(which.get())) return false;
    centreOf(*which, x, y);
    button = which.get();
    return true;
}

std::int32_t pageOf(const KCPages& pages, const KCPagesItem* item) {
    const std::int32_t perPage = pages.itemsPerPage();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages.at(i) == item) return perPage > 0 ? static_cast<std::int32_t>(i) / perPage : 0;
    }
    return -1;
}

}  // namespace

bool gcDemoDriver::onPacks() {
    auto* window = dynamic_cast<gcWindow_Pack*>(game_.context().windowManager.findShown("Packs"));
    if (window == nullptr || window->pages == nullptr) return false;
    KCPack* pack = nullptr;
    KCLevel* level = nullptr;
    chooseTarget(pack, level);
    if (pack == nullptr || !pack->gui) return false;
    KCPages& pages = *window->pages;
    if (!pages.slide.bots.bots.empty()) return true;  // a page is still turning
    KCPagesItem* card = nullptr;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (gcPackPages::packOf(pages.at(i)) == pack) card = pages.at(i);
    }
    if (card == nullptr) return false;
    float x = 0.0f, y = 0.0f;
    const KEZ::KC_GUI_BUTTON5* button = nullptr;
    if (turnTowards(pages, pageOf(pages, card), x, y, button)) {
        clickAt(x, y, button);
        return true;
    }
    const KCTransform at = pack->gui->root->transform->flattened();
    clickAt(at.posX, at.posY);
    return true;
}

bool gcDemoDriver::onLevels() {
    auto* window = dynamic_cast<gcWindow_Level*>(game_.context().windowManager.findShown("Levels"));
    if (window == nullptr) return false;
    KCPack* pack = nullptr;
    KCLevel* level = nullptr;
    chooseTarget(pack, level);
    if (pack == nullptr || level == nullptr) return false;
    if (game_.context().packManager.currentPack != pack) {
        // Another pack's levels: back to the pack list.
        return clickObject("Sidebar", 5);
    }
    KCPages* pages = window->shownPages;
    if (pages == nullptr || !level->gui) return false;
    const gcPlayer* player = game_.currentPlayer();
    if (player != nullptr && gConfig().editionFlag("heart") && player->health.lives <= 0) {
        // A level would only offer the shop: the demo buys nothing and waits for a life.
        if (!waitingForLife_) say("Demo has no lives left; waiting for one to come back");
        waitingForLife_ = true;
        waiting_ = true;
        return true;
    }
    waitingForLife_ = false;
    if (!pages->slide.bots.bots.empty()) return true;
    float x = 0.0f, y = 0.0f;
    const KEZ::KC_GUI_BUTTON5* button = nullptr;
    if (turnTowards(*pages, pageOf(*pages, level), x, y, button)) {
        clickAt(x, y, button);
        return true;
    }
    const KCTransform at = level->gui->root->transform->flattened();
    clickAt(at.posX, at.posY);
    return true;
}

bool gcDemoDriver::playLevel(float delta) {
    gcGameplay& play = *game_.gameplay;
    if (!play.running || play.ended || play.paused || play.inputBlocked) return false;
    if (play.levelStarts != seenStarts_) {
        seenStarts_ = play.levelStarts;
        autoplay_->plan();
        const KCLevel* level = game_.context().packManager.currentLevel();
        say("playing " + (level != nullptr ? level->name() : std::string("a level")) + " (" +
            std::to_string(autoplay_->dragCount()) + " drags)");
    }
    if (autoplay_->finished()) {
        // Every planned drag is done but the level goes on (a cell missed): plan the rest.
        autoplay_->plan();
        if (autoplay_->finished()) return false;
    }
    autoplay_->update(delta);
    return true;
}

bool gcDemoDriver::decide() {
    KEZ::KCWindowManager& windows = game_.context().windowManager;
    if (!stackAtRest()) return true;  // something is moving: wait for it
    // Dialogs first, the top one deciding.
    if (atRest("Trophy_Get")) return clickObject("Trophy_Get", 1);
    if (atRest("GP_Tutorial_Question")) return clickObject("GP_Tutorial_Question", 4);  // "No"
    if (atRest("Confirm_SecondChance")) return clickObject("Confirm_SecondChance", 5);  // to the menu
    if (atRest("Players_EditBox")) return onNameEntry();
    if (atRest("Players")) return onPlayers();
    if (atRest("GP_Finish")) {
        // The results and stars stay up a moment for whoever watches.
        if (lingeredFor_ != levelsWon_) {
            lingeredFor_ = levelsWon_;
            step_ = Step::Rest;
            wait_ = kLinger / pace;
            return true;
        }
        return clickObject("GP_Finish", 1);  // next level
    }
    if (atRest("GP_Start")) return clickObject("GP_Start", 1);
    if (atRest("GP_Menu")) return clickObject("GP_Menu", 1);  // resume
    // Any other dialog (an offer, a closed pack, a question): its way out, as Escape would.
    for (KEZ::KCWindow* window : windows.shown) {
        if (window->isOpen == 0 || window->modal == 0) continue;
        const std::int32_t way = escapeObject(*window);
        if (way != 0 && clickObject(window->name, way)) return true;
        break;
    }
    if (atRest("Title")) return onTitle();
    if (atRest("Packs")) return onPacks();
    if (atRest("Levels")) return onLevels();
    return false;
}

void gcDemoDriver::recover() {
    ++stalls_;
    say("nothing to do for " + std::to_string(static_cast<int>(kStallSeconds)) + " s (shown: " +
        shownWindows() + "); pressing Escape");
    // The profile list's Escape would choose whoever is selected: never press it there.
    if (game_.context().windowManager.findShown("Players") != nullptr) return;
    pressKey(KEZ::VK::kEscape, false, 0);
}

void gcDemoDriver::update(float delta) {
    if (!game_.gameplay || gInput == nullptr) return;
    gcGameplay& play = *game_.gameplay;
    if (play.levelsWon != seenWins_) {
        seenWins_ = play.levelsWon;
        ++levelsWon_;
        const KCLevel* level = game_.context().packManager.currentLevel();
        say("won " + (level != nullptr ? level->name() : std::string("a level")) + "; levels won: " +
            std::to_string(levelsWon_));
    }
    if (step_ != Step::Idle) {
        runPointer(delta);
        return;
    }
    // A level being played moves on by itself, drag by drag.
    if (playLevel(delta)) {
        idle_ = 0.0f;
        return;
    }
    waiting_ = false;
    if (decide()) {
        if (step_ != Step::Idle || waiting_) idle_ = 0.0f;
        else idle_ += delta;  // waiting for something to settle
    } else {
        idle_ += delta;
    }
    if (idle_ > kStallSeconds) {
        idle_ = 0.0f;
        recover();
    }
}
