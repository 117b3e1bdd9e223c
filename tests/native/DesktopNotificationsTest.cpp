/*
 * Checks the command lines that hand reminders to systemd user timers, without running one.
 * schedule() is driven through a recorder in place of the process runner, which shows the order of
 * the commands and how a refusal is handled. commands() needs no object, so its argument lists are
 * inspected directly, the last one being the command that starts the timer. The final parameter is
 * the repeat interval in seconds, with -1 for a reminder that comes once.
 */
#include <gtest/gtest.h>

#include "app/native/DesktopNotifications.h"

namespace vantorum {
namespace {

// Only systemd-run answers with scheduleSucceeds, everything else reports failure. A schedule that
// returns true therefore shows that a failed stop, as for a timer that was not there, does no
// harm.
struct Recorder {
    std::vector<std::vector<std::string>> calls;
    bool scheduleSucceeds = true;
    DesktopNotifications::Runner runner() {
        // Holds a pointer to this recorder, which must stay in place for as long as the runner is
        // used.
        return [this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return argv[0] == "systemd-run" ? scheduleSucceeds : false;
        };
    }
};

bool has(const std::vector<std::string>& argv, const std::string& a) {
    return std::find(argv.begin(), argv.end(), a) != argv.end();
}

TEST(DesktopNotifications, EachIdStopsItsOldTimerThenStartsANewOne) {
    Recorder rec;
    DesktopNotifications n(rec.runner());
    const DateTime due = DateTime::fromParts(2026, 12, 23, 10, 0, 0);
    ASSERT_TRUE(
        n.schedule(24, "Vantorum", "Captain, we have lots of \u2605 in our cargo bay!", due, -1));
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[0][0], "systemctl");
    EXPECT_TRUE(has(rec.calls[0], "stop"));
    EXPECT_TRUE(has(rec.calls[0], "vantorum-reminder-24.timer"));
    const auto& start = rec.calls[2];
    EXPECT_EQ(start[0], "systemd-run");
    EXPECT_TRUE(has(start, "--user"));
    EXPECT_TRUE(has(start, "--unit=vantorum-reminder-24"));
    EXPECT_TRUE(has(start, "--on-calendar=2026-12-23 10:00:00"));
    // Title and text travel as plain arguments after the notifier's options.
    ASSERT_GE(start.size(), 3u);
    EXPECT_EQ(start[start.size() - 3], "--");
    EXPECT_EQ(start[start.size() - 2], "Vantorum");
    EXPECT_EQ(start.back(), "Captain, we have lots of \u2605 in our cargo bay!");
    EXPECT_FALSE(has(start, "--on-unit-active=-1s"));
}

TEST(DesktopNotifications, TextThatLooksLikeAShellCommandStaysOneArgument) {
    const auto cmds = DesktopNotifications::commands(48, "Vantorum", "$(rm -rf ~); `x` \"q\"",
                                                     DateTime::fromParts(2026, 1, 2, 3, 4, 5), -1);
    EXPECT_EQ(cmds.back().back(), "$(rm -rf ~); `x` \"q\"");
    EXPECT_TRUE(has(cmds.back(), "--on-calendar=2026-01-02 03:04:05"));
}

TEST(DesktopNotifications, ARefusedScheduleIsFalseAndStopsFurtherTries) {
    Recorder rec;
    rec.scheduleSucceeds = false;
    DesktopNotifications n(rec.runner());
    const DateTime due = DateTime::fromParts(2026, 12, 23, 10, 0, 0);
    EXPECT_FALSE(n.schedule(24, "Vantorum", "t", due, -1));
    const auto calls = rec.calls.size();
    EXPECT_FALSE(n.schedule(48, "Vantorum", "t", due, -1));
    // The second try has another id and still runs no command, so the refusal is remembered for
    // the whole object and not per reminder.
    EXPECT_EQ(rec.calls.size(), calls);
}

TEST(DesktopNotifications, RepeatingRemindersRepeatThroughTheTimer) {
    const auto cmds =
        DesktopNotifications::commands(72, "T", "x", DateTime::fromParts(2026, 1, 2), 3600);
    EXPECT_TRUE(has(cmds.back(), "--on-unit-active=3600s"));
}

}  // namespace
}  // namespace vantorum
