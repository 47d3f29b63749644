// gcGame: construction, loading, start, frame and input routing, saving and teardown.
#include "game/shell/game.h"
#include "game/shell/windows/menu_keys.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/atomic_file.h"
#include "engine/core/directory.h"
#include "engine/core/fatal_load_error.h"
#include "engine/core/message_box.h"
#include "engine/core/repository.h"
#include "engine/core/thread_registry.h"
#include "engine/core/time_source.h"
#include "engine/core/utf16.h"
#include "engine/gui/text/font_list.h"
#include "engine/gui/windows/window_confirm.h"
#include "engine/platform/input.h"
#include "engine/platform/key_codes.h"
#include "engine/platform/system_cursor.h"
#include "engine/platform/system_window.h"
#include "game/shell/start/command_line.h"
#include "game/shell/start/config.h"
#include "game/shell/start/context.h"
#include "game/shell/demo/demo_driver.h"
#include "game/shell/flow/game_menu_context.h"
#include "game/shell/flow/game_shop_context.h"
#include "game/shell/flow/game_gameplay_host.h"
#include "game/shell/flow/game_endless_host.h"
#include "game/shell/endless/endless.h"
#include "game/shell/endless/endless_windows.h"
#include "game/play/gameplay.h"
#include "game/play/tutorial.h"
#include "game/shell/flow/game_tutorial_host.h"
#include "game/play/play_session.h"
#include "game/puzzle/player_pack.h"

namespace {

// The text of a settings key, empty when absent.
std::string text(const KCPropertyMap& map, const std::string& key) {
    return map.contains(key) ? map.find(key).asString : std::string();
}

void release(pugi::xml_document* document) {
    if (document != nullptr && gRepository) gRepository->release(document);
}


// The windows whose graphics are loaded ahead so that opening them costs no file access.
constexpr const char* kPreloadedWindows[] = {"Options", "Confirm_Exit", "Players", "Packs",
                                             "Sidebar", "Trophy",       "Levels"};

void statisticChanged(std::uintptr_t user, const std::string& key, KCProperty& property) {
    auto* game = reinterpret_cast<gcGame*>(user);
    game->context().messageBus.notifyProperty(key, property);
    game->markDirty();
}

}  // namespace

gcGame::gcGame(gcContext& context) : context_(context) {
    listen(gcMessage::kCursor, this, &gcGame::onCursorChanged);
    listen(gcMessage::kDisplay, this, &gcGame::onDisplayChanged);
    listen(gcMessage::kMusicVolume, this, &gcGame::onMusicVolumeChanged);
    listen(gcMessage::kSoundVolume, this, &gcGame::onSoundVolumeChanged);
    context_.messageBus.addListener(this);

    gameplayHost_ = std::make_unique<gcGameGameplayHost>(*this);
    gameplay = std::make_unique<gcGameplay>(*gameplayHost_);
    // An edition that sells through the purchase service gives no hints: level play grants,
    // refills and spends none.
    gameplay->hintsLocked = !text(gConfig().editionSettings, "inapp").empty();
    playSession = std::make_unique<gcPlaySession>();
    std::string optionError;
    if (!playSession->configure(appOptions.get(), optionError)) {
        std::fprintf(stderr, "%s\n", optionError.c_str());
    }

    shopContext_ = std::make_unique<gcGameShopContext>(*this);
    gcShopContext::install(shopContext_.get());
    context_.trophies.messageBus = &context_.messageBus;
    menuContext_ = std::make_unique<gcGameMenuContext>(*this);
    gcMenuContext::install(menuContext_.get());
    registerGameWindows(windowKinds);
    registerEndlessWindows(windowKinds);
    endlessHost_ = std::make_unique<gcGameEndlessHost>(*this);
    endless = std::make_unique<gcEndless>(*endlessHost_);
    KEZ::KCWindowManager& windows = context_.windowManager;
    windows.factory = gameWindowFactory;
    windows.factoryUser = reinterpret_cast<std::uintptr_t>(&windowKinds);
    windows.soundHook = {reinterpret_cast<std::uintptr_t>(this), playSoundHook};
    // -trace-windows: every window shown, closed or clicked is a line on stderr, for scripts
    // and tests that drive the game from outside and must know when a window is up or gone.
    if (hasOption(appOptions.get(), "trace-windows")) {
        windows.eventHook.function = [](std::uintptr_t, const std::string& event) {
            std::fprintf(stderr, "window %s\n", event.c_str());
            std::fflush(stderr);
        };
    }
    tutorialHost_ = std::make_unique<gcGameTutorialHost>(*this);
    tutorial = std::make_unique<gcTutorial>(windows, *tutorialHost_);
    gameplay->tutorial = tutorial.get();
}

gcGame::~gcGame() {
    endless.reset();  // stops a puzzle being made before anything it reports to goes
    if (gameplay) gameplay->tutorial = nullptr;
    if (gcMenuContext::get() == menuContext_.get()) gcMenuContext::install(nullptr);
    if (gcShopContext::get() == shopContext_.get()) gcShopContext::install(nullptr);
    KCPurchaseService& purchases = KCPurchaseService::instance();
    if (purchases.delegate == this) purchases.reset();
    KCAdService& ads = KCAdService::instance();
    if (ads.delegate == this) ads.reset();
    KCGameCenter& leaderboards = KCGameCenter::instance();
    if (leaderboards.delegate == this) leaderboards.reset();
    for (auto& player : context_.playerManager.players) player->statistics.setListener(0, nullptr);
    if (context_.playerManager.delegate == this) context_.playerManager.delegate = nullptr;
}

void gcContext::GameDeleter::operator()(gcGame* game) const { delete game; }

pugi::xml_document* gcGame::requireXml(const std::string& name, const std::string& why) {
    pugi::xml_document* document = gRepository ? gRepository->acquireXml(name) : nullptr;
    if (document == nullptr && fatalFile.empty()) {
        // On the loader thread the process must not end under the main thread's feet: the
        // main thread reports it once loading has stopped.
        fatalFile = name;
        fatalWhy = why;
    }
    return document;
}

void gcGame::playSoundHook(std::uintptr_t user, const std::string& sound) {
    reinterpret_cast<gcGame*>(user)->context_.soundManager.playEffect(sound);
}

gcPlayer* gcGame::currentPlayer() const { return context_.playerManager.current; }

// =============================================================================================
// Loading (loader thread)
// =============================================================================================

bool gcGame::loadResources() {
    gcConfig& config = gConfig();
    const KCPropertyMap& edition = config.editionSettings;
    loading_ = true;
    struct LoadingEnd {
        bool& flag;
        ~LoadingEnd() { flag = false; }
    } loadingEnd{loading_};
    // A step that fails names its file, so that the player is told what is broken instead of
    // the game just ending.
    const auto fail = [this](const std::string& name, const char* why) {
        if (fatalFile.empty()) {
            fatalFile = name;
            fatalWhy = why;
        }
        return false;
    };

    // 1. The player every new player copies.
    const std::string playerFile = text(edition, "player");
    pugi::xml_document* playerDocument = requireXml(playerFile);
    if (playerDocument == nullptr) return false;
    playerTemplate.loadFromElement(playerDocument->document_element());
    release(playerDocument);

    // 2. Packs.
    if (!gRepository || !context_.packManager.loadPacks(*gRepository, text(edition, "pack_item"))) {
        return fail(text(edition, "pack_item"), "the packs cannot be read");
    }
    loadPlayerPuzzles();

    // 3. Sounds.
    const std::string soundFile = "data/share/main/other sound.xml";
    pugi::xml_document* sounds = requireXml(soundFile);
    if (sounds == nullptr) return false;
    context_.soundManager.loadGroups(sounds->child("sound"));
    release(sounds);
    for (const char* group : {"music", "sounds"}) {
        if (KS_SOUND_GROUP* found = context_.soundManager.findGroup(group)) {
            context_.soundManager.loadGroupSounds(found);
        }
    }

    if (KEZ::workerStopRequested()) return false;

    // 4. Trophies.
    if (!loadTrophyList(text(edition, "trophies"))) return false;

    // 5. Fonts.
    const std::string fontFile = "data/share/font fonts.xml";
    if (!KEZ::loadFontList(fontFile)) return fail(fontFile, "missing, or no \"fonts\" element");

    if (KEZ::workerStopRequested()) return false;

    // 6. Players.
    context_.playerManager.delegate = this;
    context_.playerManager.loadPlayers(config.userFolder());

    // 7.
    notificationText = context_.stringTable.localize("m_notification_health");

    // 8., 9. The purchase and ad services.
    if (!startServices()) return false;

    // 11. Store.
    if (!loadStoreFile(text(edition, "store"))) return false;

    // 12. Leaderboards.
    startLeaderboards(text(edition, "leaderboard"));

    // 13. The game cursor.
    if (config.desktop()) {
        const std::string cursorFile = "data/share/main/other gCursor.xml";
        pugi::xml_document* cursor = requireXml(cursorFile);
        if (cursor == nullptr) return false;
        gameCursor = std::make_unique<G_SPRITE>(cursor->document_element());
        release(cursor);
    }

    if (KEZ::workerStopRequested()) return false;

    // 14. Windows.
    if (!loadWindows(text(edition, "scenes"))) return false;

    // 15. The purchase overlay.
    if (!text(edition, "inapp").empty()) {
        pugi::xml_document* data = requireXml("data data.xml");
        if (data == nullptr) return false;
        const pugi::xml_node purchase = data->document_element().child("purchase");
        if (!purchase) {
            release(data);
            return fail("data data.xml", "no \"purchase\" element");
        }
        purchaseOverlay.animation = std::make_unique<G_ANIMATION>(purchase.child("animation"));
        purchaseOverlay.background = std::make_unique<G_SPRITE>(purchase.child("background"));
        purchaseOverlay.animation->loadTexture();
        purchaseOverlay.background->loadTexture();
        release(data);
    }

    // The tutorial's step windows (after the windows, whose kinds and strings they share).
    tutorial->build(context_.packManager, text(edition, "tutorial_postfix"));

    // 16. Level play reads its component files once for the whole run.
    gameplay->loadComponents(gConfig().gameplayFiles);
    return true;
}

// The player's own puzzles, as the pack after the shipped ones. The folder is made when missing
// so that the player finds it. Every file is checked here, on the loader thread, with limits
// that keep a bad or evil file from holding up the start; none of them can fail loading.
void gcGame::loadPlayerPuzzles() {
    const std::string folder = gConfig().puzzlesFolder();
    KEZ::makeDirectories(folder);
    GG_PLAYER_PUZZLE_LIMITS limits;
    limits.maxSide = gcPlayerPack::largestSide();
    const std::vector<GG_PLAYER_PUZZLE> puzzles =
        readPlayerPuzzles(folder, limits, [] { return KEZ::workerStopRequested(); });
    if (puzzles.empty() || !gRepository) return;
    std::string error;
    std::unique_ptr<KCPack> pack = gcPlayerPack::build(*gRepository, puzzles, error);
    if (!pack) {
        std::fprintf(stderr, "tessalune: the player's puzzles are not offered: %s\n", error.c_str());
        return;
    }
    context_.packManager.addPack(std::move(pack));
}

bool gcGame::loadWindows(const std::string& scenesFile) {
    pugi::xml_document* scenes = requireXml(scenesFile);
    if (scenes == nullptr) return false;
    for (pugi::xml_node entry = scenes->document_element().first_child(); entry;
         entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element) continue;
        const std::string file = entry.attribute("file").value();
        if (file.empty()) continue;
        pugi::xml_document* description = requireXml(file);
        if (description == nullptr) {
            release(scenes);
            return false;
        }
        const pugi::xml_node element = description->document_element();
        if (context_.windowManager.createFromElement(element) == nullptr) {
            // A window the game cannot make would fail later where nobody can tell why.
            const std::string why = windowKinds.refusal(element);
            fatalFile = file;
            fatalWhy = why.empty() ? "the window cannot be created" : why;
            release(description);
            release(scenes);
            return false;
        }
        release(description);
    }
    release(scenes);
    return true;
}

bool gcGame::onLoaded() {
    KEZ::KCWindowManager& windows = context_.windowManager;
    for (const auto& window : windows.registry) {
        if (window->loaded != 0) window->releaseGraphics();
    }
    if (gConfig().desktop()) {
        if (gameCursor) gameCursor->loadTexture();
        for (const char* name : {"Title", "Title_Top"}) {
            if (KEZ::KCWindow* window = windows.find(name)) window->loadGraphics();
        }
    }
    for (const char* name : kPreloadedWindows) {
        if (KEZ::KCWindow* window = windows.find(name)) window->loadGraphics();
    }
    return true;
}

// =============================================================================================
// Start, frames and input (main thread)
// =============================================================================================

void gcGame::start() {
    gcConfig& config = gConfig();
    gcPlayer* player = currentPlayer();
    if (player != nullptr) {
        // The player was chosen on the loader thread, where the display must not be touched.
        onCurrentPlayerChanged(context_.playerManager, player);
    } else {
        setUpDisplay();
        applyCursor(playerTemplate.gameCursor);
    }
    for (const auto& window : context_.windowManager.registry) window->refresh();
    if (config.desktop()) {
        context_.windowManager.show("Title");
    } else {
        openPacks();
    }
    reportBrokenPlayersFile();
    if (playSession->wantsLevel()) startRequestedLevel();
    if (playSession->demo()) demoDriver = std::make_unique<gcDemoDriver>(*this);
    context_.soundManager.enabled = true;
    context_.soundManager.checkInterval = 2.5f;
    context_.soundManager.startPlaylist("music");
    if (gSystemWindow != nullptr) {
        gSystemWindow->setTitle(context_.stringTable.lookup("windowname_txt_premium"));
    }
    noteInput();  // the first screen's own animations run as after input
}

void gcGame::reportBrokenPlayersFile() {
    const KCPlayerManager& players = context_.playerManager;
    if (players.lastLoad != KPlayersFile::kBroken || brokenReported_) return;
    brokenReported_ = true;
    // A window of the game over the title, in the player's language; the game goes on (and
    // answers a request to end) while it is up.
    const bool movedAside = !players.brokenPath.empty();
    const std::string path =
        movedAside ? players.brokenPath : gConfig().userFolder() + KCPlayerManager::kFileName;
    std::fprintf(
        stderr, "tessalune: %s could not be read (%s); %s\n",
        (gConfig().userFolder() + KCPlayerManager::kFileName).c_str(), players.loadError.c_str(),
        movedAside ? ("kept as " + path).c_str() : "left in place, nothing is saved over it");
    auto* notice = dynamic_cast<KEZ::KCWindow_Confirm*>(
        context_.windowManager.show("Notice_Players_Unreadable", false));
    if (notice == nullptr) return;
    if (!movedAside) {
        notice->messageTemplate =
            KEZ::utf8ToUtf16(context_.stringTable.lookup("confirm_players_unreadable_left"));
    }
    // The file's own name: the folder is the one the help names, and a whole path would not fit.
    const std::u16string file = KEZ::utf8ToUtf16(path.substr(path.find_last_of('/') + 1));
    notice->setMessage(file.c_str());
}

void gcGame::update() {
    if (currentPlayer() != nullptr && !text(gConfig().editionSettings, "inapp").empty()) {
        KCPurchaseService::instance().update();
    }
    if (KCGameCenter& leaderboards = KCGameCenter::instance(); leaderboards.delegate == this) leaderboards.update();
    if (purchaseOverlay.shown) {
        if (purchaseOverlay.animation) purchaseOverlay.animation->update();
        dirty_ = true;
        return;
    }
    if (gameplay) {
        gameplay->update(gApp.frameDelta);
        // A level's own animations (cells fading in, the buttons) are drawn while the player is
        // active and at the end of a level; at rest the level stands still.
        if (gameplay->running && (playerActive() || transientMotion())) dirty_ = true;
        if (playSession->update(*gameplay, gApp.frameDelta)) {
            // -quit-after: the asked number of levels is won.
            saveAll();
            gApplication.running = false;
        }
        if (demoDriver) demoDriver->update(gApp.frameDelta);
    }
    if (endless) endless->update(KEZ::systemMilliseconds());
    context_.windowManager.update();
    if (gcPlayer* player = currentPlayer()) player->health.tickLives(gApp.frameDelta);
    context_.messageBus.flush();
}

void gcGame::draw() {
    if (levelPlaying()) gameplay->draw();
    context_.windowManager.draw();
    if (purchaseOverlay.shown) {
        if (purchaseOverlay.background) purchaseOverlay.background->draw();
        if (purchaseOverlay.animation) purchaseOverlay.animation->draw();
        KCPurchaseService::instance().draw();
    }
    if (gConfig().desktop() && useGameCursor && gameCursor && gInput != nullptr) {
        gameCursor->drawAt(static_cast<float>(gInput->pointerX), static_cast<float>(gInput->pointerY));
    }
    dirty_ = false;
    drawnClockSecond_ = levelClockTicking() ? clockSecond() : -1;
}

bool gcGame::needsRedraw() const {
    if (dirty_ || gApplication.frameRequested() || transientMotion()) return true;
    if (levelClockTicking() && clockSecond() != drawnClockSecond_) return true;
    return ambientMotion() && playerActive();
}

bool gcGame::levelClockTicking() const {
    return gameplay && gameplay->running && !gameplay->paused && !gameplay->ended;
}

int gcGame::clockSecond() const { return static_cast<int>(std::floor(gameplay->elapsed)); }

bool gcGame::transientMotion() const {
    if (purchaseOverlay.shown) return true;
    const KEZ::KCWindowManager& windows = context_.windowManager;
    if (!windows.pending.empty()) return true;
    // A window in its show or hide effect moves until the effect ends.
    for (const KEZ::KCWindow* window : windows.shown) {
        if (window->busy != 0 || !window->effectBots.empty()) return true;
    }
    if (demoDriver) return true;
    if (gameplay && gameplay->running) {
        // The end of a level runs on its bots (the sweep, the pause before the finish window);
        // once the finish window is up, the finished level is at rest like any menu.
        if (!gameplay->bots().empty()) return true;
        if (playSession && playSession->autoplay()) return true;
    }
    return false;
}

bool gcGame::ambientMotion() const {
    if (gameplay && gameplay->running && !gameplay->paused) return true;
    for (const KEZ::KCWindow* window : context_.windowManager.shown) {
        // A window's own animations (a glowing button) have no end.
        if (!window->bots.empty() || !window->descriptionBots.empty()) return true;
    }
    return false;
}

bool gcGame::playerActive() const {
    const std::uint32_t since = KEZ::systemMilliseconds() - lastInputMs_;
    return static_cast<float>(since) < kAmbientSeconds * 1000.0f;
}

void gcGame::noteInput() {
    lastInputMs_ = KEZ::systemMilliseconds();
    dirty_ = true;
}

void gcGame::scheduleNextStep() const {
    if (dirty_ || transientMotion()) {
        gApplication.wakeAfter(0.0f);
    } else if (ambientMotion() && playerActive()) {
        gApplication.wakeAfter(0.0f);
    } else if (levelClockTicking()) {
        // The level's clock shows whole seconds: at rest, one step when the next one begins.
        gApplication.wakeAfter(static_cast<float>(clockSecond() + 1) - gameplay->elapsed);
    }
}

std::int32_t gcGame::keyDown(std::int32_t code) {
    if (purchaseOverlay.shown) return 1;
    noteInput();
    // Escape, Enter and the full-screen keys act on the top dialog or the level first.
    const bool alt = gInput != nullptr && gInput->isDown(KEZ::VK::kMenu);
    if (menuContext_ && handleMenuKey(*menuContext_, code, alt)) {
        dirty_ = true;
        return 1;
    }
    context_.windowManager.buttonDown(code);
    if (levelPlaying()) {
        const bool shift = gInput != nullptr && gInput->isDown(KEZ::VK::kShift);
        const bool control = gInput != nullptr && gInput->isDown(KEZ::VK::kControl);
        if (!gameplay->keyboard().keyDown(code, shift, control)) gameplay->buttonDown(code);
    }
    dirty_ = true;
    return 1;
}

std::int32_t gcGame::keyUp(std::int32_t code) {
    if (purchaseOverlay.shown) return 1;
    noteInput();
    context_.windowManager.buttonUp(code);
    if (levelPlaying() && !gameplay->paused && !gameplay->keyboard().keyUp(code)) gameplay->buttonUp(code);
    dirty_ = true;
    return 1;
}

std::int32_t gcGame::pointerMove() {
    if (purchaseOverlay.shown) return 1;
    noteInput();
    context_.windowManager.pointerMove();
    if (levelPlaying()) gameplay->pointerMoved();
    dirty_ = true;
    return 1;
}

std::int32_t gcGame::wheel(std::int32_t steps) {
    if (purchaseOverlay.shown) return 1;
    noteInput();
    if (levelPlaying()) gameplay->wheel(steps);
    return 1;
}

void gcGame::focusLost() {
    if (levelPlaying() && !gameplay->paused && !gameplay->ended && !playSession->autoplay() && !demoDriver) {
        gameplay->pause();
        if (context_.windowManager.find("GP_Menu") != nullptr) context_.windowManager.show("GP_Menu");
    }
    saveAll();
    context_.soundManager.setVolume("music", 0.0f);
    context_.soundManager.setVolume("sounds", 0.0f);
}

void gcGame::focusGained() {
    gcPlayer* player = currentPlayer();
    context_.soundManager.setVolume("music", player != nullptr ? volumeGain(player->musicVolume) : 0.8f);
    context_.soundManager.setVolume("sounds", player != nullptr ? volumeGain(player->soundVolume) : 0.8f);
    if (player != nullptr) player->health.updateLives();
    noteInput();
}

void gcGame::teardown(bool save) {
    gcConfig& config = gConfig();
    KEZ::KCWindowManager& windows = context_.windowManager;
    if (config.desktop() && gameCursor) gameCursor->releaseTexture();
    if (endless) endless->cancel();
    if (gameplay) {
        gameplay->close();
        gameplay->releaseGraphics();
    }
    if (config.desktop()) {
        windows.releaseGraphics("Title");
        windows.releaseGraphics("Title_Top");
    }
    for (const char* name : kPreloadedWindows) windows.releaseGraphics(name);
    for (const auto& window : windows.registry) {
        if (window->loaded != 0) window->releaseGraphics();
    }
    KEZ::clearFontList();
    if (purchaseOverlay.animation) purchaseOverlay.animation->releaseTexture();
    if (purchaseOverlay.background) purchaseOverlay.background->releaseTexture();
    for (const char* group : {"music", "sounds"}) {
        if (KS_SOUND_GROUP* found = context_.soundManager.findGroup(group)) {
            context_.soundManager.releaseGroupSounds(found);
        }
    }
    context_.soundManager.groups.clear();
    if (save) saveAll();
    // After the last save of the demo's progress: the player who was current before it is
    // current again for the next start.
    if (save && demoDriver) demoDriver->handBack();
}

// =============================================================================================
// Saving
// =============================================================================================

void gcGame::saveAll() {
    const std::string folder = gConfig().userFolder();
    // A level still on screen (the window lost focus, the game is closing) is kept as it is.
    if (gameplay && levelPlaying()) gameplay->keepForResume();
    if (gcPlayer* player = currentPlayer()) context_.packManager.storeProgress(*player);
    const bool players = context_.playerManager.savePlayers(folder);
    const bool settings = players && saveSettingsCopy(folder);
    if (players && settings) {
        warnedUnwritable_ = false;  // a later failure deserves a new warning
        return;
    }
    // The start-up notice already said that nothing is saved over an unreadable file.
    if (warnedUnwritable_ || context_.playerManager.lastSave == KPlayersFile::kKeptBroken) return;
    warnedUnwritable_ = true;
    KEZ::showMessageBox("Tessalune", "The game cannot save into " +
                                         (folder.empty() ? std::string("the user folder") : folder) +
                                         ". Progress is kept while the game runs and saving is "
                                         "tried again later.");
}

bool gcGame::saveSettingsCopy(const std::string& folder) const {
    if (folder.empty() || !KEZ::makeDirectories(folder)) return false;
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    pugi::xml_node root = document.append_child("game");
    gConfig().gameSettings.saveToXml(root);
    std::ostringstream bytes;
    document.save(bytes, "\t", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf8);
    return KEZ::writeFileAtomically(folder + "game.xml", bytes.str());
}

// =============================================================================================
// Players
// =============================================================================================

void gcGame::onCurrentPlayerChanged(KCPlayerManager&, gcPlayer* player) {
    if (player == nullptr) return;
    if (!loading_) {
        if (gConfig().desktop()) applyCursor(player->gameCursor);
        setUpDisplay();
    }
    context_.soundManager.setVolume("music", volumeGain(player->musicVolume));
    context_.soundManager.setVolume("sounds", volumeGain(player->soundVolume));
    context_.packManager.restoreProgress(*player);
    // The lives that came back while this player was away (the game closed, another player
    // chosen) are there before anything shows or asks for them.
    player->health.updateLives();
    updateTrophies(player);
    player->statistics.setListener(reinterpret_cast<std::uintptr_t>(this), statisticChanged);
    if (!loading_) {
        for (const auto& window : context_.windowManager.registry) window->refresh();
    }
    dirty_ = true;
}

void gcGame::onPlayersLoaded(KCPlayerManager& manager) {
    if (gConfig().editionFlag("default_player") && manager.players.empty()) {
        createPlayer(kDefaultPlayerName);
    }
    if (manager.current == nullptr) {
        if (!loading_ && gConfig().desktop()) applyCursor(playerTemplate.gameCursor);
        context_.soundManager.setVolume("music", volumeGain(playerTemplate.musicVolume));
        context_.soundManager.setVolume("sounds", volumeGain(playerTemplate.soundVolume));
    }
}

// =============================================================================================
// Messages, display and cursor
// =============================================================================================

void gcGame::onSoundVolumeChanged() {
    const gcPlayer* player = currentPlayer();
    context_.soundManager.setVolume("sounds", volumeGain(player != nullptr ? player->soundVolume
                                                                       : playerTemplate.soundVolume));
}

void gcGame::onMusicVolumeChanged() {
    const gcPlayer* player = currentPlayer();
    context_.soundManager.setVolume("music", volumeGain(player != nullptr ? player->musicVolume
                                                                      : playerTemplate.musicVolume));
}

void gcGame::onDisplayChanged() { setUpDisplay(); }

void gcGame::onCursorChanged() {
    if (!gConfig().desktop()) return;
    const gcPlayer* player = currentPlayer();
    applyCursor(player == nullptr || player->gameCursor);
}

void gcGame::applyCursor(bool gameCursorOn) {
    if (!gConfig().desktop()) return;
    useGameCursor = gameCursorOn;
    KEZ::setSystemCursorVisible(!gameCursorOn);
    dirty_ = true;
}

bool gcGame::fullscreenNow() const {
    const KCPropertyMap& settings = gConfig().gameSettings;
    if (displayOverride >= 0) return displayOverride == 1;
    return settings.contains("fullscreen") && settings.find("fullscreen").asBool();
}

void gcGame::setUpDisplay() {
    gcConfig& config = gConfig();
    const std::int32_t desktopWidth = gApplication.desktopWidth;
    const std::int32_t desktopHeight = gApplication.desktopHeight;
    const bool small = desktopWidth > 0 && desktopHeight > 0 &&
                       (desktopWidth < 1024 || desktopHeight < 768);
    if (small) {
        config.gameSettings.setBool("fullscreen", true);
        if (displayOverride == 0) displayOverride = 1;
    }
    gApplication.setFullscreen(fullscreenNow());
    if (desktopHeight != 0) {
        letterboxWider = false;
        letterboxTaller = false;
        if (static_cast<float>(desktopHeight) / 768.0f > static_cast<float>(desktopWidth) / 1024.0f) {
            letterboxTaller = true;
        } else {
            letterboxWider = true;
        }
    }
    dirty_ = true;
}

float volumeGain(float volume) {
    if (!(volume > 0.0f)) return 0.0f;
    return volume > 1.0f ? std::min(volume / 100.0f, 1.0f) : volume;
}
