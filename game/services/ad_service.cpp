/*
 * Implements the process-wide ad registry and its test wrapper. startAds reads one key/value
 * element per provider, turns its name into a provider number and keeps a test wrapper when that
 * wrapper's init accepts the settings; provider looks a wrapper up by number. The test wrapper
 * logs each request as a line in calls and, through the service it was built with, calls the
 * service's current delegate back at once.
 */
#include "game/services/ad_service.h"

#include <algorithm>

// ---- The test stand-in ----

bool KCAdWrapperTest::init(const KCPropertyMap& settings) {
    // A missing or false "test" refuses the settings, so startAds drops this wrapper.
    if (!settings.contains("test") || !settings.find("test").asBool()) return false;
    number = KCAdService::providerNumber(settings.find("name").asString);
    // A negative reward is raised to 0, which turns off the reward callbacks below.
    reward = settings.contains("reward") ? std::max<std::int32_t>(0, settings.find("reward").asInt) : 0;
    return true;
}

void KCAdWrapperTest::openOfferWall() {
    calls.push_back("offer wall");
    if (service_ != nullptr && service_->delegate != nullptr) service_->delegate->onOfferAvailable(number);
}

void KCAdWrapperTest::requestAd(std::int32_t kind, const std::string& text) {
    calls.push_back("request " + std::to_string(kind) + (text.empty() ? "" : " " + text));
}

void KCAdWrapperTest::showAd(std::int32_t kind, const std::string& text) {
    calls.push_back("show " + std::to_string(kind) + (text.empty() ? "" : " " + text));
    if (kind == kAdBanner) bannerShown = true;
    KIAdDelegate* delegate = service_ != nullptr ? service_->delegate : nullptr;
    // Only an interstitial is acted out, and only with a delegate: reward 5 gives onAdOpened,
    // onAdReward(5), onAdClosed(number), while reward 0 skips the reward call.
    if (kind != kAdInterstitial || delegate == nullptr) return;
    delegate->onAdOpened();
    if (reward > 0) delegate->onAdReward(reward);
    delegate->onAdClosed(number);
}

void KCAdWrapperTest::hideAd(std::int32_t kind, const std::string&) {
    calls.push_back("hide " + std::to_string(kind));
    if (kind == kAdBanner) bannerShown = false;
}

void KCAdWrapperTest::adDone() { calls.push_back("done"); }

void KCAdWrapperTest::showBanner(const std::string&) {
    calls.push_back("banner");
    bannerShown = true;
}

void KCAdWrapperTest::takeOffer(const std::string&) {
    calls.push_back("take offer");
    if (reward > 0 && service_ != nullptr && service_->delegate != nullptr) service_->delegate->onAdReward(reward);
}

// ---- The service ----

KCAdService& KCAdService::instance() {
    // Built on the first call; every caller shares it afterwards.
    static KCAdService service;
    return service;
}

void KCAdService::reset() {
    registry.clear();
    delegate = nullptr;
}

std::int32_t KCAdService::providerNumber(const std::string& name) {
    static const char* const kNames[] = {"iad",      "iad_fs",  "admob",           "chartboost",
                                         "adbuddiz", "adcolony", "gamehouse",      "flurry",
                                         "millennialmedia", "sponsorpay", "tapjoy", "unityads"};
    for (std::int32_t i = 0; i < 12; ++i) {
        if (name == kNames[i]) return i;
    }
    // 13 lies past the twelve known names, so startAds skips any unknown provider.
    return 13;
}

bool KCAdService::startAds(const pugi::xml_node& adElement) {
    for (pugi::xml_node child = adElement.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        KCPropertyMap settings;
        settings.loadFromXml(child);
        const std::int32_t number = providerNumber(settings.find("name").asString);
        // The first element for a provider number wins; a refused wrapper is not registered, so a
        // later element with the same name still gets its chance.
        if (registry.count(number) != 0 || number > 11) continue;
        // The platform's wrapper for every known provider; on the desktop it is the test one.
        auto wrapper = std::make_unique<KCAdWrapperTest>(this, 0);
        if (wrapper->init(settings)) registry.emplace(number, std::move(wrapper));
    }
    return true;
}

KIAdWrapper* KCAdService::provider(std::int32_t number) const {
    const auto found = registry.find(number);
    return found != registry.end() ? found->second.get() : nullptr;
}
