/*
 * Turns the store's XML into offers and answers which offer a player can buy now. The constructor
 * reads one offer and, recursively, its later steps. loadStore keeps an offer only when refusal
 * finds nothing wrong with it or with any of its steps. findStoreItem then walks the kept offers
 * depth first with the count the player owns.
 */
#include "game/services/store_item.h"

#include <cerrno>
#include <cstdlib>

namespace {

// An empty text stops at its terminator, so it reads as false; "yes", "True" and "1" read as true.
bool firstCharTrue(const char* text) {
    const char c = text[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

// An empty text counts as 0 (a missing attribute); anything else must be a whole number
// that fits.
bool readsAsNumber(const std::string& text) {
    if (text.empty()) return true;
    errno = 0;
    char* end = nullptr;
    // strtol skips leading blanks, so " 12" passes, while "12 " and "12x" fail because end stops
    // before the terminator.
    const long value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0' && value >= INT32_MIN && value <= INT32_MAX;
}

// Why an offer (or one of its later steps) cannot be sold; empty when it can.
std::string refusal(const KCStoreItem& item) {
    const std::string& name = item.find("name").asString;
    // Only the first problem is reported, checked in this order: name, price, value, the sign of
    // the price, then each later step.
    if (!KCStore::knownItem(name)) return "unknown item name \"" + name + "\"";
    for (const char* key : {"price", "value"}) {
        const std::string& text = item.find(key).asString;
        if (!readsAsNumber(text)) return std::string(key) + " \"" + text + "\" is not a whole number";
    }
    if (item.find("price").asInt < 0) return "negative price " + item.find("price").asString;
    // One bad later step refuses the whole offer; a step with value "abc" gives "value "abc" is
    // not a whole number".
    for (const auto& step : item.items) {
        std::string why = refusal(*step);
        if (!why.empty()) return why;
    }
    return {};
}

}  // namespace

KCStoreItem::KCStoreItem(const pugi::xml_node& element) {
    setString("name", element.attribute("name").value());
    setString("price", element.attribute("price").value());
    setString("annotation", element.attribute("annotation").value());
    setString("image", element.attribute("image").value());
    setString("inapp", element.attribute("InAppKey").value());
    setString("value", element.attribute("value").value());
    setBool("endless", firstCharTrue(element.attribute("endless").value()));
    // From the first "item" child on, every element sibling is read as a step whatever its name;
    // the check below skips text and comment nodes.
    for (pugi::xml_node child = element.child("item"); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        items.push_back(std::make_unique<KCStoreItem>(child));
    }
}

KCStoreItem::~KCStoreItem() = default;

bool KCStore::knownItem(const std::string& name) {
    static const char* const kItems[] = {"hint",  "hint_start", "refill_hint",  "error",
                                         "life",  "life_refill", "second_chance"};
    for (const char* known : kItems) {
        if (name == known) return true;
    }
    // "pack04" passes; "pack" alone does not, since the name needs something after the prefix.
    return name.size() > 4 && name.compare(0, 4, "pack") == 0;
}

bool KCStore::loadStore(const pugi::xml_node& element, std::vector<std::string>* problems) {
    if (!element) return false;
    int index = 0;
    for (pugi::xml_node child = element.child("item"); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // Counts every element child, kept or skipped, so "offer 3" in a problem line is the third
        // element.
        ++index;
        auto item = std::make_unique<KCStoreItem>(child);
        const std::string why = refusal(*item);
        if (!why.empty()) {
            if (problems != nullptr) problems->push_back("offer " + std::to_string(index) + " skipped: " + why);
            continue;
        }
        items.push_back(std::move(item));
    }
    return true;
}

namespace {

const KCStoreItem* findIn(const std::vector<std::unique_ptr<KCStoreItem>>& offers, const std::string& name,
                          std::int32_t count) {
    for (const auto& offer : offers) {
        if (offer->find("name").asString == name &&
            (offer->find("endless").asBool() || count < KCStore::storeValue(*offer))) {
            return offer.get();
        }
        if (const KCStoreItem* found = findIn(offer->items, name, count)) return found;
    }
    return nullptr;
}

}  // namespace

const KCStoreItem* KCStore::findStoreItem(const std::string& name, std::int32_t count) const {
    return findIn(items, name, count);
}
