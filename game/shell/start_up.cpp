/*
 * Connects the game to the engine's callbacks and runs start-up and shutdown. onMain handles -help
 * and the option warnings, registers the callbacks and runs the engine loop. onInit mounts the
 * data, loads game.xml, the edition, its gameplay file, the language and the letterbox sprites,
 * then builds the game and starts the loader screen. onDraw drives loader frames while gGamePhase
 * is 0 and the game's own update and draw once it is 1. onLoopEnd opens the exit addresses and
 * tears everything down. The callbacks share one function-local State object.
 */
#include "game/shell/start_up.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/clock.h"
#include "engine/core/directory.h"
#include "engine/core/fatal_load_error.h"
#include "engine/core/repository.h"
#include "engine/core/thread_registry.h"
#include "engine/media/sprite.h"
#include "engine/platform/input.h"
#include "engine/platform/key_codes.h"
#include "engine/platform/platform.h"
#include "engine/platform/renderer.h"
#include "game/services/loader_screen.h"
#include "game/shell/start/app_settings.h"
#include "game/shell/start/command_line.h"
#include "game/shell/start/config.h"
#include "game/shell/start/exit_address.h"
#include "game/shell/start/context.h"
#include "game/shell/game.h"
#include "game/shell/start/screenshot.h"

namespace gcStartUp {

namespace {

// Taken while the program's static objects are built, before main: close enough to the
// process start for the -timings figures, and measured the same way every run.
const auto gProcessStart = std::chrono::steady_clock::now();

// Kept as a bit pattern and turned into a float with bit_cast in onInit, so the step limit is that
// exact float in every build.
constexpr std::uint32_t kMaxStepBits = 0x3D088889;  // 1/30 s as the float the game has always used
constexpr const char* kEditionsFile = "data/share/main/other editions.xml";

// Everything the callbacks share between calls. loader is non-null only from onInit until loading
// has finished or the loop ends.
struct State {
    std::unique_ptr<gcLoaderScreen> loader;
    std::unique_ptr<G_SPRITE> earTile;
    std::unique_ptr<G_SPRITE> earLine;
    float earLineWidth = 0.0f;   // the line's own size, from its texture
    float earLineHeight = 0.0f;
    std::vector<std::string> mountedShare;
    bool timings = false;
    bool firstFramePrinted = false;
    bool firstScreenPrinted = false;
    bool loadedPrinted = false;
    bool programsPrepared = false;
    bool loadFailed = false;
    bool loadIncomplete = false;  // closed before loading ended: nothing may be saved
    bool screenshotWanted = false;  // F12: saved from the next drawn game frame
    FrameCounters counters;
};

State& state() {
    static State instance;
    return instance;
}

// Atomic because the signal handler writes it while the loop reads it.
std::atomic<bool> gStopSignalled{false};

// Only sets flags. onDraw checks gStopSignalled again on every frame, so the loop stops even if
// running was touched elsewhere.
void onStopSignal(int) {
    gStopSignalled = true;
    gApplication.running = false;
}

void installStopSignals() {
    // Ctrl+C and termination requests end the main loop instead of the process, so the normal
    // shutdown in onLoopEnd runs.
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void printTiming(const char* what) {
    if (!state().timings) return;
    std::fprintf(stderr, "timing %s %.0f\n", what, millisecondsSinceStart());
}

gcGame* game() {
    gcConfig& config = gConfig();
    return config.context ? config.context->game.get() : nullptr;
}

std::string text(const KCPropertyMap& map, const std::string& key) {
    return map.contains(key) ? map.find(key).asString : std::string();
}

// --- onInit --------------------------------------------------------------------------------

// Every folder below `folder`, at any depth, parents first ("data/share/main",
// "data/share/main/other", ...): data files are named by their folder's path.
void mountBelow(const std::string& folder, int depth) {
    if (depth > 8) return;  // no data layout is this deep; a link loop would be endless
    for (const std::string& name : KEZ::listFolders(folder)) {
        const std::string path = folder + "/" + name;
        // Records only the folders that actually mounted, so onLoopEnd unmounts exactly those. The
        // recursion still goes on below a folder that failed to mount.
        if (gRepository->mount(path) != -1) state().mountedShare.push_back(path);
        mountBelow(path, depth + 1);
    }
}

void mountDataPaths() {
    // The program root first, then "data", then every subfolder below "data/share".
    gRepository->mount("");
    gRepository->mount("data");
    mountBelow("data/share", 0);
}

// The per-user copy of game.xml, or an empty map.
KCPropertyMap readUserSettings(const gcConfig& config) {
    KCPropertyMap copy;
    const std::string folder = config.userFolder();
    // An empty folder means there is no per-user location. The copy then stays empty, and every
    // setting falls back to game.xml.
    if (folder.empty()) return copy;
    pugi::xml_document document;
    if (document.load_file((folder + "game.xml").c_str())) copy.loadFromXml(document.first_child());
    return copy;
}

// -lang, else the language the player chose (kept in the per-user copy), else the system
// locale when the game has it, else game.xml's "lang".
std::string chooseLanguage(const gcConfig& config, const KCPropertyMap& userSettings) {
    const std::string option = optionText(appOptions.get(), "lang");
    if (!option.empty()) return option;
    const std::string saved = text(userSettings, "language");
    if (!saved.empty()) return saved;
    const std::string system = systemLanguage();
    // The system language is used only when its folder exists: LANG=de_DE without a "data/de"
    // folder falls through to game.xml's "lang".
    if (!system.empty() && KEZ::isDirectory("data/" + system)) return system;
    return text(config.gameSettings, "lang");
}

void loadLetterbox() {
    pugi::xml_document* data = gRepository->acquireXml("data data.xml");
    if (data == nullptr) return;
    const pugi::xml_node ear = data->document_element().child("ear");
    // Both sprites are built from nodes of the document, before the document is released below.
    state().earTile = std::make_unique<G_SPRITE>(ear.child("ear_tile"));
    state().earLine = std::make_unique<G_SPRITE>(ear.child("ear_line"));
    state().earTile->loadTexture();
    state().earLine->loadTexture();
    // Negative sizes reported by the texture are clamped to zero, so the size passed to setSize
    // later is never negative.
    state().earLineWidth = std::max(0.0f, state().earLine->width);
    state().earLineHeight = std::max(0.0f, state().earLine->height);
    gRepository->release(data);
}

std::int32_t onInit(std::uintptr_t) {
    // Both the update and the draw rates are capped at 60 per second.
    gApplication.updateRateLimit = 60;
    gApplication.drawRateLimit = 60;
    // frameClock may return null; in that case no step limit is set.
    if (KCClock* clock = frameClock()) clock->maxStep = std::bit_cast<float>(kMaxStepBits);
    // Without a repository nothing can be loaded, so init fails before any mounting.
    if (!gRepository) return KCResult::kLoaderFailed;
    gRepository->setAppName(gcAppSettings::kApplicationName);

    mountDataPaths();
    gcConfig& config = gConfig();

    pugi::xml_document* gameFile = gRepository->acquireXml("game.xml");
    // fatalDataError does not return, so gameFile is non-null from here on. The same pattern
    // guards the editions, gameplay and strings documents.
    if (gameFile == nullptr) fatalDataError("game.xml");
    config.gameSettings.loadFromXml(gameFile->document_element());
    gRepository->release(gameFile);

    pugi::xml_document* editions = gRepository->acquireXml(kEditionsFile);
    if (editions == nullptr) fatalDataError(kEditionsFile);
    const bool matched = chooseEdition(editions->document_element(),
                                       text(config.gameSettings, "edition"), config.editionSettings);
    gRepository->release(editions);

    const std::string gameplayName = text(config.editionSettings, "gameplay");
    pugi::xml_document* gameplay = gameplayName.empty() ? nullptr : gRepository->acquireXml(gameplayName);
    // An edition without "gameplay" is reported as "edition.gameplay", so the message names the
    // missing setting.
    if (gameplay == nullptr) fatalDataError(gameplayName.empty() ? "edition.gameplay" : gameplayName);
    config.gameplayFiles.loadFromXml(gameplay->document_element());
    gRepository->release(gameplay);
    // The unmatched edition is reported only after its gameplay file has loaded, so a missing
    // gameplay file takes precedence as a fatal error. This case ends init with a stderr line and
    // the loader failure code.
    if (!matched) {
        std::fprintf(stderr, "tessalune: no edition \"%s\" in %s\n",
                     text(config.gameSettings, "edition").c_str(), kEditionsFile);
        return KCResult::kLoaderFailed;
    }

    // For any platform class but 0, game.xml's "lang" is replaced with "no locale" before it
    // becomes the default language below.
    if (config.platformClass() != 0) config.gameSettings.setString("lang", "no locale");

    const KCPropertyMap userSettings = readUserSettings(config);
    gcContext& context = *config.context;
    // Runs before setRepository; on a first start it does nothing, because no language is mounted
    // yet.
    context.language.unload();
    context.language.setRepository(gRepository.get());
    context.language.dataRoot = "data/";
    context.language.defaultLanguage = text(config.gameSettings, "lang");
    context.language.fallbackLanguage = "en";
    // The wanted language is -lang, the saved choice, the system language or game.xml's "lang".
    // select then falls back to the default and then to "en" when that folder is missing.
    pugi::xml_document* strings = context.language.select(chooseLanguage(config, userSettings));
    if (strings == nullptr) fatalDataError("strings.xml");
    context.stringTable.keyColumn = 1;
    context.stringTable.textColumn = 2;
    context.stringTable.readDocument(*strings);

    // This data file is required, but a missing one fails init with the loader failure code and
    // writes no stderr line.
    if (gRepository->findFile("data data.xml") == nullptr) return KCResult::kLoaderFailed;
    loadLetterbox();

    // The player's saved full-screen and language choices override game.xml before the game is
    // built, so the game reads them from gameSettings.
    if (userSettings.contains("fullscreen")) {
        config.gameSettings.setString("fullscreen", userSettings.find("fullscreen").asString);
    }
    if (!text(userSettings, "language").empty()) {
        config.gameSettings.setString("language", text(userSettings, "language"));
    }

    context.game.reset(new gcGame(context));
    gcGame& game = *context.game;
    if (hasOption(appOptions.get(), "windowed")) game.displayOverride = 0;
    // -fullscreen is checked last, so giving both flags runs the game in full screen.
    if (hasOption(appOptions.get(), "fullscreen")) game.displayOverride = 1;
    game.setUpDisplay();

    // Runs on the loader thread, and the work counts only if both steps succeed. game and the
    // context must outlive the loader, which onLoopEnd and loaderFrame release first.
    auto work = [&game]() { return game.loadResources() && game.onLoaded(); };
    state().loader = std::make_unique<gcLoaderScreen>(work, &context.windowManager,
                                                      !hasOption(appOptions.get(), "nosplash"));
    KEZ::gLoaderScreen = state().loader.get();
    // Phase 0 sends input and drawing to the loader until loaderFrame switches to phase 1.
    gGamePhase = 0;
    state().loader->start();
    return KCResult::kSuccess;
}

// --- frames --------------------------------------------------------------------------------

void drawLetterbox() {
    gcConfig& config = gConfig();
    gcGame* current = game();
    if (current == nullptr || !state().earTile || !state().earLine) return;
    // A desktop edition draws the bars only in full screen; other platform classes always draw
    // them.
    if (!current->fullscreenNow() && config.desktop()) return;
    const std::int32_t w = gApplication.width;
    const std::int32_t h = gApplication.height;
    const std::int32_t dw = gApplication.desktopWidth;
    const std::int32_t dh = gApplication.desktopHeight;
    if (dw <= 0 || dh <= 0) return;
    G_SPRITE& tile = *state().earTile;
    G_SPRITE& line = *state().earLine;
    if (current->letterboxWider) {
        // Traced: a 1920x1080 desktop with h=600 gives bar=1066 (1066.67 truncated); with w=800
        // that makes (1066-800)/2 = 133, so tileWidth is 399.
        const std::int32_t bar = static_cast<std::int32_t>(static_cast<float>(dw) / static_cast<float>(dh) * static_cast<float>(h));
        const float tileWidth = static_cast<float>(3 * ((bar - w) / 2));
        if (tileWidth <= 0.0f) return;
        tile.setSize(tileWidth, static_cast<float>(h));
        line.setSize(state().earLineWidth, static_cast<float>(h));
        // Each sprite is drawn twice: anchored by its upper-left corner at the game's right edge,
        // and by its upper-right corner at x 0, so it extends left of the game area.
        for (G_SPRITE* sprite : {&tile, &line}) {
            sprite->setHotSpot(HS_UL);
            sprite->drawAt(static_cast<float>(w), 0.0f);
            sprite->setHotSpot(HS_UR);
            sprite->drawAt(0.0f, 0.0f);
        }
    } else if (current->letterboxTaller) {
        // Traced: dh=1080 and h=900 give a tile height of 90. Integer division drops an odd pixel.
        const float tileHeight = static_cast<float>((dh - h) / 2);
        if (tileHeight <= 0.0f) return;
        tile.setSize(static_cast<float>(w), tileHeight);
        line.setSize(static_cast<float>(dw), state().earLineHeight);
        for (G_SPRITE* sprite : {&tile, &line}) {
            sprite->setHotSpot(HS_UL);
            sprite->drawAt(0.0f, static_cast<float>(h));
            // Anchored by its lower-left corner at y 0, so the top bar extends above the game
            // area.
            sprite->setHotSpot(HS_DL);
            sprite->drawAt(0.0f, 0.0f);
        }
    }
}

// The frame is begun only when something will be drawn; a frame that changes nothing on
// screen is neither drawn nor presented.
bool beginDrawing() {
    // When the engine refuses the frame, the drawn counter is not advanced.
    if (!gApplication.beginFrame()) return false;
    if (!state().firstFramePrinted) {
        state().firstFramePrinted = true;
        // Stamped once the frame is on screen, not when it begins: what the player waits for.
        if (state().timings) gApplication.afterNextPresent([] { printTiming("first-frame"); });
    }
    ++state().counters.drawn;
    return true;
}

void loaderFrame(gcGame& current) {
    gcLoaderScreen& loader = *state().loader;
    // Waits until the first frame has been stamped, so preparing the programs never delays the
    // first picture.
    if (state().firstFramePrinted && !state().programsPrepared && gRenderer != nullptr) {
        // What the first frame did not need is built once it is on screen, before any level.
        state().programsPrepared = true;
        gRenderer->preparePrograms();
    }
    loader.update();
    // The loading screen moves, and the loader thread's end is seen by a step.
    gApplication.wakeAfter(0.0f);
    if (loader.loadingEnded() && !state().loadedPrinted) {
        state().loadedPrinted = true;
        printTiming("loaded");
    }
    if (beginDrawing()) {
        loader.draw();
        drawLetterbox();
    }
    // A fatal file that the game reported while loading ends the process only after the loader
    // thread is done and the loader has been destroyed.
    if (loader.loadingEnded() && !current.fatalFile.empty()) {
        // The loader thread is done: nothing else runs that the exit could pull away.
        KEZ::gLoaderScreen = nullptr;
        state().loader.reset();
        fatalDataError(current.fatalFile, current.fatalWhy);
    }
    if (!loader.isFinished()) return;
    // A negative loader result stops the loop and makes result() report the loader failure; start
    // still runs below even then.
    if (loader.result() < 0) {
        state().loadFailed = true;
        gApplication.running = false;
    }
    current.start();
    gGamePhase = 1;
    KEZ::gLoaderScreen = nullptr;
    // Resetting the loader ends the phase-0 branch of onDraw from the next frame on.
    state().loader.reset();
    printTiming("first-window");
}

// -timings: the first screen is finished once the first window's show effect has ended (no
// window busy or waiting to open); stamped when that frame is on screen.
void noteFirstScreen(gcGame& current) {
    if (!state().timings || state().firstScreenPrinted) return;
    const KEZ::KCWindowManager& windows = gConfig().context->windowManager;
    if (!windows.pending.empty()) return;
    for (const KEZ::KCWindow* window : windows.shown) {
        if (window->busy != 0) return;
    }
    state().firstScreenPrinted = true;
    // Forces one more drawn frame, so that a present follows and the stamp gets printed.
    current.markDirty();
    gApplication.afterNextPresent([] { printTiming("first-screen"); });
}

std::int32_t onDraw(std::uintptr_t) {
    if (gStopSignalled) gApplication.running = false;
    gcGame* current = game();
    if (current == nullptr) return KCResult::kSuccess;
    // The loader owns each frame until loaderFrame resets it. The game's update and draw start on
    // the frame after that.
    if (gGamePhase == 0 && state().loader) {
        loaderFrame(*current);
        return KCResult::kSuccess;
    }
    current->update();
    gConfig().context->soundManager.tick();
    noteFirstScreen(*current);
    // A frame is drawn only when the game has something new. Frames the game does not need, and
    // frames that beginFrame refused, both count as skipped.
    if (current->needsRedraw() && beginDrawing()) {
        current->draw();
        drawLetterbox();
        if (state().screenshotWanted) {
            state().screenshotWanted = false;
            // Taken after the letterbox is drawn, so the picture includes the bars. A failed save
            // only logs, and the flag is already cleared.
            gcScreenshot::take(gConfig().userFolder());
        }
    } else {
        ++state().counters.skipped;
    }
    // Called on every frame, whether or not anything was drawn.
    current->scheduleNextStep();
    return KCResult::kSuccess;
}

std::int32_t onUpdate(std::uintptr_t) { return KCResult::kSuccess; }

// --- input and focus -----------------------------------------------------------------------

std::int32_t onKeyDown(std::uintptr_t code) {
    if (gGamePhase == 0) {
        // While loading, any key only skips the splash; no key reaches the game.
        if (state().loader) state().loader->skipSplash();
        return KCResult::kSuccess;
    }
    if (gcGame* current = game()) {
        // F12 is handled here and never reaches the game's own key handler.
        if (code == KEZ::VK::kF12) {
            // Taken from the frame that is drawn next, before it is presented.
            state().screenshotWanted = true;
            current->markDirty();
            return KCResult::kSuccess;
        }
        return current->keyDown(static_cast<std::int32_t>(code));
    }
    return KCResult::kSuccess;
}

std::int32_t onKeyUp(std::uintptr_t code) {
    if (gGamePhase == 0) return KCResult::kSuccess;
    if (gcGame* current = game()) return current->keyUp(static_cast<std::int32_t>(code));
    return KCResult::kSuccess;
}

std::int32_t onMouseMove(std::uintptr_t) {
    if (gGamePhase == 0) return KCResult::kSuccess;
    if (gcGame* current = game()) return current->pointerMove();
    return KCResult::kSuccess;
}

std::int32_t onMouseWheel(std::uintptr_t) {
    // The wheel value is read from the input object, so without one the event is dropped.
    if (gGamePhase == 0 || gInput == nullptr) return KCResult::kSuccess;
    if (gcGame* current = game()) return current->wheel(gInput->wheel);
    return KCResult::kSuccess;
}

std::int32_t onFocusLost(std::uintptr_t) {
    // Focus changes during loading are ignored; the game hears them only from phase 1 on.
    if (gGamePhase == 1) {
        if (gcGame* current = game()) current->focusLost();
    }
    return KCResult::kSuccess;
}

std::int32_t onFocusGained(std::uintptr_t) {
    if (gGamePhase == 1) {
        if (gcGame* current = game()) current->focusGained();
    }
    return KCResult::kSuccess;
}

std::int32_t onClose(std::uintptr_t) {
    gApplication.running = false;
    return KCResult::kSuccess;
}

// --- shutdown ------------------------------------------------------------------------------

void unregisterCallbacks() {
    // Clears the same eleven callbacks that registerCallbacks sets, so the engine calls none of
    // them after shutdown.
    for (KS_CALLBACK* entry : {&gApp.onUpdate, &gApp.onDraw, &gApp.onInit, &gApp.onKeyDown,
                               &gApp.onKeyUp, &gApp.onMouseMove, &gApp.onMouseWheel, &gApp.onLoopEnd, &gApp.onClose,
                               &gApp.onFocusLost, &gApp.onFocusGained}) {
        *entry = KS_CALLBACK{};
    }
}

std::int32_t onLoopEnd(std::uintptr_t) {
    State& s = state();
    // The edition's page for after the game (a web address only; data never starts a program).
    for (const std::string& line : openExitAddresses(gConfig().editionSettings, &KEZ::openWithDesktop)) {
        std::fprintf(stderr, "tessalune: %s\n", line.c_str());
    }
    if (s.loader) {
        // Closed while loading: stop the loader thread (it ends after its current step).
        // What it loaded is incomplete, so nothing is saved over the player's files.
        s.loadIncomplete = !s.loader->loadingEnded();
        KEZ::gLoaderScreen = nullptr;
        s.loader.reset();
    }
    s.earTile.reset();
    s.earLine.reset();
    gcConfig& config = gConfig();
    if (config.context) {
        gcContext& context = *config.context;
        // teardown gets false after an interrupted load, so nothing is saved over the player's
        // files.
        if (context.game) context.game->teardown(!s.loadIncomplete);
        context.windowManager.shown.clear();
        context.windowManager.pending.clear();
        context.windowManager.queue.clear();
        context.windowManager.registry.clear();
        context.packManager.releaseAll();
        context.language.unload();
    }
    if (gRepository) {
        // Unmounts in reverse because mountBelow recorded parents first, so each child is
        // unmounted before its parent.
        for (auto it = s.mountedShare.rbegin(); it != s.mountedShare.rend(); ++it) {
            gRepository->unmount(*it);
        }
        gRepository->unmount("data");
        gRepository->collectGarbage();
    }
    // Deletes the context, whose destructor resets the game before the other services go.
    destroyConfig();
    unregisterCallbacks();
    return gApplication.shutdown();
}

}  // namespace

double millisecondsSinceStart() {
    // Milliseconds since gProcessStart, which was taken while the static objects were built.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gProcessStart)
        .count();
}

const FrameCounters& frameCounters() { return state().counters; }

void registerCallbacks() {
    gApp.onUpdate = {0, onUpdate};
    gApp.onDraw = {0, onDraw};
    gApp.onInit = {0, onInit};
    gApp.onKeyDown = {0, onKeyDown};
    gApp.onKeyUp = {0, onKeyUp};
    gApp.onMouseMove = {0, onMouseMove};
    gApp.onMouseWheel = {0, onMouseWheel};
    gApp.onLoopEnd = {0, onLoopEnd};
    gApp.onClose = {0, onClose};
    gApp.onFocusLost = {0, onFocusLost};
    gApp.onFocusGained = {0, onFocusGained};

    gApplication.lazyFrames = true;
    gApplication.waitBetweenSteps = true;
}

std::int32_t onMain(std::uintptr_t) {
    // Both "-help" and "--help", which arrives as "-help", print the help and exit before the
    // engine starts.
    if (hasOption(appOptions.get(), "help") || hasOption(appOptions.get(), "-help")) {
        std::fputs(optionsHelp().c_str(), stdout);
        return KCResult::kRunOk;
    }
    // The warnings are printed, but the run continues.
    if (appOptions) {
        for (const std::string& warning : unknownOptionWarnings(*appOptions)) {
            std::fprintf(stderr, "%s\n", warning.c_str());
        }
    }
    state().timings = hasOption(appOptions.get(), "timings");

    registerCallbacks();
    if (gApplication.initialize("Tessalune") < 0) return KCResult::kInitFailed;
    // The signal handlers are installed only after initialize has succeeded.
    installStopSignals();
    gApplication.run();
    return result();
}

std::int32_t result() {
    // Only a failed load changes the exit code; a fatal data error ends the process before this
    // point.
    return state().loadFailed ? KCResult::kLoaderFailed : KCResult::kRunOk;
}

}  // namespace gcStartUp
