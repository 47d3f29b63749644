// Writing a file so that a crash or a kill at any moment leaves either the old file or the new
// one on disk, complete: the bytes go to a temporary file in the same folder, are flushed to
// the disk, and the temporary file is renamed over the target.
#pragma once

#include <string>
#include <string_view>

namespace KEZ {

// Writes `bytes` to `path` atomically. On failure returns false, leaves the old file as it
// was and, when `error` is given, says why.
bool writeFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

}  // namespace KEZ
