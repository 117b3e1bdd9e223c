#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/PrefsFileLock.h"

namespace vantorum {
namespace {

TEST(PrefsFileLock, DefaultPathFollowsTheDataFolderRules) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string path;
    };
    const std::vector<Case> cases = {
        {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/a"}}, "/data/vantorum/prefs.json"},
        {{{"HOME", "/home/a"}}, "/home/a/.local/share/vantorum/prefs.json"},
        {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/a"}},
         "/home/a/.local/share/vantorum/prefs.json"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/a"}}, "/home/a/.local/share/vantorum/prefs.json"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        auto get = [&](const char* k) -> const char* {
            auto it = c.env.find(k);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(PrefsFileLock::defaultPath(get), c.path);
    }
}

class LockFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("vantorum-lock-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(LockFolder, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    const std::string prefs = (dir_ / "deep" / "prefs.json").string();
    PrefsFileLock first, second;
    std::string error;
    ASSERT_EQ(first.acquire(prefs, error), PrefsFileLock::Result::Locked) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "deep"));
    EXPECT_EQ(second.acquire(prefs, error), PrefsFileLock::Result::HeldByOther);
    first.release();
    EXPECT_EQ(second.acquire(prefs, error), PrefsFileLock::Result::Locked);
}

TEST_F(LockFolder, AFolderThatCannotBeMadeIsAFailureWithAReason) {
    std::filesystem::create_directories(dir_);
    {
        std::FILE* f = std::fopen((dir_ / "file").c_str(), "w");
        std::fclose(f);
    }
    PrefsFileLock lock;
    std::string error;
    EXPECT_EQ(lock.acquire((dir_ / "file" / "prefs.json").string(), error),
              PrefsFileLock::Result::Failed);
    EXPECT_FALSE(error.empty());
}

TEST_F(LockFolder, AnExistingLockFileLocksInAReadOnlyFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string prefs = (dir_ / "prefs.json").string();
    {
        PrefsFileLock made;
        std::string error;
        ASSERT_EQ(made.acquire(prefs, error), PrefsFileLock::Result::Locked) << error;
    }
    std::filesystem::permissions(
        dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    PrefsFileLock first, second;
    std::string error;
    EXPECT_EQ(first.acquire(prefs, error), PrefsFileLock::Result::Locked) << error;
    EXPECT_EQ(second.acquire(prefs, error), PrefsFileLock::Result::HeldByOther);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace vantorum
