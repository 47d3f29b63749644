// A temporary folder for tests, filled with files and removed (with everything in it) when
// the object goes away. Use it as a data root, a per-user folder or a tool's output folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    // Absolute path ending with "/".
    const std::string& path() const { return path_; }
    // path() + relative.
    std::string operator/(const std::string& relative) const { return path_ + relative; }

    // Writes a file (creating its parent folders); returns its absolute path.
    std::string write(const std::string& relative, std::string_view content) const;
    std::string write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
    // Creates a folder with its parents; returns its absolute path.
    std::string makeFolder(const std::string& relative) const;
    // Reads a file whole; empty when it cannot be read.
    std::string read(const std::string& relative) const;

private:
    std::string path_;
};

}  // namespace kit
