/*
 * Runs small system programs through ChildProcess to check that its result follows the exit
 * status, a failed start and the time limit, and that arguments arrive literally.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/native/ChildProcess.h"

namespace vantorum {
namespace {

TEST(ChildProcess, ExitStatusAndMissingPrograms) {
    EXPECT_TRUE(ChildProcess::run({"true"}));
    EXPECT_FALSE(ChildProcess::run({"false"}));
    EXPECT_FALSE(ChildProcess::run({"vantorum-no-such-helper"}));
    EXPECT_FALSE(ChildProcess::run({}));
    EXPECT_TRUE(ChildProcess::inPath("sh"));
    EXPECT_FALSE(ChildProcess::inPath("vantorum-no-such-helper"));
    EXPECT_FALSE(ChildProcess::startDetached({"vantorum-no-such-helper"}));
}

TEST(ChildProcess, ArgumentsReachTheProgramUnchanged) {
    // `test` compares its arguments literally; a shell would have split or run them.
    const std::string tricky = "a b; touch /tmp/vantorum-should-not-exist $(id)";
    EXPECT_TRUE(ChildProcess::run({"test", tricky, "=", tricky}));
    EXPECT_FALSE(std::filesystem::exists("/tmp/vantorum-should-not-exist"));
}

TEST(ChildProcess, AnOverrunningHelperIsStopped) {
    // sleep would exit with 0 after 30 seconds and give true, so false here can come only from the
    // 0.1 second limit.
    EXPECT_FALSE(ChildProcess::run({"sleep", "30"}, 0.1));
}

}  // namespace
}  // namespace vantorum
