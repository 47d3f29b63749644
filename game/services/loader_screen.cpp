/*
 * Runs the loading screen. The constructor reads the screen description and hands runWork to the
 * loader base as its thread function, start loads graphics and launches the thread, and update,
 * draw and isFinished then run each frame on the main thread. Splashes advance on a timer in
 * update, each fading through a color bot held in bots. The loader thread only writes result_ and
 * progress, and the main thread reads progress to know when the game windows may be touched. After
 * loading has ended and the last splash has begun to fade, isFinished shows the transition window
 * and waits for its opened hook to set transitionDone.
 */
#include "game/services/loader_screen.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/callbacks.h"
#include "engine/core/directory.h"
#include "engine/core/repository.h"
#include "engine/gui/bots/bot_color.h"
#include "engine/gui/windows/window_manager.h"
#include "engine/media/hot_spot.h"
#include "engine/platform/renderer.h"

namespace {

// "a r g b" (0..255 each) as an ARGB word; opaque white with fewer than four numbers.
std::uint32_t parseColor(const char* text) {
    // Reads four whitespace-separated integers, each clamped to 0..255: "255 10 20 30" gives
    // 0xFF0A141E, while "300 0 0" stops at the missing fourth number and gives 0xFFFFFFFF.
    std::istringstream in(text);
    int parts[4];
    for (int& part : parts) {
        if (!(in >> part)) return 0xFFFFFFFF;
        part = std::clamp(part, 0, 255);
    }
    return (static_cast<std::uint32_t>(parts[0]) << 24) | (static_cast<std::uint32_t>(parts[1]) << 16) |
           (static_cast<std::uint32_t>(parts[2]) << 8) | static_cast<std::uint32_t>(parts[3]);
}

float seconds(const pugi::xml_attribute& attribute) {
    const char* text = attribute.value();
    char* end = nullptr;
    // end stays at text when nothing was converted, and a NaN result fails the value >= 0.0 test
    // below, so both yield 0.
    const double value = std::strtod(text, &end);
    // Present but not a number gives 0; no negative or endless times.
    if (end == text || !(value >= 0.0) || value > 3600.0) return 0.0f;
    return static_cast<float>(value);
}

}  // namespace

gcLoaderScreen::gcLoaderScreen(std::function<bool()> work, KEZ::KCWindowManager* windows,
                               bool withSplashes, const std::string& description)
    : work_(std::move(work)), windows_(windows) {
    // The base class runs runWork on its thread, so it must be set before start launches the
    // thread.
    threadFunction = runWork;
    animation.makeStill();
    readDescription(description, withSplashes);
}

void gcLoaderScreen::readDescription(const std::string& description, bool withSplashes) {
    // Without a repository, or when the description cannot be had, the screen keeps its defaults:
    // no sprites loaded, splashTime 2, fadeTime 0.2 and no splashes.
    pugi::xml_document* document = gRepository ? gRepository->acquireXml(description) : nullptr;
    if (document == nullptr) return;
    const pugi::xml_node root = document->document_element();
    if (const pugi::xml_node node = root.child("background")) background.load(node);
    if (const pugi::xml_node node = root.child("logo")) logo.load(node);
    if (const pugi::xml_node node = root.child("animation")) animation.load(node);

    const pugi::xml_node list = root.child("splashes");
    // A missing attribute keeps the default, but an invalid one sets 0, and with a time_per_splash
    // of 0 every splash starts fading on its first frame.
    if (list.attribute("time_per_splash")) splashTime = seconds(list.attribute("time_per_splash"));
    if (list.attribute("time_fade")) fadeTime = seconds(list.attribute("time_fade"));
    if (list.attribute("back_color") && gRenderer != nullptr) {
        const std::uint32_t color = parseColor(list.attribute("back_color").value());
        backdropTexture_ = gRenderer->createTexture(2, 2);
        if (backdropTexture_ != nullptr) {
            std::uint8_t rgba[16];
            for (int texel = 0; texel < 4; ++texel) {
                // The ARGB word goes out as R, G, B, A bytes per texel, so 0xFF0A141E becomes 0A
                // 14 1E FF.
                rgba[texel * 4 + 0] = static_cast<std::uint8_t>(color >> 16);
                rgba[texel * 4 + 1] = static_cast<std::uint8_t>(color >> 8);
                rgba[texel * 4 + 2] = static_cast<std::uint8_t>(color);
                rgba[texel * 4 + 3] = static_cast<std::uint8_t>(color >> 24);
            }
            gRenderer->writeTexture(backdropTexture_, rgba);
            backdrop = std::make_unique<KCQuad>(backdropTexture_);
            backdrop->setSize(static_cast<float>(gApplication.width),
                              static_cast<float>(gApplication.height));
            backdrop->setHotSpot(HS_MID);
            backdrop->transform().posX = static_cast<float>(gApplication.width) / 2.0f;
            backdrop->transform().posY = static_cast<float>(gApplication.height) / 2.0f;
        }
    }
    if (withSplashes && gRenderer != nullptr) {
        for (pugi::xml_node splash = list.first_child(); splash; splash = splash.next_sibling()) {
            if (splash.type() != pugi::node_element) continue;
            // Splashes whose FILE is empty, absent on disk or fails to load are skipped, so splash
            // indices count only the ones that loaded.
            const std::string file = splash.child("FILE").text().get();
            if (file.empty() || !KEZ::exists(file)) continue;
            KCTexture* texture = gRenderer->textureFromFile(file);
            if (texture == nullptr) continue;
            auto quad = std::make_unique<KCQuad>(texture);
            std::istringstream pos(splash.child("POS").text().get());
            float x = 0.0f, y = 0.0f;
            if (!(pos >> x >> y)) x = y = 0.0f;
            if (splash.child("HOT_SPOT")) quad->setHotSpot(HS_MID);
            quad->transform().posX = x;
            quad->transform().posY = y;
            splashTextures_.push_back(texture);
            splashes.push_back(std::move(quad));
        }
    }
    gRepository->release(document);
}

gcLoaderScreen::~gcLoaderScreen() {
    // The thread uses work_, which goes with this object.
    stopThread();
    // The fade bots hold pointers to splash meshes, so they are cleared before the textures those
    // quads draw are released.
    bots.clear();
    if (gRenderer != nullptr) {
        if (backdropTexture_ != nullptr) gRenderer->releaseTexture(backdropTexture_);
        for (KCTexture* texture : splashTextures_) gRenderer->releaseTexture(texture);
    }
    background.releaseTexture();
    logo.releaseTexture();
    animation.releaseTexture();
}

std::int32_t gcLoaderScreen::runWork(KEZ::KC_LOADER* loader) {
    auto* self = static_cast<gcLoaderScreen*>(loader);
    const bool ok = self->work_ ? self->work_() : true;
    self->result_ = ok ? KCResult::kSuccess : KCResult::kLoaderFailed;
    // progress reaches 100 only after result_ is stored, so whoever sees loadingEnded reads the
    // final result.
    self->progress = 100;
    return self->result_.load();
}

void gcLoaderScreen::start() {
    background.loadTexture();
    logo.loadTexture();
    animation.loadTexture();
    KC_LOADER::start();
    animation.playing = true;
    animation.step = 1;
    animation.delay = 0.0f;
    animation.frame = animation.reverese ? 0 : animation.frames - 1;
    animation.showFrame(animation.frame);
}

void gcLoaderScreen::update() {
    animation.update();
    bots.tick();
    if (currentSplash < splashes.size()) {
        // Only the splash at currentSplash runs its timer. With splashTime 2 and 0.016 s frames it
        // starts fading after 125 frames, and the next splash then starts from zero.
        splashTimer += gApp.frameDelta;
        if (splashTimer >= splashTime) {
            splashTimer = 0.0f;
            fadeCurrentSplash();
            currentSplash += 1;
        }
    } else if (windows_ != nullptr && loadingEnded()) {
        // The loader thread creates the windows; they are touched only once it is done.
        windows_->update();
    }
}

void gcLoaderScreen::draw() {
    if (currentSplash >= splashes.size() && windows_ != nullptr && loadingEnded()) windows_->draw();
    background.draw();
    logo.draw();
    animation.draw();
    // Splashes are drawn from last to first, so splash 0 lies on top and each fade uncovers the
    // next. Before each splash the backdrop takes that splash's current alpha with its own color,
    // so it fades out together with the splash it backs.
    for (std::size_t i = splashes.size(); i-- > 0;) {
        KCQuad& splash = *splashes[i];
        if (backdrop) {
            const std::uint32_t alpha = splash.mesh.vertices.empty() ? 0xFF000000u
                                                                     : (splash.mesh.vertices[0].colour & 0xFF000000u);
            const std::uint32_t rgb = backdrop->mesh.vertices[0].colour & 0x00FFFFFFu;
            backdrop->setColor(alpha | rgb);
            backdrop->draw();
        }
        splash.draw();
    }
}

bool gcLoaderScreen::fadeCurrentSplash() {
    if (splashes.empty() || currentSplash >= splashes.size()) return false;
    // The bot moves the mesh color to 0x00FFFFFF, fully transparent white, over fadeTime seconds.
    // Callers advance currentSplash, not this method.
    bots.emplace<KEZ::KC_BOT_COLOR>(&splashes[currentSplash]->mesh, fadeTime, 0x00FFFFFFu, 0.0f);
    return true;
}

void gcLoaderScreen::skipSplash() {
    splashTimer = 0.0f;
    fadeCurrentSplash();
    currentSplash += 1;
}

bool gcLoaderScreen::isFinished() {
    if (loadingEnded() && currentSplash >= splashes.size() && !transitionDone) {
        // Without a window manager, or a window of that name, the screen is finished at once.
        // Otherwise the hook gets this screen's address, and transitionDone stays false until the
        // window reports it has opened.
        KEZ::KCWindow* window = windows_ != nullptr ? windows_->show(kTransition, false) : nullptr;
        if (window == nullptr) return true;
        window->onOpenedHook = {reinterpret_cast<std::uintptr_t>(this), onTransitionOpened};
    }
    return transitionDone;
}

void gcLoaderScreen::onTransitionOpened(std::uintptr_t self) {
    // The address comes from the hook set in isFinished. Closing the window and clearing the hook
    // keep it from calling into this screen again.
    auto* screen = reinterpret_cast<gcLoaderScreen*>(self);
    screen->transitionDone = true;
    if (KEZ::KCWindow* window = screen->windows_->find(kTransition)) {
        window->close(false);
        window->onOpenedHook = {};
    }
}

bool gcLoaderScreen::animating() const {
    return animation.playing || !bots.empty() || currentSplash < splashes.size() || !transitionDone;
}
