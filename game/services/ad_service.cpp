#include "game/services/ad_service.h"

KCAdService& KCAdService::instance() {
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
    return 13;
}

bool KCAdService::startAds(const pugi::xml_node& adElement) {
    for (pugi::xml_node child = adElement.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        KCPropertyMap settings;
        settings.loadFromXml(child);
        const std::int32_t number = providerNumber(settings.find("name").asString);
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
