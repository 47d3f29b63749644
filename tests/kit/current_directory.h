// Restores the process's current directory when it goes out of scope, for tests of code that
// changes into the data root.
#pragma once

#include <filesystem>
#include <system_error>

namespace kit {

class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard() { saved_ = std::filesystem::current_path(ec_); }
    ~CurrentDirectoryGuard() {
        if (!ec_) {
            std::filesystem::current_path(saved_, ec_);
        }
    }
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

private:
    std::error_code ec_;
    std::filesystem::path saved_;
};

}  // namespace kit
