// KIStringTable: how the GUI turns text keys from description files into displayed text.
// The game's localisation table implements it; the window manager and page lists only look
// keys up through it. A key without a row comes back unchanged.
#pragma once

#include <string>

namespace KEZ {

class KIStringTable {
public:
    virtual ~KIStringTable() = default;
    // UTF-8 in, UTF-8 out.
    virtual std::string lookup(const std::string& key) const = 0;
};

}  // namespace KEZ
