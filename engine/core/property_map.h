// KCPropertyMap and KCProperty: the engine's bag of named values.
//
// A property keeps every view of its value at once (int, unsigned, float, text, 2-D vector),
// filled by whichever setter wrote it, so readers pick a view without converting. Maps are
// ordered by plain byte-wise key comparison and load from / save to XML "param" elements.
// Used for command-line options, settings, progress records, statistics and store items.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/core/vector2.h"

class KCPropertyMap;

class KCProperty {
public:
    std::int32_t asInt = 0;
    std::uint32_t asUInt = 0;
    float asFloat = 0.0f;
    std::string asString;
    KS_VECTOR2 asVector;

    KCProperty() = default;
    // A copy is a free-standing value: it does not belong to the source's map.
    KCProperty(const KCProperty& other);
    // Assigning values keeps this property's own map link and tells no listener.
    KCProperty& operator=(const KCProperty& other);

    // Each setter rewrites every view. All but setBool tell the owning map's listener.
    void setBool(bool value);
    void setInt(std::int32_t value);
    void setUInt(std::uint32_t value);
    void setFloat(float value);
    void setString(const std::string& text);

    // A boolean is the int view being non-zero.
    bool asBool() const { return asInt != 0; }

private:
    friend class KCPropertyMap;
    void notifyOwner();
    KCPropertyMap* mOwner = nullptr;
};

class KCPropertyMap {
public:
    using Listener = void (*)(std::uintptr_t userData, const std::string& key,
                              KCProperty& property);
    using Entries = std::map<std::string, KCProperty>;
    using const_iterator = Entries::const_iterator;
    using iterator = Entries::iterator;

    KCPropertyMap() = default;
    KCPropertyMap(const KCPropertyMap& other);
    KCPropertyMap& operator=(const KCPropertyMap& other);
    KCPropertyMap(KCPropertyMap&& other) noexcept;
    KCPropertyMap& operator=(KCPropertyMap&& other) noexcept;
    virtual ~KCPropertyMap() = default;

    // Insert the key, or apply the setter to the existing property (which keeps its identity
    // and its place). Only changing an existing key reaches the listener.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, std::int32_t value);
    void setUInt(const std::string& key, std::uint32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& text);

    // Called with (userData, key, property) whenever an existing property changes through
    // setInt, setUInt, setFloat or setString. A null function removes the listener.
    void setListener(std::uintptr_t userData, Listener listener);

    // The property stored under `key`. For a missing key the result is a neutral property
    // (all views zero or empty) that belongs to no map: it can be read, and written to,
    // without creating an entry. Each miss hands it out freshly zeroed; misses of different
    // keys, or on different threads, never share one (the loader thread reads settings too).
    KCProperty& find(const std::string& key);
    const KCProperty& find(const std::string& key) const;
    bool contains(const std::string& key) const { return mEntries.count(key) != 0; }

    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    iterator begin() { return mEntries.begin(); }
    iterator end() { return mEntries.end(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }

    // Adds or overwrites one entry per child element ("key" and "value" attributes, missing
    // ones read as empty). The exact words "true" and "false" become booleans.
    void loadFromXml(const pugi::xml_node& element);
    // Appends one "param" child per entry, in key order, with "key" and "value" (the text view).
    void saveToXml(pugi::xml_node& element) const;

private:
    friend class KCProperty;
    template <typename Setter>
    void store(const std::string& key, Setter setter);
    void adoptEntries();
    void propertyChanged(KCProperty& property);

    Entries mEntries;
    std::uintptr_t mListenerData = 0;
    Listener mListener = nullptr;
    // Handed out by find() for absent keys: one per thread and key, kept (node-based, so
    // references stay valid) until the map goes.
    struct Misses {
        std::mutex lock;
        std::map<std::pair<std::thread::id, std::string>, KCProperty> slots;
    };
    std::unique_ptr<Misses> mMisses = std::make_unique<Misses>();
};
