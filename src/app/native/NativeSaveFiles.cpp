/*
 * Moves saved games between text in memory and files on disk. An export chooses a folder from the
 * XDG settings, with the home folder as the last resort, and creates a new file named after the
 * current time. The copy that undoes an import has one fixed name beside the saved game:
 * keepUndoCopy replaces it, undoCopy reads it back through readBounded, and dropUndoCopy deletes
 * it.
 */
#include "app/native/NativeSaveFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/NewFile.h"

namespace vantorum {

namespace {

// stat follows symbolic links, so a link to a folder counts as one.
bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

NativeSaveFiles::NativeSaveFiles(std::string prefsPath, Getenv getenv,
                                 std::function<DateTime()> now)
    : prefsPath_(std::move(prefsPath)), getenv_(std::move(getenv)), now_(std::move(now)) {}

std::string NativeSaveFiles::userFolder(const std::string& name) const {
    const char* homeEnv = getenv_("HOME");
    const std::string home = homeEnv != nullptr ? homeEnv : "";
    auto expand = [&](std::string v) -> std::string {
        // Skips the five characters of "$HOME": with HOME=/home/me, "$HOME/Documents" becomes
        // "/home/me/Documents". A result that is not absolute is dropped, as it would depend on
        // the working directory.
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        return !v.empty() && v[0] == '/' ? v : std::string();
    };
    const std::string key = "XDG_" + name + "_DIR";
    // A variable that is set decides alone: if its value is rejected, user-dirs.dirs is not tried.
    if (const char* v = getenv_(key.c_str()); v != nullptr && *v != '\0') return expand(v);

    std::string config;
    if (const char* c = getenv_("XDG_CONFIG_HOME"); c != nullptr && c[0] == '/')
        config = c;
    else if (!home.empty())
        config = home + "/.config";
    if (config.empty()) return {};
    // Lines such as XDG_DOCUMENTS_DIR="$HOME/Documents"; the last one of a name counts.
    std::ifstream in(config + "/user-dirs.dirs");
    std::string found;
    for (std::string line; std::getline(in, line);) {
        // Matching from the line's start, with the "=", passes over commented lines and longer
        // names. A missing file yields no lines and so an empty result.
        if (line.rfind(key + "=", 0) != 0) continue;
        std::string v = line.substr(key.size() + 1);
        // The size check keeps a lone quote, both front and back at once, from being stripped as a
        // pair.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        found = expand(v);
    }
    return found;
}

// The two XDG folders must exist to be chosen; HOME need only be absolute, and a missing one is
// left for the write to report.
std::string NativeSaveFiles::exportFolder() const {
    for (const char* name : {"DOCUMENTS", "DOWNLOAD"})
        if (std::string f = userFolder(name); isFolder(f)) return f;
    const char* home = getenv_("HOME");
    return home != nullptr && home[0] == '/' ? std::string(home) : std::string();
}

SaveFiles::Exported NativeSaveFiles::exportSave(const std::string& text) {
    Exported e;
    const std::string folder = exportFolder();
    if (folder.empty()) {
        e.error = "no folder to export to (HOME is not set)";
        return e;
    }
    // "2026-12-23T14:05:09" -> "2026-12-23-140509"
    std::string stamp = now_().toStringSeconds();
    // The offsets fit only the 19-character form; a stamp of another length is used unchanged.
    if (stamp.size() == 19)
        stamp = stamp.substr(0, 10) + "-" + stamp.substr(11, 2) + stamp.substr(14, 2) +
                stamp.substr(17, 2);
    const std::string stem = folder + "/vantorum-save-" + stamp;
    // Two exports in one second get a number rather than replace each other.
    for (int n = 1; n < 100; ++n) {
        std::string path = stem;
        // The first name has no number, the next ends in "-2", and the last one tried in "-99".
        if (n > 1) path.append("-").append(std::to_string(n));
        path.append(".json");
        int err = 0;
        if (writeNewFile(path, text, err)) {
            e.ok = true;
            e.where = path;
            return e;
        }
        // Only a taken name is worth another try; other errors, such as a full disk, end the
        // export at once.
        if (err != EEXIST) {
            e.error = "cannot write " + path + ": " + std::strerror(err);
            return e;
        }
    }
    e.error = "too many exports in one second in " + folder;
    return e;
}

void NativeSaveFiles::requestImport(std::function<void(const std::string& text)> picked) {
    (void)picked;  // the file comes on the command line
}

bool NativeSaveFiles::keepUndoCopy(const std::string& text) {
    // A new file beside the saved game, renamed over the old copy once it is complete.
    const std::string kept = prefsPath_ + ".before-import";
    // A temporary file left by an interrupted run is removed first, because writeNewFile does not
    // replace an existing file. Until the rename succeeds, the older copy stays untouched.
    const std::string tmp = kept + ".tmp";
    ::unlink(tmp.c_str());
    int err = 0;
    if (!writeNewFile(tmp, text, err)) {
        std::fprintf(stderr, "vantorum: cannot keep the current game in %s: %s\n", tmp.c_str(),
                     std::strerror(err));
        return false;
    }
    if (::rename(tmp.c_str(), kept.c_str()) != 0) {
        // Printed before the unlink, which could change errno.
        std::fprintf(stderr, "vantorum: cannot keep the current game as %s: %s\n", kept.c_str(),
                     std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// Empty when the copy is missing, unreadable or over 64 MB; text read before a failure is
// discarded.
std::string NativeSaveFiles::undoCopy() const {
    std::string text, error;
    return readBounded(prefsPath_ + ".before-import", 64u * 1024u * 1024u, text, error)
               ? text
               : std::string();
}

void NativeSaveFiles::dropUndoCopy() {
    ::unlink((prefsPath_ + ".before-import").c_str());
}

bool NativeSaveFiles::readBounded(const std::string& path, std::size_t limit, std::string& out,
                                  std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Checks the opened descriptor, not the path, so the file examined is the one read. Folders
    // and devices are refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a file";
        ::close(fd);
        return false;
    }
    out.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is simply repeated.
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        // Counting what was really read also bounds a file that grows meanwhile. Exactly `limit`
        // bytes pass; on failure `out` may hold a partial text.
        if (out.size() > limit) {
            error = "larger than " + std::to_string(limit / (1024 * 1024)) + " MB";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

}  // namespace vantorum
