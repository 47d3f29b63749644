/*
 * A function-local static holds the text and is built on first use, even during static
 * initialisation.
 */
#include "engine/core/last_error.h"

namespace KEZ {
namespace {
std::string& storage() {
    static std::string text;
    return text;
}
}  // namespace

void setLastError(const std::string& text) { storage() = text; }

const std::string& lastError() { return storage(); }

}  // namespace KEZ
