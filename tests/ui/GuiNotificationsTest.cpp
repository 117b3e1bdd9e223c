// The three cargo reminders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiSceneFixture.h"

namespace vantorum::testing {
namespace {

/// Fails from the n-th call on (1-based) and counts every call.
class FailingNotifications : public Notifications {
  public:
    // Limit for the 1-based call number. The default 1 makes the first call fail already, and a
    // value above the number of calls made lets them all succeed.
    int failFrom = 1;
    std::vector<int> calls;
    bool schedule(int id, const std::string&, const std::string&, DateTime, int) override {
        // The id is noted before the result is worked out, so a refused call is listed too. With
        // failFrom 2, the first call gives 1 < 2 and succeeds, the second gives 2 < 2 and fails.
        calls.push_back(id);
        return static_cast<int>(calls.size()) < failFrom;
    }
};

class GuiNotificationsTest : public GuiSceneFixture {};

TEST_F(GuiNotificationsTest, ThreeRemindersADayApartAtStart) {
    struct Case {
        const char* language;
        const char* text;
    };
    const Case cases[] = {
        {"English", "Captain, we have lots of \u2605 in our cargo bay!"},
        {"German", "Captain, der Laderaum ist voll mit \u2605"},
        {"French", "Captain, we have lots of \u2605 in our cargo bay!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        hp.device.language = c.language;
        // The platform outlives each scene, so the list is emptied to keep the count of three to
        // this language.
        hp.notifications.scheduled.clear();
        hp.clock.current = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
        build();
        const auto& s = hp.notifications.scheduled;
        ASSERT_EQ(s.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // Ids run 24, 48, 72, and the due days are 23, 24 and 25 December at the same hour.
            EXPECT_EQ(s[i].id, 24 * (i + 1));
            EXPECT_EQ(s[i].title, "Vantorum");
            EXPECT_EQ(s[i].text, c.text);
            EXPECT_EQ(s[i].due, DateTime::fromParts(2026, 12, 23 + i, 10, 0, 0));
            EXPECT_EQ(s[i].repeat, -1);
        }
        scene.reset();
    }
}

TEST_F(GuiNotificationsTest, ScheduledAgainFromTheMomentOfTheCall) {
    build();
    // Moved after build(), so the due times below can only come from the explicit call. One day
    // after 31 December carries into the next year.
    hp.clock.current = DateTime::fromParts(2026, 12, 31, 23, 30, 0);
    gui->triggerNotifictation();
    const auto& s = hp.notifications.scheduled;
    ASSERT_EQ(s.size(), 3u);  // same ids replace the pending ones
    EXPECT_EQ(s[0].due, DateTime::fromParts(2027, 1, 1, 23, 30, 0));
    EXPECT_EQ(s[2].due, DateTime::fromParts(2027, 1, 3, 23, 30, 0));
}

TEST_F(GuiNotificationsTest, AFailureSkipsTheRestOfTheRound) {
    struct Case {
        int failFrom;
        std::vector<int> calls;
    };
    // A limit of 4 lies beyond the third call, so that row is the round without a failure.
    for (const Case& c : {Case{1, {24}}, Case{2, {24, 48}}, Case{4, {24, 48, 72}}}) {
        SCOPED_TRACE(c.failFrom);
        FailingNotifications failing;
        failing.failFrom = c.failFrom;
        hp.platform.notifications = &failing;
        build();
        EXPECT_EQ(failing.calls, c.calls);
        // The display must still be registered in the game state, whatever the service answered
        // during creation.
        EXPECT_EQ(state().gui, gui);
        // The scene goes first and the regular service is put back next, because `failing` dies at
        // the end of this pass.
        scene.reset();
        hp.platform.notifications = &hp.notifications;
    }
}

TEST_F(GuiNotificationsTest, NoServiceAtAll) {
    hp.platform.notifications = nullptr;
    build();
    gui->triggerNotifictation();
    EXPECT_EQ(state().gui, gui);
}

}  // namespace
}  // namespace vantorum::testing
