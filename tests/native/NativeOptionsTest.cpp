/*
 * Feeds argument lists to the option parser and checks the fields it fills. parse() returns false
 * with a one-line message for anything it does not accept, and otherwise leaves the defaults in
 * place for options that were not given. The lists start with the first option, without the
 * program's name.
 */
#include <gtest/gtest.h>

#include "app/native/NativeOptions.h"

namespace vantorum {
namespace {

TEST(NativeOptions, DefaultsWithoutArguments) {
    NativeOptions o;
    std::string error;
    ASSERT_TRUE(o.parse({}, error));
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_EQ(o.startScene, "Intro");
    EXPECT_TRUE(o.prefsPath.empty());
    // A negative time stands for no screenshot. The command line cannot produce one, since -1 is
    // refused below.
    EXPECT_LT(o.screenshotAfter, 0.0f);
    EXPECT_EQ(o.benchFrames, 0);
}

TEST(NativeOptions, ReadsEveryOption) {
    NativeOptions o;
    std::string error;
    // --screenshot-after is the one option here that takes two values, the seconds and then the
    // file.
    ASSERT_TRUE(
        o.parse({"--prefs", "/tmp/p.json", "--lang", "de", "--size", "1080x1920",
                 "--screenshot-after", "2.5", "/tmp/s.png", "--quit-after", "3", "--layout-file",
                 "/tmp/l.txt", "--scene", "GameScene", "--bench-frames", "120"},
                error))
        << error;
    EXPECT_EQ(o.prefsPath, "/tmp/p.json");
    EXPECT_EQ(o.language, "de");
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_FLOAT_EQ(o.screenshotAfter, 2.5f);
    EXPECT_EQ(o.screenshotFile, "/tmp/s.png");
    EXPECT_FLOAT_EQ(o.quitAfter, 3.0f);
    EXPECT_EQ(o.layoutFile, "/tmp/l.txt");
    EXPECT_EQ(o.startScene, "GameScene");
    EXPECT_EQ(o.benchFrames, 120);
}

TEST(NativeOptions, RejectsBadArgumentsWithOneLine) {
    // Covers unknown options, missing values, sizes that are incomplete, too small or have a third
    // part, and numbers that are negative, zero, empty or followed by other characters.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},
        {"--prefs"},
        {"--size", "540"},
        {"--size", "540x"},
        {"--size", "10x10"},
        {"--size", "540x960x2"},
        {"--screenshot-after", "soon", "/tmp/x.png"},
        {"--screenshot-after", "2"},
        {"--screenshot-after", "-1", "/tmp/x.png"},
        {"--bench-frames", "0"},
        {"--bench-frames", "12abc"},
        {"--quit-after", ""},
    };
    for (const auto& args : bad) {
        NativeOptions o;
        std::string error;
        EXPECT_FALSE(o.parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
        // The message has to stay on one line even where it may quote the argument.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Numbers are read in decimal, whatever other forms the option parser knows; a repeated
// option keeps its last value, as it always did.
TEST(NativeOptions, NumbersAreDecimalAndTheLastValueCounts) {
    NativeOptions o;
    std::string error;
    ASSERT_TRUE(o.parse({"--bench-frames", "010", "--prefs", "a.json", "--prefs", "b.json",
                         "--screenshot-after", "1", "x.png", "--screenshot-after", "2", "y.png"},
                        error))
        << error;
    // Read as octal, 010 would have given 8.
    EXPECT_EQ(o.benchFrames, 10);
    EXPECT_EQ(o.prefsPath, "b.json");
    EXPECT_FLOAT_EQ(o.screenshotAfter, 2.0f);
    // The later pair replaces both values together, so the time of one and the file of the other
    // never mix.
    EXPECT_EQ(o.screenshotFile, "y.png");
    for (const char* bad : {"0x10", " 5", "+5", "1e2"}) {
        NativeOptions x;
        EXPECT_FALSE(x.parse({"--bench-frames", bad}, error)) << bad;
    }
}

TEST(NativeOptions, HelpAndVersionFlags) {
    NativeOptions o;
    std::string error;
    // Asking for help or the version is a successful parse that only sets flags. Acting on them is
    // left to the caller.
    ASSERT_TRUE(o.parse({"-h", "--version"}, error));
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.version);
    const std::string usage = NativeOptions::usage();
    for (const char* opt :
         {"--help", "--version", "--prefs", "--lang", "--size", "--bench-frames", "scripts/web"})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace vantorum
