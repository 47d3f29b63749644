/*
 * Turns the run's options into a session that configure fills once, resolve checks against the
 * loaded packs, and update consults every frame. configure stops at the first bad option and
 * leaves a message. update builds the autoplay driver lazily, replans it whenever gameplay's
 * levelStarts counter moves, and reports whether the quota of won levels is met.
 */
#include "game/play/play_session.h"

#include <cstdlib>

#include "engine/core/property_map.h"
#include "game/play/gameplay.h"
#include "game/play/play_target.h"

gcPlaySession::gcPlaySession() = default;
gcPlaySession::~gcPlaySession() = default;

bool gcPlaySession::configure(const KCPropertyMap* options, std::string& message) {
    if (options == nullptr) return true;
    if (options->contains("play")) target_ = options->find("play").asString;
    // A target of "true" or "1" is rejected as a -play given with no PACK/LEVEL.
    if (target_ == "true" || target_ == "1") {
        message = "-play expects PACK/LEVEL, for example -play pack01/1";
        return false;
    }
    // A bare "-autoplay" is stored as true; a written value counts when it says so.
    if (options->contains("autoplay")) {
        const KCProperty& flag = options->find("autoplay");
        autoplay_ = flag.asBool() || flag.asString == "true";
    }
    if (options->contains("demo")) {
        const KCProperty& flag = options->find("demo");
        demo_ = flag.asBool() || flag.asString == "true";
    }
    // demo_ is cleared before the refusal, so a caller that goes on past the message runs the
    // -play level without the demo.
    if (demo_ && !target_.empty()) {
        message = "-demo finds its own levels from the title; it cannot be combined with -play (ignored)";
        demo_ = false;
        return false;
    }
    // The demo plays through the menus with its own driver.
    if (demo_) autoplay_ = false;
    if (options->contains("quit-after")) {
        const std::string& text = options->find("quit-after").asString;
        char* end = nullptr;
        const long n = std::strtol(text.c_str(), &end, 10);
        // Rejects empty text (end still at the start) and trailing characters such as "3x". It
        // also rejects counts outside 1 to 1000000, so "0" fails.
        if (end == text.c_str() || *end != '\0' || n < 1 || n > 1000000) {
            message = "-quit-after expects a number of levels (1 or more), not \"" + text + "\"";
            return false;
        }
        quitAfter_ = static_cast<int>(n);
    }
    return true;
}

bool gcPlaySession::resolve(const KCPackManager& packs, std::string& levelName, std::string& message) const {
    return findPlayTarget(packs, target_, levelName, message);
}

bool gcPlaySession::update(gcGameplay& gameplay, float delta) {
    if (autoplay_) {
        if (!player_) {
            sink_ = std::make_unique<gcEnginePointerSink>();
            player_ = std::make_unique<gcAutoplay>(gameplay, *sink_);
        }
        // A change in levelStarts marks a new level start, so plan runs once for it rather than on
        // every frame.
        if (gameplay.running && gameplay.levelStarts != seenStarts_) {
            seenStarts_ = gameplay.levelStarts;
            player_->plan();
        }
        player_->update(delta);
    }
    // A quitAfter_ of 0 means no limit; with 3, this turns true on the frame levelsWon reaches 3.
    return quitAfter_ > 0 && gameplay.levelsWon >= quitAfter_;
}
