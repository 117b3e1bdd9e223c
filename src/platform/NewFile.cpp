/*
 * Creates the file exclusively, then writes, syncs and closes it; a failure after the create
 * unlinks path, while a failed open leaves it alone.
 */
#include "platform/NewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vantorum {

bool writeNewFile(const std::string& path, const std::string& data, int& err) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return false;
    }
    auto failed = [&](bool open) {
        // Saved first, since close and unlink may change errno.
        err = errno;
        if (open) ::close(fd);
        ::unlink(path.c_str());
        return false;
    };
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(true);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return failed(true);
    // The descriptor is not closed a second time after a failed close.
    if (::close(fd) != 0) return failed(false);
    return true;
}

}  // namespace vantorum
