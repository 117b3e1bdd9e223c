/*
 * Picks the path of the saved game from the environment and holds an exclusive flock on a file
 * next to it. The descriptor in fd_ is the whole state: -1 means no lock, and acquire() leaves it
 * at -1 on each failure, so release() and the destructor can follow any outcome.
 */
#include "platform/PrefsFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vantorum {

PrefsFileLock::~PrefsFileLock() {
    release();
}

std::string PrefsFileLock::defaultPath(const std::function<const char*(const char*)>& getenv) {
    const char* data = getenv("XDG_DATA_HOME");
    // The XDG rules ignore relative folders.
    if (data != nullptr && data[0] == '/') return std::string(data) + "/vantorum/prefs.json";
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/share/vantorum/prefs.json";
    return {};
}

PrefsFileLock::Result PrefsFileLock::acquire(const std::string& prefsPath, std::string& error) {
    release();
    const std::filesystem::path file(prefsPath);
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "cannot create the folder " + file.parent_path().string() + ": " + ec.message();
            return Result::Failed;
        }
    }
    // The lock needs a file of its own: a save renames a new file over FILE, while a flock stays
    // with the old inode.
    const std::string lockPath = prefsPath + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock needs no write access: an existing lock file in a read-only folder still works.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS))
        fd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot open the lock file " + lockPath + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // close() may change errno, so the reason is saved first.
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (err == EWOULDBLOCK) return Result::HeldByOther;
        error = "cannot lock " + lockPath + ": " + std::strerror(err);
        return Result::Failed;
    }
    return Result::Locked;
}

void PrefsFileLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    // Makes a second release() return early instead of closing a number that may by then belong to
    // another file.
    fd_ = -1;
}

}  // namespace vantorum
