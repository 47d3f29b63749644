// The ad service: one process-wide registry of ad provider wrappers by provider number, and
// the delegate (the game) that hears about ads. This desktop build has only the test wrapper.
// It refuses to start, so no provider is registered and nothing is shown, unless the edition's
// ad file enables it for a provider ("test" true): then it stands in for that network, acting
// out each ad at once and keeping a list of what the game asked of it.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/property_map.h"

class KCAdService;

class KIAdWrapper {
public:
    KIAdWrapper(KCAdService* service, std::uintptr_t word) : service_(service), word_(word) {}
    virtual ~KIAdWrapper() = default;
    virtual bool init(const KCPropertyMap& settings) = 0;
    virtual void openOfferWall() = 0;
    virtual void requestAd(std::int32_t kind, const std::string& text) = 0;
    virtual void showAd(std::int32_t kind, const std::string& text) = 0;
    virtual void hideAd(std::int32_t kind, const std::string& text) = 0;
    virtual void adDone() = 0;
    virtual void showBanner(const std::string& text) = 0;
    virtual void takeOffer(const std::string& text) = 0;

protected:
    KCAdService* service_;
    std::uintptr_t word_;
};

// Kinds of ad the game asks a provider for.
enum GEAdKind : std::int32_t { kAdBanner = 0, kAdInterstitial = 2 };

class KCAdWrapperTest : public KIAdWrapper {
public:
    using KIAdWrapper::KIAdWrapper;
    // Accepts only settings that enable the stand-in ("test" true); keeps the provider number
    // of its "name" and the money its ads and offers pay ("reward", 0 by default).
    bool init(const KCPropertyMap& settings) override;
    // An offer is available at once (the delegate's onOfferAvailable).
    void openOfferWall() override;
    void requestAd(std::int32_t kind, const std::string& text) override;
    // A banner is shown until hidden; an interstitial opens, pays its reward and closes at once
    // (the delegate's onAdOpened, onAdReward, onAdClosed).
    void showAd(std::int32_t kind, const std::string& text) override;
    void hideAd(std::int32_t kind, const std::string& text) override;
    void adDone() override;
    void showBanner(const std::string& text) override;
    // A taken offer pays its reward.
    void takeOffer(const std::string& text) override;

    std::int32_t number = 13;
    std::int32_t reward = 0;
    bool bannerShown = false;
    // What the game asked, one line each: "show 2 start_game", "hide 0", "banner", "done", ...
    std::vector<std::string> calls;
};

class KIAdDelegate {
public:
    virtual ~KIAdDelegate() = default;
    virtual void onAdReward(std::int32_t) {}
    virtual void onAdOpened() {}
    virtual void onAdHidden() {}
    virtual void onAdClosed(std::int32_t) {}
    virtual void onAdReady(std::int32_t, std::int32_t, const std::string&) {}
    virtual void onAdReadyAgain(std::int32_t, std::int32_t, const std::string&) {}
    virtual void onOfferAvailable(std::int32_t) {}
    virtual void onAdNotice() {}
};

class KCAdService {
public:
    std::map<std::int32_t, std::unique_ptr<KIAdWrapper>> registry;
    KIAdDelegate* delegate = nullptr;

    static KCAdService& instance();
    // Forgets the providers and the delegate.
    void reset();

    // The number of a provider name ("iad" 0 ... "unityads" 11); 13 for any other text.
    static std::int32_t providerNumber(const std::string& name);

    // For every child (a key/value element): a wrapper for its provider number unless one is
    // registered already; kept when its `init` accepts the settings. True.
    bool startAds(const pugi::xml_node& adElement);
    KIAdWrapper* provider(std::int32_t number) const;
};
