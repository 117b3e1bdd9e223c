// A saved game that cannot be read (an I/O or permission error) is not a damaged one: it is
// never moved, renamed or written over, the game plays on in memory and saves beside it.
// The failing reads come from a reader given to the store, so the tests hold for root too.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/PrefStore.h"

namespace vantorum {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Files whose reads fail with a given error, as a folder at mode 000 or a bad disk would.
struct FailingReads {
    std::set<std::string> paths;
    int error = EACCES;
    FilePrefStore::ReadFn reader() {
        return [this](const std::string& p, std::string& out, int& err) {
            if (paths.count(p) != 0) {
                err = error;
                return false;
            }
            return FilePrefStore::readFile(p, out, err);
        };
    }
};

class PrefStoreUnreadable : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (fs::path(::testing::TempDir()) / "vantorum-unread-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir = templ;
        path = (dir / "prefs.json").string();
        setLogSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override {
        setLogSink({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A long game: its last save in FILE, the one before in FILE.bak.
    void saveLongGame() {
        FilePrefStore s(path);
        s.setString("points", "4000000000000");
        ASSERT_TRUE(s.save());
        s.setString("points", "5000000000000");
        ASSERT_TRUE(s.save());
        mainText = readAll(path);
        bakText = readAll(path + ".bak");
    }
    std::string pointsAtNextStart() const {
        FilePrefStore s(path);
        s.load();
        return s.getString("points", "none");
    }
    bool anyDamaged() const {
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find("damaged") != std::string::npos) return true;
        return false;
    }

    fs::path dir;
    std::string path;
    std::string mainText, bakText;
    std::vector<std::string> lines;
};

// The folder cannot be read at start and becomes readable while the game runs: the new
// game's saves go beside the old game and never over it or its copy.
TEST_F(PrefStoreUnreadable, ANewGameNeverReplacesTheGameThatCouldNotBeRead) {
    saveLongGame();
    FailingReads reads{{path, path + ".bak", path + ".meanwhile"}};
    FilePrefStore store(path, reads.reader());
    EXPECT_FALSE(store.load());
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(store.loadReport().kind, LoadReport::Kind::Unreadable);
    EXPECT_FALSE(store.loadReport().restoredCopy);
    EXPECT_EQ(store.loadReport().savesTo, path + ".meanwhile");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot read " + path + ": Permission denied"), std::string::npos)
        << lines[0];

    store.setString("points", "13250");
    EXPECT_TRUE(store.save());
    reads.paths.clear();  // readable again
    for (int i = 0; i < 2; ++i) {
        store.setString("points", std::to_string(13300 + i));
        EXPECT_TRUE(store.save());
    }
    EXPECT_EQ(readAll(path), mainText);
    EXPECT_EQ(readAll(path + ".bak"), bakText);
    EXPECT_FALSE(anyDamaged());
    ASSERT_EQ(lines.size(), 2u) << "the return is said once";
    EXPECT_NE(lines[1].find("can be read again"), std::string::npos) << lines[1];

    lines.clear();
    EXPECT_EQ(pointsAtNextStart(), "5000000000000");
    ASSERT_EQ(lines.size(), 1u) << "the game played meanwhile is named";
    EXPECT_NE(lines[0].find(".meanwhile"), std::string::npos);
    FilePrefStore meanwhile(path + ".meanwhile");
    meanwhile.load();
    EXPECT_EQ(meanwhile.getString("points", ""), "13301");
}

// Which saved files cannot be read, and what the game plays on from: it never rolls back
// silently, never strands the newest game in a damaged-N file and never writes the files
// it could not read.
TEST_F(PrefStoreUnreadable, PlaysOnFromWhatCanBeReadAndWritesOnlyBeside) {
    struct Case {
        const char* name;
        bool removeMain;
        std::vector<std::string> failing;  // relative to FILE
        int error;
        const char* loaded;
        bool restored;
    };
    const std::vector<Case> cases = {
        {"main unreadable, copy good", false, {""}, EIO, "4000000000000", true},
        {"main and copy unreadable", false, {"", ".bak"}, EACCES, "none", false},
        {"main missing, copy unreadable", true, {".bak"}, EIO, "none", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        lines.clear();
        saveLongGame();
        if (c.removeMain) fs::remove(path);
        FailingReads reads;
        reads.error = c.error;
        for (const auto& f : c.failing) reads.paths.insert(path + f);

        FilePrefStore store(path, reads.reader());
        EXPECT_EQ(store.load(), c.restored);
        EXPECT_EQ(store.getString("points", "none"), c.loaded);
        EXPECT_EQ(store.loadReport().kind, LoadReport::Kind::Unreadable);
        EXPECT_EQ(store.loadReport().restoredCopy, c.restored);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("left as it is"), std::string::npos) << lines[0];
        store.setString("points", "4100000000000");
        EXPECT_TRUE(store.save());
        EXPECT_TRUE(store.save());
        EXPECT_EQ(fs::exists(path), !c.removeMain);
        if (!c.removeMain) {
            EXPECT_EQ(readAll(path), mainText);
        }
        EXPECT_EQ(readAll(path + ".bak"), bakText);
        EXPECT_FALSE(anyDamaged());

        // Still unreadable at the next start: the game goes on from what it saved beside.
        FilePrefStore again(path, reads.reader());
        again.load();
        EXPECT_EQ(again.getString("points", ""), "4100000000000");
        EXPECT_TRUE(again.loadReport().restoredCopy);
        // Readable again: the saved game itself is back.
        if (!c.removeMain) {
            EXPECT_EQ(pointsAtNextStart(), "5000000000000");
        }
    }
}

// A game saved beside long ago never wins over a newer last good copy.
TEST_F(PrefStoreUnreadable, TheNewerOfTheMeanwhileGameAndTheCopyIsPlayed) {
    {
        FilePrefStore old(path + ".meanwhile");
        old.setString("points", "13250");
        ASSERT_TRUE(old.save());
    }
    fs::last_write_time(path + ".meanwhile",
                        fs::last_write_time(path + ".meanwhile") - std::chrono::hours(24));
    saveLongGame();
    FailingReads reads{{path}};
    FilePrefStore store(path, reads.reader());
    EXPECT_TRUE(store.load());
    EXPECT_EQ(store.getString("points", ""), "4000000000000");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("plays on from " + path + ".bak"), std::string::npos) << lines[0];
}

// A folder where the file should be cannot be read by anyone, root included: real I/O.
TEST_F(PrefStoreUnreadable, AFolderInPlaceOfTheFileIsLeftAlone) {
    fs::create_directory(path);
    std::ofstream(fs::path(path) / "notes.txt") << "mine";
    FilePrefStore store(path);
    EXPECT_FALSE(store.load());
    EXPECT_EQ(store.loadReport().kind, LoadReport::Kind::Unreadable);
    store.setInt("points", 3);
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(readAll(fs::path(path) / "notes.txt"), "mine");
    EXPECT_FALSE(anyDamaged());
    FilePrefStore again(path);
    again.load();
    EXPECT_EQ(again.getInt("points", 0), 3);
}

}  // namespace
}  // namespace vantorum
