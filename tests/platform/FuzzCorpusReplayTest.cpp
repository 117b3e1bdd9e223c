// Every saved input of the fuzzing corpus (tests/fuzz/corpus) through the same checks the
// fuzz targets run, so a fault once found stays fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace vantorum::fuzz {
namespace {

namespace fs = std::filesystem;

// The environment variable goes first, because __FILE__ holds the path from build time, which may
// be relative or absent on the machine that runs the test. The fallback climbs from
// tests/platform/ to tests/ and then down into fuzz/corpus.
fs::path corpusDir(const std::string& name) {
    if (const char* src = std::getenv("VANTORUM_SOURCE_DIR"))
        return fs::path(src) / "tests" / "fuzz" / "corpus" / name;
    return fs::path(__FILE__).parent_path().parent_path() / "fuzz" / "corpus" / name;
}

// With the error code a missing folder gives an empty list instead of an exception, and the caller
// reports it. Sorting makes the order the same on each machine.
std::vector<fs::path> inputs(const std::string& name) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(corpusDir(name), ec))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A corpus folder and the check to run on its files. The check returns an empty string when the
// input passes.
struct Target {
    const char* corpus;
    std::string (*check)(std::string_view);
};

// Gives checkPrefsStore its folder, so that it fits the one-argument pointer in Target.
std::string storeCheck(std::string_view data) {
    return checkPrefsStore(data, scratchDir());
}

class FuzzCorpusReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpusReplay, EverySavedInputKeepsThePromises) {
    QuietLog quiet;
    const auto files = inputs(GetParam().corpus);
    // Without this an empty or misplaced corpus would pass, since the loop would have nothing to
    // check.
    ASSERT_FALSE(files.empty()) << "no corpus at " << corpusDir(GetParam().corpus);
    for (const auto& f : files) EXPECT_EQ(GetParam().check(contents(f)), "") << f.filename();
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzCorpusReplay,
                         ::testing::Values(Target{"prefsfile", checkPrefsFile},
                                           Target{"prefsfile", storeCheck},
                                           Target{"numtext", checkNumberText}),
                         [](const auto& info) {
                             // Test names in a suite must be unique, and the first two targets
                             // share the prefsfile folder. The second is told apart by its
                             // position, so reordering the list means changing this index.
                             return std::string(info.index == 1 ? "prefsstore" : info.param.corpus);
                         });

// The checks themselves must notice a broken promise, or the replay proves nothing.
TEST(FuzzChecks, AcceptGoodAndRefusedInput) {
    QuietLog quiet;
    EXPECT_EQ(checkPrefsFile(prefsfile::serialize({{"a", std::int32_t{1}}, {"b", 2.5f}})), "");
    // Refusing bad input is a kept promise too, so an empty result does not mean the text was
    // parsed.
    EXPECT_EQ(checkPrefsFile("not a store"), "");
    EXPECT_EQ(checkNumberText("1,234.5"), "");
    EXPECT_EQ(checkNumberText("garbage"), "");
    // sameValues differs from == in both directions: NaN equals NaN, while 0.0 and -0.0 differ, as
    // do an int 1 and a float 1.
    EXPECT_TRUE(sameValues({{"x", std::numeric_limits<float>::quiet_NaN()}},
                           {{"x", std::numeric_limits<float>::quiet_NaN()}}));
    EXPECT_FALSE(sameValues({{"x", 0.0f}}, {{"x", -0.0f}}));
    EXPECT_FALSE(sameValues({{"x", std::int32_t{1}}}, {{"x", 1.0f}}));
}

}  // namespace
}  // namespace vantorum::fuzz
