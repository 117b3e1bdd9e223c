#pragma once
// Where the saved game lives on the desktop, and the lock that keeps a second running copy
// of the game (the native game or vantorum-sim) from writing over the first one's save.

#include <functional>
#include <string>

namespace vantorum {

class PrefsFileLock {
  public:
    PrefsFileLock() = default;
    ~PrefsFileLock();
    PrefsFileLock(const PrefsFileLock&) = delete;
    PrefsFileLock& operator=(const PrefsFileLock&) = delete;

    /// $XDG_DATA_HOME/vantorum/prefs.json, else ~/.local/share/vantorum/prefs.json; empty
    /// when neither variable gives an absolute folder.
    static std::string defaultPath(const std::function<const char*(const char*)>& getenv);

    enum class Result { Locked, HeldByOther, Failed };
    /// Creates the file's folder and takes the lock FILE.lock for as long as this object
    /// lives. A lock file that already exists in a read-only folder still locks.
    /// HeldByOther: another process has it. Failed: `error` says why (a folder that cannot
    /// be made, a lock file that cannot be created).
    Result acquire(const std::string& prefsPath, std::string& error);
    void release();

  private:
    int fd_ = -1;
};

}  // namespace vantorum
