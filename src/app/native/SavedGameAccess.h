#pragma once
// How the native game may use its saved game, decided by the lock before the window opens.

#include <string>

#include "platform/PrefsFileLock.h"

namespace vantorum {

struct SavedGameAccess {
    enum class Mode {
        ReadWrite,  // the lock is ours: load and save the file
        ReadOnly,   // no lock file can be made (read-only folder): read it, play in memory
        Refused,    // another copy of the game holds the lock: do not start
    };
    Mode mode = Mode::ReadWrite;
    std::string message;  // the one line to print, empty for ReadWrite

    /// Takes `lock` on `prefsPath` (kept by `lock` for as long as it lives).
    static SavedGameAccess acquire(PrefsFileLock& lock, const std::string& prefsPath);
};

}  // namespace vantorum
