// KCStoreItem and KCStore: what a player can acquire (hints, extra errors, lives, a second
// chance, packs). An offer is a property map with seven fixed keys; it may hold later offers of
// the same name that take over once the player owns as many as the earlier one gives, so a
// limited item can be sold in successive steps.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/property_map.h"

class KCStoreItem : public KCPropertyMap {
public:
    std::vector<std::unique_ptr<KCStoreItem>> items;  // later steps, in document order

    // Reads name, price, annotation, image, InAppKey (as "inapp"), value and endless from the
    // attributes (a missing one gives the empty text, false for "endless"), then every "item"
    // child from the first one on.
    explicit KCStoreItem(const pugi::xml_node& element);
    virtual ~KCStoreItem();
    KCStoreItem(const KCStoreItem&) = delete;
    KCStoreItem& operator=(const KCStoreItem&) = delete;
};

class KCStore {
public:
    std::vector<std::unique_ptr<KCStoreItem>> items;

    // Appends the offers of `element` ("item" children from the first one on). False when the
    // element is absent. Offers the game cannot sell are skipped, each with a line in
    // `problems` when given: a name it does not know, a negative or unreadable price or value.
    bool loadStore(const pugi::xml_node& element, std::vector<std::string>* problems = nullptr);

    // The offer a player who owns `count` of `name` can buy now: depth first, the first offer
    // of that name that is endless or whose value is above `count`. Null when none qualifies.
    const KCStoreItem* findStoreItem(const std::string& name, std::int32_t count) const;

    static std::int32_t storeValue(const KCStoreItem& item) { return item.find("value").asInt; }

    // The item names the game knows how to grant ("pack..." names a pack bought through the
    // purchase service).
    static bool knownItem(const std::string& name);

    void clear() { items.clear(); }
};
