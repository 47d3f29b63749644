// The engine's last-error text: a short description of the latest start-up condition that
// went wrong without stopping the program (for example a data root that could not be
// created). Nothing shows it to the user; tools and tests read it.
#pragma once

#include <string>

namespace KEZ {

void setLastError(const std::string& text);
const std::string& lastError();

}  // namespace KEZ
