// A store whose file cannot be written (a full disk, a read-only folder, a file where the
// folder should be): saving fails with one diagnostic line per episode, the values stay in
// memory, and the first save that works again writes them all and says so.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/PrefStore.h"

namespace vantorum {
namespace {

namespace fs = std::filesystem;

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~LogCapture() { setLogSink({}); }
    std::string all() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};

class PrefStoreUnwritable : public ::testing::Test {
  protected:
    fs::path dir =
        fs::temp_directory_path() / ("vantorum-unwritable-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir / "folder", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    static int savedPoints(const std::string& path) {
        FilePrefStore s(path);
        s.load();
        return s.getInt("points", -1);
    }
};

// How a folder can refuse writes without special rights: a regular file where the folder
// should be works for everyone; a folder without write permission only for non-root users.
enum class Block { FileInTheWay, ReadOnlyFolder };

class PrefStoreBlockedFolder : public PrefStoreUnwritable,
                               public ::testing::WithParamInterface<Block> {};

TEST_P(PrefStoreBlockedFolder, FailsOnceLoudlyKeepsValuesAndRecovers) {
    const fs::path folder = dir / "folder";
    const std::string path = (folder / "prefs.json").string();
    if (GetParam() == Block::ReadOnlyFolder) {
        if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    } else {
        std::ofstream(folder.string()) << "in the way";
    }

    FilePrefStore store(path);
    LogCapture log;
    for (int i = 1; i <= 5; ++i) {
        store.setInt("points", i);
        EXPECT_FALSE(store.save());
    }
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.all();
    EXPECT_EQ(store.getInt("points", 0), 5);  // the progress is kept in memory

    if (GetParam() == Block::ReadOnlyFolder) {
        fs::permissions(folder, fs::perms::owner_all);
    } else {
        fs::remove(folder);
    }
    store.setInt("points", 6);
    EXPECT_TRUE(store.save());
    ASSERT_EQ(log.lines.size(), 2u) << log.all();
    EXPECT_NE(log.lines[1].find("again"), std::string::npos) << log.all();
    EXPECT_EQ(savedPoints(path), 6);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(log.lines.size(), 2u) << "a good save after a good save says nothing";
}

INSTANTIATE_TEST_SUITE_P(Blocks, PrefStoreBlockedFolder,
                         ::testing::Values(Block::FileInTheWay, Block::ReadOnlyFolder),
                         [](const auto& info) {
                             return std::string(info.param == Block::FileInTheWay
                                                    ? "FileInTheWay"
                                                    : "ReadOnlyFolder");
                         });

// A disk that takes no more: a file size limit of a few bytes makes the temporary file's
// writes fail part way, as on a full disk (the save never writes through a link, so
// /dev/full cannot be planted). The last good file must survive every failed save.
TEST_F(PrefStoreUnwritable, FullDiskKeepsTheLastGoodFile) {
    const std::string path = (dir / "prefs.json").string();
    FilePrefStore store(path);
    store.setInt("points", 1);
    ASSERT_TRUE(store.save());

    LogCapture log;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = before;
    tiny.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    for (int i = 2; i <= 4; ++i) {
        store.setInt("points", i);
        EXPECT_FALSE(store.save());
        EXPECT_EQ(savedPoints(path), 1) << "a failed save damaged the saved game";
        EXPECT_FALSE(fs::exists(path + ".tmp"));
    }
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("File too large"), std::string::npos) << log.all();

    EXPECT_TRUE(store.save());
    EXPECT_EQ(savedPoints(path), 4);
    ASSERT_EQ(log.lines.size(), 2u) << log.all();
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

}  // namespace
}  // namespace vantorum
