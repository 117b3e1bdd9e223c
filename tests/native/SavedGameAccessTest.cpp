// The native game's start with its saved game: its own lock, a copy already running, and a
// folder where no lock file can be made (the game then starts, reads and plays in memory).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/native/SavedGameAccess.h"

namespace vantorum {
namespace {

namespace fs = std::filesystem;

TEST(SavedGameAccess, LockedRunningElsewhereOrNoLockFileAtAll) {
    const fs::path dir =
        fs::temp_directory_path() / ("vantorum-access-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string prefs = (dir / "prefs.json").string();

    PrefsFileLock first, second;
    const auto mine = SavedGameAccess::acquire(first, prefs);
    EXPECT_EQ(mine.mode, SavedGameAccess::Mode::ReadWrite);
    EXPECT_TRUE(mine.message.empty());
    const auto other = SavedGameAccess::acquire(second, prefs);
    EXPECT_EQ(other.mode, SavedGameAccess::Mode::Refused);
    EXPECT_NE(other.message.find("already running"), std::string::npos);

    // A file where the folder should be: no lock file can be made, for root too.
    std::ofstream(dir / "file") << "in the way";
    PrefsFileLock third;
    const auto blocked = SavedGameAccess::acquire(third, (dir / "file" / "prefs.json").string());
    EXPECT_EQ(blocked.mode, SavedGameAccess::Mode::ReadOnly);
    EXPECT_NE(blocked.message.find("playing in memory"), std::string::npos) << blocked.message;
    EXPECT_EQ(blocked.message.find('\n'), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vantorum
