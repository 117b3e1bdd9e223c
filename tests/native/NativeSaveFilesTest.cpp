// Desktop export and import files: which folder, which name, never over another file, the
// kept game of an import, and the bounded read of --import FILE.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/native/NativeOptions.h"
#include "app/native/NativeSaveFiles.h"

namespace vantorum {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty home folder of its own and a made-up environment, so neither the real
// home nor the real variables are touched.
class NativeSaveFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so it needs a string it may
        // change, and home is taken from it only afterwards.
        std::string templ = (fs::path(::testing::TempDir()) / "vantorum-export-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        home = templ;
        env["HOME"] = home.string();
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw for file system errors, so a failed clean-up cannot
        // hide the result of the test.
        fs::remove_all(home, ec);
    }
    // Each call builds a new object over the same folder, much like another start of the game. The
    // clock stands still at 09:05:07, so exports made in one test all want the same name.
    NativeSaveFiles files() {
        return NativeSaveFiles((home / "data/prefs.json").string(),
                               [this](const char* k) -> const char* {
                                   // Looks in the map at the time of the call, so a test can
                                   // change env after the object was made.
                                   auto it = env.find(k);
                                   return it == env.end() ? nullptr : it->second.c_str();
                               },
                               [] { return DateTime::fromParts(2026, 12, 23, 9, 5, 7); });
    }
    void userDirs(const std::string& text) {
        fs::create_directories(home / ".config");
        std::ofstream(home / ".config/user-dirs.dirs") << text;
    }
    fs::path home;
    std::map<std::string, std::string> env;
};

TEST_F(NativeSaveFilesTest, ExportsGoToDocumentsElseDownloadsElseHome) {
    EXPECT_EQ(files().exportFolder(), home.string());  // nothing configured
    userDirs(
        "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(files().exportFolder(), home.string());  // named, but neither folder exists
    fs::create_directories(home / "Downloads");
    EXPECT_EQ(files().exportFolder(), (home / "Downloads").string());
    fs::create_directories(home / "Dokumente");
    EXPECT_EQ(files().exportFolder(), (home / "Dokumente").string());
    fs::create_directories(home / "elsewhere");
    env["XDG_DOCUMENTS_DIR"] = (home / "elsewhere").string();  // the variable comes first
    EXPECT_EQ(files().exportFolder(), (home / "elsewhere").string());
    env["XDG_DOCUMENTS_DIR"] = "relative/path";  // not a folder one can name
    // Dokumente exists and is still named in the file, yet Downloads is chosen. A variable that is
    // set hides the file's entry even when its own value is unusable.
    EXPECT_EQ(files().exportFolder(), (home / "Downloads").string());
    env.erase("HOME");
    env.erase("XDG_DOCUMENTS_DIR");
    // Without HOME the $HOME in the file's entries leads nowhere, so no folder is left and the
    // export below has to fail.
    EXPECT_EQ(files().exportFolder(), "");
    EXPECT_FALSE(files().exportSave("x").ok);
}

TEST_F(NativeSaveFilesTest, ExportNamesByTimeAndNeverReplacesAFile) {
    NativeSaveFiles f = files();
    auto first = f.exportSave("one");
    auto second = f.exportSave("two");
    ASSERT_TRUE(first.ok && second.ok) << first.error << second.error;
    EXPECT_EQ(first.where, (home / "vantorum-save-2026-12-23-090507.json").string());
    // Both exports fall in the same second. The first name has no number, and counting starts at
    // 2.
    EXPECT_EQ(second.where, (home / "vantorum-save-2026-12-23-090507-2.json").string());
    EXPECT_FALSE(first.downloaded);
    std::string text, error;
    ASSERT_TRUE(NativeSaveFiles::readBounded(first.where, 100, text, error));
    EXPECT_EQ(text, "one");

    // A link planted under the next name is not followed.
    fs::create_symlink(home / "notes.txt", home / "vantorum-save-2026-12-23-090507-3.json");
    // The link's target does not exist, so a plain check for an existing file would take this name
    // as free. The export has to pass over it to number 4, and notes.txt must not come into being
    // through the link.
    auto third = f.exportSave("three");
    ASSERT_TRUE(third.ok);
    EXPECT_EQ(third.where, (home / "vantorum-save-2026-12-23-090507-4.json").string());
    EXPECT_FALSE(fs::exists(home / "notes.txt"));

    // Without the write permission the folder can still be read, but no new file can be made in
    // it.
    fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {  // root writes anyway
        auto refused = f.exportSave("four");
        EXPECT_FALSE(refused.ok);
        EXPECT_NE(refused.error.find("cannot write"), std::string::npos) << refused.error;
    }
    // Given back so that TearDown can empty the folder.
    fs::permissions(home, fs::perms::owner_all);
}

TEST_F(NativeSaveFilesTest, KeepsTheReplacedGameBesideTheSaveUntilDropped) {
    fs::create_directories(home / "data");
    NativeSaveFiles f = files();
    EXPECT_EQ(f.undoCopy(), "");
    ASSERT_TRUE(f.keepUndoCopy("old game"));
    // Only one copy is kept, and the later call replaces the earlier one.
    ASSERT_TRUE(f.keepUndoCopy("newer game"));
    EXPECT_EQ(files().undoCopy(), "newer game");  // another start finds it
    EXPECT_FALSE(fs::exists(home / "data/prefs.json.before-import.tmp"));
    f.dropUndoCopy();
    EXPECT_EQ(f.undoCopy(), "");
    EXPECT_FALSE(f.canPickFile());
}

TEST_F(NativeSaveFilesTest, ReadsAnImportFileUpToItsBound) {
    std::ofstream(home / "save.json") << std::string(2000, 'x');
    std::string text, error;
    EXPECT_TRUE(NativeSaveFiles::readBounded((home / "save.json").string(), 2000, text, error));
    EXPECT_EQ(text.size(), 2000u);
    // The bound is inclusive: 2000 bytes pass with a limit of 2000 and fail with 1999, rather than
    // being cut short.
    EXPECT_FALSE(NativeSaveFiles::readBounded((home / "save.json").string(), 1999, text, error));
    EXPECT_FALSE(NativeSaveFiles::readBounded((home / "missing.json").string(), 10, text, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(NativeSaveFiles::readBounded(home.string(), 10, text, error));  // a folder

    NativeOptions o;
    std::string e;
    ASSERT_TRUE(o.parse({"--import", "save.json"}, e)) << e;
    EXPECT_EQ(o.importFile, "save.json");
    EXPECT_FALSE(NativeOptions().parse({"--import"}, e));
}

}  // namespace
}  // namespace vantorum
