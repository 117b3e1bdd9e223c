#include "app/native/SavedGameAccess.h"

namespace vantorum {

SavedGameAccess SavedGameAccess::acquire(PrefsFileLock& lock, const std::string& prefsPath) {
    std::string error;
    switch (lock.acquire(prefsPath, error)) {
        case PrefsFileLock::Result::Locked:
            return {Mode::ReadWrite, {}};
        case PrefsFileLock::Result::HeldByOther:
            return {Mode::Refused,
                    "vantorum: the game is already running with " + prefsPath + "; close it first"};
        case PrefsFileLock::Result::Failed:
            break;
    }
    // Without the lock a save could overwrite another copy's progress, so the saved game is
    // read but never written.
    return {Mode::ReadOnly,
            "vantorum: " + error + "; playing in memory, this session is not saved"};
}

}  // namespace vantorum
