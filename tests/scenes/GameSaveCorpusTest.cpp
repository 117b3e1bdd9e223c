// Every saved game of the fuzzing corpus (tests/fuzz/corpus/gamesave) starts the whole game,
// plays, pauses, resumes and saves under the sanitizers, as the fuzz target does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "fuzz/GameSaveCheck.h"

namespace vantorum::fuzz {
namespace {

namespace fs = std::filesystem;

TEST(GameSaveCorpus, EverySavedGameStartsPlaysAndSaves) {
    const char* src = std::getenv("VANTORUM_SOURCE_DIR");
    const fs::path dir =
        (src != nullptr ? fs::path(src) : fs::path(__FILE__).parent_path() / ".." / "..") /
        "tests" / "fuzz" / "corpus" / "gamesave";
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no corpus at " << dir;
    QuietLog quiet;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(runGameFromSave(text.str())) << f.filename() << " is no store";
    }
}

}  // namespace
}  // namespace vantorum::fuzz
