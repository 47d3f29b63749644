// KIProgressProfile: where the pack catalogue keeps a player's progress.
//
// A player profile holds one property record per pack and per level, found by name. The
// catalogue writes and reads them through this interface so that it does not depend on the
// profile classes.
#pragma once

#include <string>

#include "engine/core/property_map.h"

class KIProgressProfile {
public:
    virtual ~KIProgressProfile() = default;

    // The stored record, or null when the profile has none under that name.
    virtual const KCPropertyMap* packRecord(const std::string& name) const = 0;
    virtual const KCPropertyMap* levelRecord(const std::string& name) const = 0;
    // The record to write, created empty when missing.
    virtual KCPropertyMap& writablePackRecord(const std::string& name) = 0;
    virtual KCPropertyMap& writableLevelRecord(const std::string& name) = 0;
};
