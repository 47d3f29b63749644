// The ad service: one process-wide registry of ad provider wrappers by provider number, and
// the delegate (the game) that hears about ads. This desktop build has only the test wrapper,
// which refuses to start, so no provider is ever registered and every lookup finds none.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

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

class KCAdWrapperTest : public KIAdWrapper {
public:
    using KIAdWrapper::KIAdWrapper;
    bool init(const KCPropertyMap&) override { return false; }
    void openOfferWall() override {}
    void requestAd(std::int32_t, const std::string&) override {}
    void showAd(std::int32_t, const std::string&) override {}
    void hideAd(std::int32_t, const std::string&) override {}
    void adDone() override {}
    void showBanner(const std::string&) override {}
    void takeOffer(const std::string&) override {}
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
