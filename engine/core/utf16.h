// UTF-8 <-> UTF-16 conversion. Data files carry UTF-8; text shown on screen and typed by the
// player is UTF-16. Malformed input becomes U+FFFD instead of failing.
#pragma once

#include <string>
#include <string_view>

namespace KEZ {

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace KEZ
