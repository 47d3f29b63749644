// A window that only flashes: it shows with its own effect and, the moment that effect has
// finished, closes again with its closing effect. The lives bar and the reset-selection
// button use it to answer a click that has nothing to do.
#pragma once

#include <string>

namespace KEZ {
class KCWindow;
class KCWindowManager;
}  // namespace KEZ

// Null when the data has no window of that name.
KEZ::KCWindow* flashWindow(KEZ::KCWindowManager& windows, const std::string& name);
