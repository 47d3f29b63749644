/*
 * Runs the process-wide leaderboard service with its test wrapper: start keeps the boards and
 * initialises the wrapper, and each update after that lets the wrapper report readiness once.
 */
#include "game/services/leaderboard_service.h"

bool KCGameCenterWrapperTest::init(KCGameCenter& service) {
    service_ = &service;
    ready = false;
    return true;
}

void KCGameCenterWrapperTest::update() {
    if (ready || service_ == nullptr) return;
    // Ready is set even with no delegate, so a delegate set later never hears this.
    ready = true;
    if (service_->delegate != nullptr) service_->delegate->onServiceReady();
}

KCGameCenter& KCGameCenter::instance() {
    static KCGameCenter service = [] {
        KCGameCenter made;
        made.wrapper = std::make_unique<KCGameCenterWrapperTest>();
        return made;
    }();
    return service;
}

void KCGameCenter::reset() {
    leaderboards.clear();
    delegate = nullptr;
    started = false;
    wrapper = std::make_unique<KCGameCenterWrapperTest>();
}

bool KCGameCenter::start(std::vector<std::pair<std::string, std::string>> boards) {
    leaderboards = std::move(boards);
    started = wrapper != nullptr && wrapper->init(*this);
    return started;
}

void KCGameCenter::update() {
    if (started && wrapper) wrapper->update();
}
