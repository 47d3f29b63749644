/*
 * Saves with POSIX calls: the bytes go to a per-process temporary beside the target, which is
 * synced, closed and renamed over the target, then the folder is synced. Each failure up to the
 * rename removes the temporary and reports the failing step with the errno text.
 */
#include "engine/core/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace KEZ {

namespace {

// Returns false for the caller to return; it reads errno, so it runs before close or unlink can
// overwrite it.
bool fail(std::string* error, const std::string& what) {
    if (error != nullptr) *error = what + ": " + std::strerror(errno);
    return false;
}

// "save.dat" gives ".", "/save.dat" gives "/", "a/b/save.dat" gives "a/b".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    // The temporary name is unique per process, so two programs saving at once do not write
    // into each other's temporary file.
    const std::string temporary = path + ".tmp." + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create " + temporary);
    std::size_t written = 0;
    // write may store fewer bytes than asked; the loop resumes where it stopped and retries when a
    // signal interrupts it.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const bool result = fail(error, "cannot write " + temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            return result;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const bool result = fail(error, "cannot flush " + temporary);
        ::close(fd);
        ::unlink(temporary.c_str());
        return result;
    }
    if (::close(fd) != 0) {
        const bool result = fail(error, "cannot close " + temporary);
        ::unlink(temporary.c_str());
        return result;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const bool result = fail(error, "cannot replace " + path);
        ::unlink(temporary.c_str());
        return result;
    }
    // The rename itself reaches the disk with the folder's entry.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened does not fail the save: the new file is already in place.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace KEZ
