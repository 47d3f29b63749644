/*
 * Creates a uniquely named folder under the system temporary directory and deletes the whole tree
 * in the destructor. Every path is the stored root, which ends in a slash, joined to a relative
 * name by plain string concatenation. Filesystem errors are caught in error codes and ignored, so
 * a failure shows only as a missing file or an empty read.
 */
#include "kit/temp_root.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace kit {

TempRoot::TempRoot() {
    std::error_code ec;
    // mkdtemp replaces the six X's in place, which is why the pattern is held in a mutable string.
    std::string pattern = (fs::temp_directory_path(ec) / "tessalune-XXXXXX").string();
    // If mkdtemp fails, path_ stays empty and the destructor removes nothing.
    if (char* made = mkdtemp(pattern.data())) {
        path_ = std::string(made) + "/";
    }
}

TempRoot::~TempRoot() {
    if (!path_.empty()) {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
}

std::string TempRoot::write(const std::string& relative, std::string_view content) const {
    const fs::path file = path_ + relative;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // trunc replaces any earlier content, so writing the same name twice keeps only the second
    // content.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file.string();
}

std::string TempRoot::write(const std::string& relative,
                            const std::vector<std::uint8_t>& bytes) const {
    // The bytes are viewed as chars without copying and written by the string_view overload.
    return write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                            bytes.size()));
}

std::string TempRoot::makeFolder(const std::string& relative) const {
    std::error_code ec;
    fs::create_directories(path_ + relative, ec);
    return path_ + relative;
}

std::string TempRoot::read(const std::string& relative) const {
    std::ifstream in(path_ + relative, std::ios::binary);
    std::ostringstream content;
    // A file that cannot be opened gives no characters, so the result is empty.
    content << in.rdbuf();
    return content.str();
}

}  // namespace kit
