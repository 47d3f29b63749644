// UTF-8 <-> UTF-16 conversion for text that is stored as bytes in data files and shown as wide
// text on screen. Invalid input never fails: broken UTF-8 sequences become U+FFFD and lone
// surrogates in UTF-16 are written as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace KEZ {

std::u16string toWide(std::string_view utf8);
std::string toUtf8(std::u16string_view wide);

// Each byte becomes one code unit (Latin-1 style), for the few places that widen raw bytes.
std::u16string widenBytes(std::string_view bytes);

}  // namespace KEZ
